#ifndef CLOUDCONFIGFORMAT_H
#define CLOUDCONFIGFORMAT_H

#include <QByteArray>
#include <QString>

// The cloud password's format: reply 2515 and write 2535.
class CloudConfigFormat {
public:
    // The root element's Passwd (the root is the first element, whatever
    // its name). False, and password untouched, for a null or malformed
    // text, a root with child nodes, or no Passwd at all.
    static bool readPassword(const char* xml, QString* password);
    // "<CloudConfig", Passwd="...", "/>" joined by CR LF.
    static QByteArray body(const QString& password);
};

#endif // CLOUDCONFIGFORMAT_H
