/*
 * Parses reply texts into a document the caller owns and turns attribute texts into bounded
 * numbers.
 */
#include "config/ConfigXml.h"

#include "common/TextHelpers.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>

const TiXmlElement* ConfigXml::firstElement(TiXmlDocument* doc, const char* xml)
{
    if (!xml)
        return nullptr;
    // The legacy encoding leaves bytes undecoded, so callers choose how to convert them. The
    // returned element lives only as long as doc.
    doc->Parse(xml, nullptr, TIXML_ENCODING_LEGACY);
    return doc->Error() ? nullptr : doc->RootElement();
}

int ConfigXml::decimal(const char* text)
{
    if (!text)
        return 0;
    constexpr long long kLimit = 1000000000LL;
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    long long value = 0;
    // Clamping at every digit keeps the product far below the overflow of long long: "99999999999"
    // ends as 1000000000.
    for (; std::isdigit(static_cast<unsigned char>(*text)); ++text)
        value = std::min(kLimit, value * 10 + (*text - '0'));
    return int(negative ? -value : value);
}

QList<int> ConfigXml::fields(const char* text, char sep, int count)
{
    QList<int> out;
    if (!text)
        return out;
    for (const QByteArray& field : QByteArray(text).split(sep)) {
        if (out.size() == count)
            break;
        // Skipped fields do not use up count: "1,,3" with count 2 gives 1 and 3.
        if (!field.isEmpty())
            out.append(decimal(field.constData()));
    }
    return out;
}

QByteArray ConfigXml::escaped(const QByteArray& value)
{
    return xmlEscaped(value, XmlEscapeMarkupOnly);
}
