/*
 * Reads the cloud password out of a reply and builds the one-element body that writes it back,
 * keeping no state between calls.
 */
#include "config/CloudConfigFormat.h"

#include "config/AttributeElement.h"
#include "config/ReplyText.h"

#include <tinyxml.h>

bool CloudConfigFormat::readPassword(const char* xml, QString* password)
{
    if (!password)
        return false;
    TiXmlDocument doc;
    const TiXmlElement* root = ReplyText::childlessRoot(xml, &doc);
    if (!root)
        return false;
    // The value belongs to doc, hence the copy into password; an empty Passwd is a successful
    // read.
    const char* value = root->Attribute("Passwd");
    if (!value)
        return false;
    *password = QString::fromUtf8(value);
    return true;
}

QByteArray CloudConfigFormat::body(const QString& password)
{
    return AttributeElement("CloudConfig").add(QStringLiteral("Passwd"), password).text();
}
