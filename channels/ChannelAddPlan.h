#ifndef CHANNELADDPLAN_H
#define CHANNELADDPLAN_H

#include "channels/DeviceEntry.h"

#include <QByteArray>
#include <QVector>

#include <functional>

struct ChannelRecord;

// Which searched cameras go into which free channel rows when the user adds
// them all: first the cameras in the recorder's own subnet, then the others
// not yet handed to an add, each in the search list's order.
class ChannelAddPlan {
public:
    using IsAdded = std::function<bool(const char* ip)>;

    // The text up to and including its last '.', empty without one.
    static QByteArray subnetPrefix(const char* address);
    // The add request's entry of a searched camera for channel row row.
    static DeviceEntry entryFor(const ChannelRecord& record, int row);
    // Indexes into records of at most free picks, in the order they go to
    // the free rows.
    static QVector<int> pickForAddAll(const QVector<ChannelRecord>& records, const char* recorderAddress,
                                      int free, const IsAdded& isAdded);
};

#endif // CHANNELADDPLAN_H
