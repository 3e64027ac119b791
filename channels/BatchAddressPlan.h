#ifndef BATCHADDRESSPLAN_H
#define BATCHADDRESSPLAN_H

#include "channels/IpChangeRequest.h"

#include <QCoreApplication>
#include <QString>
#include <QVector>

#include <functional>

class SearchedDevices;

// The batch address change of the checked searched cameras: the k-th
// checked row that a record stands behind takes the start address's last
// number plus k, with the netmask and gateway given. Every address given
// out is checked, not only the first, and one that is no usable free
// address refuses the whole batch.
class BatchAddressPlan {
    // The channel window's texts.
    Q_DECLARE_TR_FUNCTIONS(MainChannelManageWidget)
public:
    // Whether an address is in use (shown in the window's tables).
    using Occupied = std::function<bool(const char* address)>;

    // The requests in the table's row order; empty with the reason in
    // refusal when an address cannot be given out.
    static QVector<IpChangeRequest> make(const QString& startAddress, const QString& netmask,
                                         const QString& gateway, SearchedDevices& searched,
                                         const Occupied& occupied, QString* refusal);
};

#endif // BATCHADDRESSPLAN_H
