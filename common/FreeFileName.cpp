/*
 * Finds a free name by offering numbered candidates to the caller's claim function, which decides
 * whether a name is had; countOf() reads such a number back from a stem.
 */
#include "common/FreeFileName.h"

#include <QFileInfo>
#include <QRegularExpression>

QString FreeFileName::numbered(const QString& stem, int n, const QString& extension)
{
    return n == 0 ? stem + extension : stem + QLatin1Char('_') + QString::number(n) + extension;
}

QString FreeFileName::first(const QString& stem, const QString& extension, int from, const Try& claim, int* index)
{
    // A negative start counts as 0, and a start of 1000 or more tries nothing and returns an empty
    // name.
    for (int n = qMax(0, from); n < kMaxCount; ++n) {
        const QString name = numbered(stem, n, extension);
        const Claim found = claim(name);
        if (found == Claim::Taken)
            continue;
        if (found == Claim::Refused)
            return QString();
        if (index)
            *index = n;
        return name;
    }
    return QString();
}

int FreeFileName::countOf(const QString& stem, QString* base)
{
    // The first group is greedy, so "A_1_2" gives "A_1" and 2; "A_12345" has too many digits and
    // counts as unnumbered.
    static const QRegularExpression counted(QStringLiteral("^(.*)_(\\d{1,4})$"));
    const QRegularExpressionMatch m = counted.match(stem);
    if (base)
        *base = m.hasMatch() ? m.captured(1) : stem;
    return m.hasMatch() ? m.captured(2).toInt() : 0;
}

bool FreeFileName::taken(const QString& path)
{
    const QFileInfo info(path);
    // exists() follows links and is false for a dangling one, hence the second test.
    return info.exists() || info.isSymLink();
}
