/*
 * Reads the general settings from the attributes of a reply's first element and builds the body
 * that writes them back. Reading fills optionals, so a caller can tell a setting the reply left
 * out from an empty one. Texts other than the language are decoded from the local 8-bit encoding
 * and encoded the same way on writing.
 */
#include "config/GeneralConfigXml.h"

#include "config/ConfigXml.h"

#include <tinyxml.h>

#include <cstring>

GeneralConfigReply GeneralConfigXml::read(const char* xml)
{
    GeneralConfigReply reply;
    TiXmlDocument doc;
    const TiXmlElement* e = ConfigXml::firstElement(&doc, xml);
    if (!e || !e->NoChildren())
        return reply;
    reply.valid = true;
    for (const TiXmlAttribute* a = e->FirstAttribute(); a; a = a->Next()) {
        const char* name = a->Name();
        const char* value = a->Value();
        // The language stays as bytes and is cut by bytes. Transparency is compared as text, not
        // as a number: "0" and "1" are themselves, and anything else, even "01", becomes 2.
        if (!std::strcmp(name, "Language"))
            reply.language = QByteArray(value).left(kLanguageBytes);
        else if (!std::strcmp(name, "Transparency"))
            reply.transparency = !std::strcmp(value, "0") ? 0 : !std::strcmp(value, "1") ? 1 : 2;
        else if (!std::strcmp(name, "DevID"))
            reply.devId = QString::fromLocal8Bit(value);
        else if (!std::strcmp(name, "Resolution"))
            reply.resolution = QString::fromLocal8Bit(value);
        else if (!std::strcmp(name, "GuideEnable"))
            reply.guideEnable = !std::strcmp(value, "1");
        else if (!std::strcmp(name, "ResolutionList"))
            reply.resolutionList = resolutionList(QString::fromLocal8Bit(value));
    }
    return reply;
}

QStringList GeneralConfigXml::resolutionList(const QString& list)
{
    QStringList out;
    int from = 0;
    // One test covers both ends of the list, since a missing comma gives -1 and an empty entry
    // gives from itself. "a,b,c" yields a and b; "a,,b," yields only a.
    for (int comma; (comma = list.indexOf(QLatin1Char(','), from)) > from; from = comma + 1)
        out.append(list.mid(from, comma - from));
    return out;
}

QByteArray GeneralConfigXml::body(const GeneralConfigForm& form)
{
    // An index other than 0 or 1 is written as 2, the same fallback as in read.
    const char digit = form.transparency == 0 ? '0' : form.transparency == 1 ? '1' : '2';
    QByteArray body = "<GeneralConfig\r\nLanguage=\"";
    // Escaping works on bytes, so the texts below are encoded first and escaped afterwards.
    body += ConfigXml::escaped(form.language);
    body += "\"\r\nTransparency=\"";
    body += digit;
    body += "\"\r\nDevID=\"";
    body += ConfigXml::escaped(form.devId.toLocal8Bit());
    body += "\"\r\nResolution=\"";
    body += ConfigXml::escaped(form.resolution.toLocal8Bit());
    body += "\"\r\nGuideEnable=\"";
    body += form.guideEnable ? '1' : '0';
    // The last line ends in a line feed alone.
    body += "\"\n/>";
    return body;
}
