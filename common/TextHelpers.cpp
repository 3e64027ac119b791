/*
 * Converts text between Unicode, GBK, hexadecimal digits and XML-escaped form. Both GBK
 * conversions share one codec pointer, kept for the life of the process. The other functions
 * depend on their arguments alone.
 */
#include "common/TextHelpers.h"

#include <QByteArray>
#include <QTextCodec>

#include <cstring>

namespace {

// Expects a hexadecimal digit. The tests follow ASCII order, digits below capitals below small
// letters: '7' gives 55 - 48 = 7, 'B' 66 - 55 = 11, 'b' 98 - 87 = 11.
int digitValue(char c)
{
    if (c < 'a' && c < 'A')
        return c - '0';
    if (c < 'a')
        return c - 55;
    return c - 87;
}

QTextCodec* gbkCodec()
{
    // A null from a Qt without GBK is kept too, so callers test the result before use.
    static QTextCodec* codec = QTextCodec::codecForName("GBK");
    return codec;
}

// The entity that stands for c, or null where c goes out as it is.
const char* xmlEntity(char c, XmlEscapeOptions options)
{
    const bool blanks = options.testFlag(XmlEscapeBlanks);
    switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    case '\'': return options.testFlag(XmlEscapeApostrophe) ? "&apos;" : nullptr;
    // A parser would fold these into blanks inside an attribute.
    case '\t': return blanks ? "&#9;" : nullptr;
    case '\n': return blanks ? "&#10;" : nullptr;
    case '\r': return blanks ? "&#13;" : nullptr;
    default: return nullptr;
    }
}

} // namespace

int hexToBytes(const char* hex, char* out, size_t capacity)
{
    if (!hex || !*hex || !out || capacity == 0)
        return -1;
    size_t pairs = std::strlen(hex) / 2;
    size_t n = 0;
    for (size_t i = 0; i < pairs && n + 1 < capacity; ++i) {
        char byte = char(digitValue(hex[2 * i]) * 16 + digitValue(hex[2 * i + 1]));
        if (byte == 0)
            break;
        out[n++] = byte;
    }
    out[n] = 0;
    return 0;
}

QString toGbkHex(const QString& text)
{
    if (text.isEmpty() || !gbkCodec())
        return QString();
    return QString::fromLatin1(gbkCodec()->fromUnicode(text).toHex());
}

QString fromGbk(const char* bytes)
{
    if (!bytes)
        return QString();
    if (!gbkCodec())
        return QString::fromLocal8Bit(bytes);
    return gbkCodec()->toUnicode(bytes, int(std::strlen(bytes)));
}

QByteArray xmlEscaped(const QByteArray& value, XmlEscapeOptions options)
{
    QByteArray out;
    out.reserve(value.size());
    // Going byte by byte is enough for UTF-8: the bytes of a multibyte character are all 0x80 or
    // above and match no entity.
    for (char c : value) {
        if (c == '\0' && options.testFlag(XmlDropNul))
            continue;
        if (const char* entity = xmlEntity(c, options))
            out += entity;
        else
            out += c;
    }
    return out;
}

QString doubleQuoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}
