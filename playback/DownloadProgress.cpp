/*
 * Parses one progress element into a struct, which is copied to the caller only after the text has
 * been accepted, so a false result leaves the caller's values untouched.
 */
#include "playback/DownloadProgress.h"

#include <QDomDocument>

bool DownloadProgress::read(const char* xml, DownloadProgress* out)
{
    if (!xml || !out)
        return false;
    QDomDocument doc;
    if (!doc.setContent(QString::fromLatin1(xml)))
        return false;
    const QDomElement root = doc.documentElement();
    if (root.tagName() != QLatin1String("RESPONSE_PARAM"))
        return false;
    DownloadProgress p;
    p.position = root.attribute(QStringLiteral("DownloadPos"));
    p.hasStamp = root.hasAttribute(QStringLiteral("Timestamp"));
    // A text such as "12a" leaves stampValid false and stamp 0.
    if (p.hasStamp)
        p.stamp = root.attribute(QStringLiteral("Timestamp")).toLongLong(&p.stampValid);
    *out = p;
    return true;
}
