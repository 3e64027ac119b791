#include "config/CloudConfigFormat.h"

#include "config/AttributeElement.h"

#include <tinyxml.h>

bool CloudConfigFormat::readPassword(const char* xml, QString* password)
{
    if (!xml || !password)
        return false;
    TiXmlDocument doc;
    doc.Parse(xml, nullptr, TIXML_ENCODING_UTF8);
    const TiXmlElement* root = doc.RootElement();
    if (doc.Error() || !root || root->FirstChild())
        return false;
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
