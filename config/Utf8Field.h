#ifndef UTF8FIELD_H
#define UTF8FIELD_H

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstring>

// A text into a fixed field as UTF-8, cut to the field at a character
// boundary, always terminated.
template <size_t N>
inline void copyUtf8Field(char (&field)[N], const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    size_t n = std::min(size_t(utf8.size()), N - 1);
    // Back to the start of the character the cut falls into.
    while (n > 0 && n < size_t(utf8.size()) && (uchar(utf8[int(n)]) & 0xC0) == 0x80)
        --n;
    std::memcpy(field, utf8.constData(), n);
    field[n] = 0;
}

#endif // UTF8FIELD_H
