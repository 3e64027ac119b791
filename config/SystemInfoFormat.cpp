/*
 * Copies the attributes of a reply's childless root, uninterpreted, into name and text pairs that
 * outlive the parsed document, which ends with read.
 */
#include "config/SystemInfoFormat.h"

#include "config/ReplyText.h"

#include <tinyxml.h>

SystemInfoReply SystemInfoFormat::read(const char* xml)
{
    SystemInfoReply out;
    TiXmlDocument doc;
    const TiXmlElement* root = ReplyText::childlessRoot(xml, &doc);
    if (!root)
        return out;
    out.valid = true;
    for (const TiXmlAttribute* a = root->FirstAttribute(); a; a = a->Next())
        out.attributes.append(qMakePair(QByteArray(a->Name()), QString::fromUtf8(a->Value())));
    return out;
}
