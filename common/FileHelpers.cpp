/*
 * Creates folders and turns outside text into a single path component.
 */
#include "common/FileHelpers.h"

#include <QDir>

bool makeDirPath(const char* path)
{
    if (!path || !*path)
        return false;
    const QString folder = QString::fromUtf8(path);
    QDir dir(folder);
    if (dir.exists())
        return true;
    return dir.mkpath(QStringLiteral("."));
}

QString safePathComponent(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        // Each separator or control character becomes one underscore, so "../x" gives ".._x".
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20
            || c == QChar(0x7f))
            out.append(QLatin1Char('_'));
        else
            out.append(c);
    }
    // Only a whole "." or ".." is replaced; "..x" names an ordinary file and stays.
    if (out.isEmpty() || out == QLatin1String(".") || out == QLatin1String(".."))
        return QStringLiteral("_");
    return out;
}
