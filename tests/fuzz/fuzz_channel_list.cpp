// Reply 3803 (channel list) as the device list reads it: ChannelListReader,
// then each channel's name built by MainviewDeviceList::buildChannelName
// (hexToBytes into 256 bytes, cut to the record's field) and shown through
// fromGbk; and as the channel window reads it: ChannelInfoReader, the
// state text and the name.
#include "FuzzCheck.h"

#include "channels/AddedChannelTable.h"
#include "channels/ChannelInfoReader.h"
#include "channels/DeviceEntry.h"
#include "common/TextHelpers.h"
#include "device/DeviceRecord.h"
#include "liveview/ChannelListReader.h"
#include "liveview/MainviewDeviceList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = fuzzText(data, size);
    const QVector<ChannelListEntry> entries = ChannelListReader::read(text.c_str());
    for (const ChannelListEntry& entry : entries) {
        FUZZ_CHECK(entry.protocol >= -1 && entry.protocol <= 2);
        char name[sizeof(DeviceRecord::displayName)];
        MainviewDeviceList::buildChannelName(entry.channelId, entry.hexName, name, sizeof(name));
        FUZZ_CHECK(strnlen(name, sizeof(name)) < sizeof(name));
        fromGbk(name);
        // A small field makes the cut happen inside names.
        char shortName[8];
        MainviewDeviceList::buildChannelName(entry.channelId, entry.hexName, shortName,
                                             sizeof(shortName));
        FUZZ_CHECK(strnlen(shortName, sizeof(shortName)) < sizeof(shortName));
    }
    for (const ChannelInfoEntry& entry : ChannelInfoReader::read(text.c_str())) {
        FUZZ_CHECK(!AddedChannelTable::stateText(entry.status).isEmpty());
        char name[256] = {};
        hexToBytes(entry.hexName.constData(), name, sizeof(name));
        FUZZ_CHECK(strnlen(name, sizeof(name)) < sizeof(name));
        fromGbk(name);
        DeviceEntry device = DeviceEntry::zeroed();
        copyField(device.ipAddress, entry.ipAddr.constData());
        copyField(device.password, entry.password.constData());
        FUZZ_CHECK(strnlen(device.ipAddress, sizeof(device.ipAddress)) < sizeof(device.ipAddress));
    }
    return 0;
}
