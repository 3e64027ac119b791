#ifndef TIMECONFIGXML_H
#define TIMECONFIGXML_H

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>

// A daylight-saving start or end: rows of the month, week and weekday
// combos (-1: a value past the list, which leaves the combo as it is) and
// the time of day (invalid: leaves the time edit as it is).
struct DstRule {
    int monthRow = 0;
    int weekRow = 0;
    int weekdayRow = 0;
    QTime time;
};

// The clock settings of reply 2505, as far as the reply gives them.
struct TimeConfigReply {
    bool valid = false; // there was a first element
    std::optional<int> zone;   // 0..33
    std::optional<int> format; // 0..3
    std::optional<QDateTime> time;
    std::optional<bool> dstEnabled;
    // OffSet: "Advance" (row 1) for 0 and below, with the absolute value;
    // "Delayed" above 0, with the text as it came.
    std::optional<bool> advance;
    QString adjustText;
    std::optional<DstRule> start;
    std::optional<DstRule> end;
};

// What the Time page writes with 2525.
struct TimeConfigForm {
    int zone = 0;
    int format = 0;
    QString time; // "yyyy-MM-dd HH:mm:ss"
    bool dstEnabled = false;
    bool advance = false;
    QString adjust; // minutes as typed
    int startRows[3] = {0, 0, 0}; // month, week, weekday
    QString startTime;             // "HH:mm"
    int endRows[3] = {0, 0, 0};
    QString endTime;
};

// Reader of reply 2505 and builder of the 2525 body.
class TimeConfigXml {
public:
    static constexpr int kZones = 34;
    static constexpr int kFormats = 4;

    static TimeConfigReply read(const char* xml);
    // "month:week:weekday:hour:minute"; missing fields count as 0.
    static DstRule rule(const char* text);
    // "y-M-d h:m:s" with single digits allowed; invalid unless all six
    // numbers are there and make a real date and time.
    static QDateTime dateTime(const char* text);
    static QByteArray body(const TimeConfigForm& form);
};

#endif // TIMECONFIGXML_H
