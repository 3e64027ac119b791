#include "config/ReplyText.h"

#include <QByteArray>
#include <QDomDocument>

#include <tinyxml.h>

bool ReplyText::readWrapped(const char* xml, QDomDocument* doc)
{
    if (!xml)
        return false;
    return doc->setContent(QByteArrayLiteral("<MESSAGE_BODY>") + QByteArray(xml)
                           + QByteArrayLiteral("</MESSAGE_BODY>"));
}

const TiXmlElement* ReplyText::childlessRoot(const char* xml, TiXmlDocument* doc)
{
    if (!xml)
        return nullptr;
    doc->Parse(xml, nullptr, TIXML_ENCODING_UTF8);
    const TiXmlElement* root = doc->RootElement();
    if (doc->Error() || !root || root->FirstChild())
        return nullptr;
    return root;
}
