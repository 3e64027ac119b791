#ifndef REBOOTSCHEDULEXML_H
#define REBOOTSCHEDULEXML_H

#include <QByteArray>
#include <QString>
#include <QTime>

#include <optional>

// The reboot schedule of reply 3020, as far as the reply gives it.
struct RebootScheduleReply {
    bool valid = false; // an empty first element: the schedule is its attributes
    std::optional<int> row; // of the reboot-day combo
    bool hasTime = false;   // a Time attribute came
    QTime time;             // invalid when it was no time of day
};

// Reader of reply 3020 and builder of the 3025 body. The rows of the day
// combo: 0 every day, 1..6 Monday to Saturday, 7 Sunday, 8 never.
class RebootScheduleXml {
public:
    static constexpr int kRows = 9;
    static constexpr int kCloseRow = 8;

    static RebootScheduleReply read(const char* xml);
    // "hour:minute", empty fields skipped, a missing one 0; invalid when it
    // is no time of day.
    static QTime time(const char* text);
    // The time text as shown, for example "02:30".
    static QByteArray body(int row, const QString& time);
};

#endif // REBOOTSCHEDULEXML_H
