// Text from outside as a terminal or a log line may show it: each control
// character (C0, DEL and C1) written as an escape (\t, \n, \r, else \xHH),
// so that a name or a line from elsewhere can neither drive the terminal
// nor cut the line. One rule for the program and its layers alike.
#ifndef PLATFORM_ESCAPEDCONTROLS_H
#define PLATFORM_ESCAPEDCONTROLS_H

#include <QLatin1String>
#include <QString>

#include <cstddef>

namespace platformtext {

constexpr bool isControl(unsigned code)
{
    return code < 0x20 || (code >= 0x7f && code <= 0x9f);
}

// Writes the escape of a control character to out (room for 4) and returns
// its length.
inline int controlEscape(unsigned code, char* out)
{
    static const char kDigits[] = "0123456789abcdef";
    out[0] = '\\';
    switch (code) {
    case '\t':
        out[1] = 't';
        return 2;
    case '\n':
        out[1] = 'n';
        return 2;
    case '\r':
        out[1] = 'r';
        return 2;
    default:
        out[1] = 'x';
        out[2] = kDigits[(code >> 4) & 0xf];
        out[3] = kDigits[code & 0xf];
        return 4;
    }
}

inline QString escapedControls(const QString& text)
{
    QString out;
    out.reserve(text.size());
    char escape[4];
    for (const QChar c : text) {
        if (isControl(c.unicode()))
            out += QLatin1String(escape, controlEscape(c.unicode(), escape));
        else
            out += c;
    }
    return out;
}

// The same for size bytes of UTF-8 text, into out of capacity bytes with its
// terminating zero; returns the bytes written before the zero. A C1
// character is its two bytes C2 80 to C2 9F; every other byte goes as it
// is. Where the room ends the text ends, never inside an escape. Allocates
// nothing: the debug log runs on the libraries' data threads.
inline size_t escapeControlsUtf8(const char* text, size_t size, char* out, size_t capacity)
{
    if (capacity == 0)
        return 0;
    size_t n = 0;
    for (size_t i = 0; i < size; ++i) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        const unsigned char next = i + 1 < size ? static_cast<unsigned char>(text[i + 1]) : 0;
        const bool c1 = byte == 0xc2 && next >= 0x80 && next <= 0x9f;
        char escape[4];
        int length = 1;
        if (c1)
            length = controlEscape(next, escape);
        else if (byte < 0x80 && isControl(byte))
            length = controlEscape(byte, escape);
        else
            escape[0] = char(byte);
        if (n + size_t(length) >= capacity)
            break;
        for (int k = 0; k < length; ++k)
            out[n++] = escape[k];
        if (c1)
            ++i;
    }
    out[n] = 0;
    return n;
}

} // namespace platformtext

#endif // PLATFORM_ESCAPEDCONTROLS_H
