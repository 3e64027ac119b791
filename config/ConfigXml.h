#ifndef CONFIGXML_H
#define CONFIGXML_H

#include <QByteArray>
#include <QList>

class TiXmlDocument;
class TiXmlElement;

// What the readers of the configuration pages' replies and their body
// builders share. Reply texts are outside input: nothing here trusts them.
class ConfigXml {
public:
    // Parses xml into doc: its first top-level element whatever its name, or
    // null for a null text, a text that is not XML, or no element at all.
    static const TiXmlElement* firstElement(TiXmlDocument* doc, const char* xml);
    // A decimal number as the recorder writes it: leading blanks, a sign,
    // digits, anything after them ignored; held to +-10^9; 0 without digits
    // (also for a null text).
    static int decimal(const char* text);
    // The numbers of a text split at sep, empty fields skipped, at most
    // count of them.
    static QList<int> fields(const char* text, char sep, int count);
    // A value for an attribute in double quotes: &, <, > and " as entities,
    // so that a value read from the recorder cannot end its attribute.
    static QByteArray escaped(const QByteArray& value);
};

#endif // CONFIGXML_H
