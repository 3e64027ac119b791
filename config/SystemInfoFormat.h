#ifndef SYSTEMINFOFORMAT_H
#define SYSTEMINFOFORMAT_H

#include <QByteArray>
#include <QPair>
#include <QString>
#include <QVector>

// Reply 3000: the attributes of its root element (the first element,
// whatever its name) in document order.
struct SystemInfoReply {
    bool valid = false; // false: null or malformed text, no root, or a root with child nodes
    QVector<QPair<QByteArray, QString>> attributes;
};

class SystemInfoFormat {
public:
    static SystemInfoReply read(const char* xml);
};

#endif // SYSTEMINFOFORMAT_H
