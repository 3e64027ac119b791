#ifndef ADDRESSCHANGEREADER_H
#define ADDRESSCHANGEREADER_H

#include <QByteArray>
#include <QVector>

// One REQUEST_PARAM element of an address-change reply, its texts as they
// came (missing attributes empty).
struct AddressChange {
    QByteArray isChangIP; // "1" when the camera took the new address
    QByteArray oldAddress;
    QByteArray newAddress;
    QByteArray netmask;
    QByteArray gateway;
};

// Readers of the replies to address changes: the single change (3809), a
// REQUEST_PARAM root as it comes, and the batch (3810), REQUEST_PARAM
// elements one after another. Outside input: a text that does not parse
// gives nothing.
class AddressChangeReader {
public:
    // False for a null text, one that does not parse or another root.
    static bool readSingle(const char* xml, AddressChange* out);
    static QVector<AddressChange> readBatch(const char* xml);
};

#endif // ADDRESSCHANGEREADER_H
