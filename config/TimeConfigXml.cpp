/*
 * Reads the clock settings into optional fields and builds the body that writes them back. read
 * takes zone, format and time from the first element and the daylight-saving values from its
 * childless children; an absent attribute leaves its field unset. Months, weeks and weekdays count
 * from 1 on the wire and from 0 in the combos, so rule subtracts one and body adds it again.
 */
#include "config/TimeConfigXml.h"

#include "config/ConfigXml.h"

#include <tinyxml.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

// Row of a combo of count entries for a wire number from 1.
int rowOf(int wire, int count)
{
    // With 12 entries, wire 0 and 1 both give row 0, 12 gives row 11 and 13 gives -1.
    const int row = wire < 1 ? 0 : wire - 1;
    return row < count ? row : -1;
}

// The next number of a text after blanks, with its sign; false without
// digits.
bool scanNumber(const char** at, int* out)
{
    const char* p = *at;
    // The cast matters: isspace is undefined for a negative char. The loop ends at the terminating
    // zero, which is no blank.
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    // Steps over one sign at most. On failure the caller's position stays unchanged.
    const char* digits = p + (*p == '-' || *p == '+');
    if (!std::isdigit(static_cast<unsigned char>(*digits)))
        return false;
    *out = ConfigXml::decimal(p);
    for (p = digits; std::isdigit(static_cast<unsigned char>(*p));)
        ++p;
    *at = p;
    return true;
}

void readShift(const char* value, TimeConfigReply* reply)
{
    const int minutes = ConfigXml::decimal(value);
    // "-60" becomes advance with "60", and body puts the minus sign back; "60" stays as it came.
    reply->advance = minutes <= 0;
    reply->adjustText = minutes <= 0 ? QString::number(-minutes) : QString::fromLocal8Bit(value);
}

// The name of the child is not checked, and with several childless children a later attribute
// replaces an earlier one.
void readSummerTime(const TiXmlElement* e, TimeConfigReply* reply)
{
    for (const TiXmlAttribute* a = e->FirstAttribute(); a; a = a->Next()) {
        const char* name = a->Name();
        if (!std::strcmp(name, "Enable"))
            reply->dstEnabled = ConfigXml::decimal(a->Value()) != 0;
        else if (!std::strcmp(name, "OffSet"))
            readShift(a->Value(), reply);
        else if (!std::strcmp(name, "WeekStartTime"))
            reply->start = TimeConfigXml::rule(a->Value());
        else if (!std::strcmp(name, "WeekEndTime"))
            reply->end = TimeConfigXml::rule(a->Value());
    }
}

} // namespace

TimeConfigReply TimeConfigXml::read(const char* xml)
{
    TimeConfigReply reply;
    TiXmlDocument doc;
    const TiXmlElement* e = ConfigXml::firstElement(&doc, xml);
    if (!e)
        return reply;
    reply.valid = true;
    for (const TiXmlAttribute* a = e->FirstAttribute(); a; a = a->Next()) {
        const char* name = a->Name();
        const int value = ConfigXml::decimal(a->Value());
        // A zone or format past its table would index past it later.
        if (!std::strcmp(name, "Timezone") && value >= 0 && value < kZones)
            reply.zone = value;
        else if (!std::strcmp(name, "Format") && value >= 0 && value < kFormats)
            reply.format = value;
        else if (!std::strcmp(name, "Time") && std::strchr(a->Value(), ':')) {
            const QDateTime t = dateTime(a->Value());
            // A time that dateTime refuses leaves the field unset instead of storing an invalid
            // value.
            if (t.isValid())
                reply.time = t;
        }
    }
    // The daylight-saving rule comes in an empty child.
    for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
        if (c->NoChildren())
            readSummerTime(c, &reply);
    return reply;
}

DstRule TimeConfigXml::rule(const char* text)
{
    // "3:2:1:2" is padded to five numbers and gives month row 2, week row 1, weekday row 0 and
    // 02:00.
    QList<int> f = ConfigXml::fields(text, ':', 5);
    while (f.size() < 5)
        f.append(0);
    DstRule r;
    r.monthRow = rowOf(f[0], 12);
    r.weekRow = rowOf(f[1], 5);
    r.weekdayRow = rowOf(f[2], 7);
    r.time = QTime(f[3], f[4]);
    return r;
}

QDateTime TimeConfigXml::dateTime(const char* text)
{
    // Entry i is what must follow number i. The blank after the day is not consumed here, since
    // scanNumber skips blanks itself, and whatever follows the seconds is not looked at.
    const char separators[] = "-- ::";
    int n[6];
    const char* at = text;
    for (int i = 0; i < 6; ++i) {
        if (!scanNumber(&at, &n[i]))
            return QDateTime();
        if (i == 5)
            break;
        if (separators[i] != ' ' && *at++ != separators[i])
            return QDateTime();
    }
    // A wall clock of the recorder's zone: no daylight saving of this
    // machine may move or refuse it.
    const QDate date(n[0], n[1], n[2]);
    const QTime time(n[3], n[4], n[5]);
    // QDate accepts negative years and years past 9999, so the year has its own check.
    if (n[0] < 0 || n[0] > 9999 || !date.isValid() || !time.isValid())
        return QDateTime();
    return QDateTime(date, time, Qt::UTC);
}

QByteArray TimeConfigXml::body(const TimeConfigForm& form)
{
    // Rows 2, 1, 0 with "02:00" give "3:2:1:02:00", the form rule reads.
    auto ruleText = [](const int rows[3], const QString& time) {
        return QByteArray::number(rows[0] + 1) + ':' + QByteArray::number(rows[1] + 1) + ':'
               + QByteArray::number(rows[2] + 1) + ':' + ConfigXml::escaped(time.toLocal8Bit());
    };
    QByteArray body = "<TimeConfig\r\nEnable=\"1\"\r\nTimezone=\"";
    body += QByteArray::number(form.zone);
    body += "\"\r\nFormat=\"";
    body += QByteArray::number(form.format);
    body += "\"\r\nTime=\"";
    body += ConfigXml::escaped(form.time.toLocal8Bit());
    body += "\"\r\n>";
    body += "\r\n<SummerTime\r\nEnable=\"";
    body += form.dstEnabled ? '1' : '0';
    body += "\"\r\nOffSet=\"";
    // The direction travels only as this sign.
    if (form.advance)
        body += '-';
    body += ConfigXml::escaped(form.adjust.toLocal8Bit());
    body += "\"\r\nWeekStartTime=\"";
    body += ruleText(form.startRows, form.startTime);
    body += "\"\r\nWeekEndTime=\"";
    body += ruleText(form.endRows, form.endTime);
    body += "\"\r\n/>";
    body += "\r\n</TimeConfig>";
    return body;
}
