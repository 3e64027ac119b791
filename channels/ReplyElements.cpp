/*
 * Parses a rootless reply by giving it the single root that XML demands, then matches the tag
 * against direct children only, so a nested element of that name is not returned.
 */
#include "channels/ReplyElements.h"

#include <QDomDocument>

QVector<QDomElement> replyElements(const char* xml, const QString& tag)
{
    QVector<QDomElement> out;
    if (!xml)
        return out;
    QDomDocument doc;
    if (!doc.setContent(QStringLiteral("<MESSAGE_BODY>") + QString::fromLatin1(xml)
                        + QStringLiteral("</MESSAGE_BODY>")))
        return out;
    const QDomElement root = doc.documentElement();
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() == tag)
            out.append(e);
    }
    return out;
}
