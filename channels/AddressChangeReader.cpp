/*
 * Turns the attributes of REQUEST_PARAM elements into AddressChange values, from one whole
 * document or from a run of elements.
 */
#include "channels/AddressChangeReader.h"

#include "channels/ReplyElements.h"

#include <QDomDocument>
#include <QDomElement>

namespace {

const QString kElement = QStringLiteral("REQUEST_PARAM");

AddressChange changeOf(const QDomElement& e)
{
    auto bytes = [&e](const char* name) { return e.attribute(QLatin1String(name)).toLatin1(); };
    // The order must match the fields of AddressChange; all are QByteArray, so a swap would still
    // compile.
    return {bytes("IsChangIP"), bytes("IPAddressOld"), bytes("IPAddressNew"), bytes("Netmask"),
            bytes("Gateway")};
}

} // namespace

bool AddressChangeReader::readSingle(const char* xml, AddressChange* out)
{
    if (!xml || !out)
        return false;
    QDomDocument doc;
    if (!doc.setContent(QString::fromLatin1(xml)))
        return false;
    const QDomElement root = doc.documentElement();
    // On this and the earlier failures *out keeps its old contents.
    if (root.tagName() != kElement)
        return false;
    *out = changeOf(root);
    return true;
}

QVector<AddressChange> AddressChangeReader::readBatch(const char* xml)
{
    QVector<AddressChange> out;
    // Several elements side by side have no single root and are not one XML document, so
    // replyElements() splits them instead of QDomDocument.
    for (const QDomElement& e : replyElements(xml, kElement))
        out.append(changeOf(e));
    return out;
}
