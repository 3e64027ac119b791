/*
 * Translates the weekly reboot schedule between its wire attributes and the rows of the day combo.
 * read walks the attributes once in document order and hands the Time text to time, while body
 * maps a row back to a wire day. The closed row has no day number on the wire: it travels as
 * Enable 0.
 */
#include "config/RebootScheduleXml.h"

#include "config/ConfigXml.h"

#include <tinyxml.h>

#include <cstring>

namespace {

// Wire Day 0 is Sunday and 8 every day; rows put every day first.
int rowOfDay(int day)
{
    return day == 8 ? 0 : day == 0 ? 7 : day;
}

} // namespace

RebootScheduleReply RebootScheduleXml::read(const char* xml)
{
    RebootScheduleReply reply;
    TiXmlDocument doc;
    const TiXmlElement* e = ConfigXml::firstElement(&doc, xml);
    if (!e || !e->NoChildren())
        return reply;
    reply.valid = true;
    // A Day counts only after an Enable of 1.
    int enable = -1;
    for (const TiXmlAttribute* a = e->FirstAttribute(); a; a = a->Next()) {
        const char* name = a->Name();
        if (!std::strcmp(name, "Enable")) {
            enable = ConfigXml::decimal(a->Value());
            if (enable == 0)
                reply.row = kCloseRow;
        } else if (!std::strcmp(name, "Day")) {
            const int day = ConfigXml::decimal(a->Value());
            // The range is checked before rowOfDay, which would pass 9 through as row 9, one past
            // the combo. A refused Day leaves the row as it was.
            if (enable == 1 && day >= 0 && day <= 8)
                reply.row = rowOfDay(day);
        } else if (!std::strcmp(name, "Time")) {
            reply.hasTime = true;
            reply.time = time(a->Value());
        }
    }
    return reply;
}

QTime RebootScheduleXml::time(const char* text)
{
    QList<int> f = ConfigXml::fields(text, ':', 2);
    while (f.size() < 2)
        f.append(0);
    return QTime(f[0], f[1]);
}

QByteArray RebootScheduleXml::body(int row, const QString& time)
{
    int enable = 1;
    int day = row;
    if (row == 0)
        day = 8;
    else if (row == 7)
        day = 0;
    else if (row == kCloseRow) {
        enable = 0;
        // Day needs some value here; read ignores it once Enable is 0.
        day = 0;
    }
    return "<REQUEST_PARAM\r\nEnable=\"" + QByteArray::number(enable) + "\"\r\nDay=\""
           + QByteArray::number(day) + "\"\r\nTime=\"" + ConfigXml::escaped(time.toLocal8Bit())
           + "\"\r\n/>";
}
