#include "config/SystemInfoFormat.h"

#include <tinyxml.h>

SystemInfoReply SystemInfoFormat::read(const char* xml)
{
    SystemInfoReply out;
    if (!xml)
        return out;
    TiXmlDocument doc;
    doc.Parse(xml, nullptr, TIXML_ENCODING_UTF8);
    const TiXmlElement* root = doc.RootElement();
    if (doc.Error() || !root || root->FirstChild())
        return out;
    out.valid = true;
    for (const TiXmlAttribute* a = root->FirstAttribute(); a; a = a->Next())
        out.attributes.append(qMakePair(QByteArray(a->Name()), QString::fromUtf8(a->Value())));
    return out;
}
