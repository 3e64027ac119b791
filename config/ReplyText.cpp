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
    // Byte by byte: in its UTF-8 mode the parser steps over a broken
    // sequence's length and past the text's end. The values stay UTF-8.
    doc->Parse(xml, nullptr, TIXML_ENCODING_LEGACY);
    const TiXmlElement* root = doc->RootElement();
    if (doc->Error() || !root || root->FirstChild())
        return nullptr;
    return root;
}
