// Yesterday, the day the tests find recordings on, as the recorder's texts
// write it.
#ifndef YESTERDAY_H
#define YESTERDAY_H

#include <QByteArray>
#include <QDate>
#include <QString>

// "yyyyMMdd"
inline QString yesterday()
{
    return QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyyMMdd"));
}

// "yyyyMMdd" then the time of day, "HHmmss".
inline QByteArray yesterdayAt(const char* hhmmss)
{
    return yesterday().toLatin1() + hhmmss;
}

#endif // YESTERDAY_H
