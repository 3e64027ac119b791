#ifndef TEXTHELPERS_H
#define TEXTHELPERS_H

#include <QByteArray>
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

// A value for an XML attribute between double quotes: & < > " and ' as
// entities, so that no value changes the structure of a request.
QByteArray xmlEscaped(const QByteArray& value);

#endif // TEXTHELPERS_H
