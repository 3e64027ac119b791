#include "common/TextHelpers.h"

#include <QByteArray>
#include <QTextCodec>

#include <cstring>

namespace {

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
    static QTextCodec* codec = QTextCodec::codecForName("GBK");
    return codec;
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

QByteArray xmlEscaped(const QByteArray& value)
{
    QByteArray out;
    out.reserve(value.size());
    for (char c : value) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c; break;
        }
    }
    return out;
}
