#ifndef TEXTHELPERS_H
#define TEXTHELPERS_H

#include <QByteArray>
#include <QFlags>
#include <QString>

#include <cstddef>

// Hexadecimal text to bytes, two digits a byte. The output ends at the first
// decoded zero byte and always holds a terminating zero; at most
// capacity - 1 bytes are written before it. A trailing odd digit is ignored.
// Returns 0, or -1 for a null or empty text (or no room at all).
int hexToBytes(const char* hex, char* out, size_t capacity);

// The text in GBK, as lower-case hexadecimal digits ("AB" gives "4142").
QString toGbkHex(const QString& text);

// GBK bytes to text (names from the recorder are GBK whatever the locale).
QString fromGbk(const char* bytes);

// What xmlEscaped does beyond & < > and ", which always become entities.
// Every other byte, control or not, goes out as it is.
enum XmlEscapeOption {
    XmlEscapeMarkupOnly = 0x0, // & < > and " alone
    XmlEscapeApostrophe = 0x1, // ' as &apos;
    XmlEscapeBlanks = 0x2, // tab, LF and CR as &#9; &#10; &#13;
    XmlDropNul = 0x4, // a zero byte left out, as it would end a body early
};
Q_DECLARE_FLAGS(XmlEscapeOptions, XmlEscapeOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(XmlEscapeOptions)

// A text as a message echoes what the user gave: between double quotes.
QString doubleQuoted(const QString& text);

// A value for an XML attribute between double quotes, so that no value
// changes the structure of a request.
QByteArray xmlEscaped(const QByteArray& value, XmlEscapeOptions options);

#endif // TEXTHELPERS_H
