#ifndef UTF8FIELD_H
#define UTF8FIELD_H

#include <QByteArray>
#include <QString>

#include <cstring>

// A typed text's UTF-8 bytes in a fixed field, always terminated, cut
// before the first character that would not fit whole.
template <size_t N>
void copyUtf8Field(char (&field)[N], const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    int n = qMin(bytes.size(), int(N) - 1);
    // Back to the start of a character: continuation bytes are 10xxxxxx.
    if (n < bytes.size())
        while (n > 0 && (uchar(bytes[n]) & 0xC0) == 0x80)
            --n;
    std::memcpy(field, bytes.constData(), size_t(n));
    field[n] = 0;
}

#endif // UTF8FIELD_H
