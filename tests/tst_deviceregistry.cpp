/*
 * Tests the registry that maps text keys to device records: a recorder sits under its address, its
 * channels under the address plus an underscore and the channel number. A record outlives both its
 * key and its registry, and a later registry filling the same key gets it back, reset, unless a
 * stream or another registry still uses it. Because records survive from one registry to the next
 * within the process, the reuse tests work on addresses of their own. Most tests start from a
 * recorder added with addDevice, whose channel count and login handle are set before addChannels
 * reads them.
 */
#include "device/DeviceRecord.h"
#include "device/DeviceRegistry.h"

#include <QSet>
#include <QtTest>

#include <cstring>

// Qt Test runs a slot once, or once per row when a slot of the same name ending in _data supplies
// a table.
class TestDeviceRegistry : public QObject {
    Q_OBJECT
private slots:
    void addDeviceChecksAndDefaults_data();
    void addDeviceChecksAndDefaults();
    void addDeviceCutsTextsToTheirFields();
    void secondAddOfAnAddressKeepsTheFirst();
    void addChannels_data();
    void addChannels();
    void addChannelsKeepsExistingRecords();
    void findByLoginHandleSkipsChannels();
    void removedKeyIsGoneButRecordStays();
    void loginsAgainReuseIdleRecords();
    void recordInUseIsNotHandedOutAgain_data();
    void recordInUseIsNotHandedOutAgain();
    void findByChannel();
    void insertAndMap();
    void initRecordResetsEverything();

private:
    // Sets the five fields below and leaves the others at the record's own initial values.
    static void fill(DeviceRecord& rec, uint32_t kind, const char* address)
    {
        rec.kind = kind;
        copyField(rec.address, address);
        copyField(rec.deviceId, "CORAVEL-NVR-01");
        copyField(rec.user, "admin");
        copyField(rec.password, "secret");
    }
    // The recorder at 192.168.1.10 (or another address) with its channels.
    static DeviceRecord* addRecorder(DeviceRegistry& registry, int channels, int handle = 0,
                                     const char* address = "192.168.1.10")
    {
        DeviceRecord src;
        fill(src, 1, address);
        DeviceRecord* nvr = nullptr;
        registry.addDevice(&src, &nvr);
        // addDevice ignores the handle and channel count of its source, so they are set on the
        // registry's record. This must come before addChannels, which creates one record per
        // counted channel and copies the handle into it.
        nvr->loginHandle = handle;
        nvr->channelCount = channels;
        registry.addChannels(nvr);
        return nvr;
    }
};

void TestDeviceRegistry::addDeviceChecksAndDefaults_data()
{
    QTest::addColumn<uint>("kind");
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("expectName");
    QTest::addColumn<int>("expectPort");
    // Kinds 1 and 3 get device port 555, other kinds 8091. An empty name becomes "Default".
    QTest::newRow("recorder") << 1u << QByteArray("192.168.1.10") << QByteArray() << 0
                              << QByteArray("Default") << 555;
    QTest::newRow("kind 3") << 3u << QByteArray("10.0.0.1") << QByteArray("Yard") << 0
                            << QByteArray("Yard") << 555;
    QTest::newRow("other kind") << 2u << QByteArray("10.0.0.2") << QByteArray() << 0
                                << QByteArray("Default") << 8091;
    // The last two values are placeholders, as the test returns before comparing them when the add
    // is refused.
    QTest::newRow("empty address") << 1u << QByteArray() << QByteArray() << -2 << QByteArray()
                                   << 0;
}

void TestDeviceRegistry::addDeviceChecksAndDefaults()
{
    QFETCH(uint, kind);
    QFETCH(QByteArray, address);
    QFETCH(QByteArray, name);
    QFETCH(int, result);
    QFETCH(QByteArray, expectName);
    QFETCH(int, expectPort);

    DeviceRegistry registry;
    DeviceRecord src;
    fill(src, kind, address.constData());
    copyField(src.name, name.constData());
    src.channelCount = 9; // not taken
    src.loginHandle = 7;  // not taken
    // Starts as a non-null dummy so that a refused add is seen to write null. It is never
    // dereferenced.
    DeviceRecord* out = reinterpret_cast<DeviceRecord*>(1);
    QCOMPARE(registry.addDevice(&src, &out), result);
    if (result != 0) {
        QVERIFY(!out);
        return;
    }
    // The registry hands out a record of its own, so the caller's source may go away afterwards.
    QVERIFY(out && out != &src);
    QCOMPARE(QByteArray(out->name), expectName);
    // Until something else is set, a device is shown by its address.
    QCOMPARE(QByteArray(out->displayName), address);
    QCOMPARE(out->devicePort, expectPort);
    QCOMPARE(out->rtspPort, 554);
    QCOMPARE(out->channelCount, 0);
    QCOMPARE(out->loginHandle.load(), 0);
    QCOMPARE(QByteArray(out->password), QByteArray("secret"));
    DeviceRecord* found = nullptr;
    registry.findDevice(QString::fromLatin1(address), &found);
    QCOMPARE(found, out);
}

void TestDeviceRegistry::addDeviceCutsTextsToTheirFields()
{
    DeviceRegistry registry;
    DeviceRecord src;
    fill(src, 1, "192.168.1.10");
    // An unterminated source field must not be read past its end.
    std::memset(src.user, 'u', sizeof(src.user));
    // Fills the whole field, terminator included, so only the field size can stop the copy.
    std::memset(src.name, 'n', sizeof(src.name));
    DeviceRecord* out = nullptr;
    QCOMPARE(registry.addDevice(&src, &out), 0);
    // The text is cut to leave one byte for the terminator: a field of N bytes holds N - 1
    // characters.
    QCOMPARE(std::strlen(out->user), sizeof(out->user) - 1);
    QCOMPARE(std::strlen(out->name), sizeof(out->name) - 1);
    QCOMPARE(registry.addDevice(nullptr, &out), -1);
}

void TestDeviceRegistry::secondAddOfAnAddressKeepsTheFirst()
{
    DeviceRegistry registry;
    DeviceRecord src;
    fill(src, 1, "192.168.1.10");
    copyField(src.name, "first");
    DeviceRecord* first = nullptr;
    QCOMPARE(registry.addDevice(&src, &first), 0);
    copyField(src.name, "second");
    DeviceRecord* second = nullptr;
    // A duplicate address gives -3 and a null result, not the existing record; the caller has to
    // look that up itself.
    QCOMPARE(registry.addDevice(&src, &second), -3);
    QVERIFY(!second);
    DeviceRecord* found = nullptr;
    registry.findDevice(QStringLiteral("192.168.1.10"), &found);
    QCOMPARE(found, first);
    // The refused add must not have written its name over the first one's.
    QCOMPARE(QByteArray(found->name), QByteArray("first"));
}

// Counts from 0 to 128 are accepted, and 129 is the first one refused. Kind 3 is refused even with
// a valid count, since its row differs from the accepted ones in kind.
void TestDeviceRegistry::addChannels_data()
{
    QTest::addColumn<uint>("kind");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("added");
    QTest::newRow("16 channels") << 1u << 16 << 0 << 16;
    QTest::newRow("no channels yet") << 1u << 0 << 0 << 0;
    QTest::newRow("most channels") << 1u << 128 << 0 << 128;
    QTest::newRow("too many") << 1u << 129 << -1 << 0;
    QTest::newRow("negative") << 1u << -4 << -1 << 0;
    QTest::newRow("kind 3") << 3u << 4 << -1 << 0;
}

void TestDeviceRegistry::addChannels()
{
    QFETCH(uint, kind);
    QFETCH(int, count);
    QFETCH(int, result);
    QFETCH(int, added);

    DeviceRegistry registry;
    DeviceRecord src;
    fill(src, kind, "192.168.1.10");
    DeviceRecord* nvr = nullptr;
    QCOMPARE(registry.addDevice(&src, &nvr), 0);
    nvr->channelCount = count;
    nvr->loginHandle = 42;
    QCOMPARE(registry.addChannels(nvr), result);

    QMap<QString, DeviceRecord*> map;
    registry.getDeviceMap(&map);
    // The recorder counts as one entry and stays listed even when its channels are refused: 16
    // channels make 17 entries, 129 leave 1.
    QCOMPARE(map.size(), 1 + added);
    if (added == 0)
        return;
    DeviceRecord* ch3 = map.value(QStringLiteral("192.168.1.10_3"));
    QVERIFY(ch3);
    QCOMPARE(ch3->channelNumber, 3);
    // The channel number is padded to two digits in the display name but not in the key, which
    // ends in _3.
    QCOMPARE(QByteArray(ch3->displayName), QByteArray("CH_03"));
    QCOMPARE(ch3->loginHandle.load(), 42);
    QCOMPARE(ch3->kind, 1u);
    QCOMPARE(QByteArray(ch3->user), QByteArray("admin"));
    QCOMPARE(QByteArray(ch3->name), QByteArray("Default"));
    // The login data comes from the recorder, but the port doesn't: the channel has 8091 where a
    // recorder of kind 1 has 555.
    QCOMPARE(ch3->devicePort, 8091);
    QVERIFY(map.contains(QStringLiteral("192.168.1.10_%1").arg(added)));
    QCOMPARE(registry.addChannels(nullptr), -1);
}

void TestDeviceRegistry::addChannelsKeepsExistingRecords()
{
    DeviceRegistry registry;
    DeviceRecord* nvr = addRecorder(registry, 2);
    DeviceRecord* ch1 = nullptr;
    registry.findDevice(QStringLiteral("192.168.1.10_1"), &ch1);
    // A mark that would be lost if the second addChannels reset or replaced the record.
    ch1->onlineState = 1;
    // Growing from 2 to 3 must create channel 3 alone and leave channels 1 and 2 as they are.
    nvr->channelCount = 3;
    QCOMPARE(registry.addChannels(nvr), 0);
    DeviceRecord* again = nullptr;
    registry.findDevice(QStringLiteral("192.168.1.10_1"), &again);
    QCOMPARE(again, ch1);
    QCOMPARE(again->onlineState.load(), 1);
    registry.findDevice(QStringLiteral("192.168.1.10_3"), &again);
    QVERIFY(again);
}

// Channels share their recorder's login handle, so a search by handle has several matches and must
// pick the recorder.
void TestDeviceRegistry::findByLoginHandleSkipsChannels()
{
    DeviceRegistry registry;
    DeviceRecord* nvr = addRecorder(registry, 2, 5);

    // A channel record whose key sorts before the recorder's.
    DeviceRecord channel;
    fill(channel, 3, "0.0.0.1");
    channel.channelNumber = 1;
    channel.loginHandle = 5;
    QCOMPARE(registry.insert(QStringLiteral("0.0.0.1_1"), &channel), 0);

    DeviceRecord* found = nullptr;
    QCOMPARE(registry.findByLoginHandle(5, &found), 0);
    QCOMPARE(found, nvr);
    // An unknown handle also overwrites the pointer left from the previous search with null.
    QCOMPARE(registry.findByLoginHandle(6, &found), -1);
    QVERIFY(!found);
    // The registry stores the pointer it was given, and this local record is destroyed before the
    // registry is, so its key is taken out first.
    registry.removeDevice(QStringLiteral("0.0.0.1_1"));
}

void TestDeviceRegistry::removedKeyIsGoneButRecordStays()
{
    DeviceRecord* held = nullptr;
    {
        DeviceRegistry registry;
        DeviceRecord src;
        fill(src, 1, "192.168.1.10");
        registry.addDevice(&src, &held);
        QCOMPARE(registry.removeDevice(QStringLiteral("192.168.1.10")), 0);
        // The lookup returns 0 even for a missing key, so callers must test the pointer and not
        // the result. The dummy start value shows that null is really written.
        DeviceRecord* found = reinterpret_cast<DeviceRecord*>(1);
        QCOMPARE(registry.findDevice(QStringLiteral("192.168.1.10"), &found), 0);
        QVERIFY(!found);
        // Removing an unknown key counts as success, so callers need not check first.
        QCOMPARE(registry.removeDevice(QStringLiteral("never there")), 0);
    }
    // A tile may still hold the record after its key and even the registry went.
    QCOMPARE(QByteArray(held->address), QByteArray("192.168.1.10"));
    // Writes as well as reads must still work on the record once its registry is destroyed.
    held->streamSlots[0].inUse = 1;
    QCOMPARE(held->streamSlots[0].inUse.load(), uint8_t(1));
}

// Logout removes the channel keys and the recorder's key, the registry goes
// with the device layer, the next login fills the same keys in a new one:
// the records of the earlier logins come back (reset), none piles up.
void TestDeviceRegistry::loginsAgainReuseIdleRecords()
{
    const char* address = "10.1.1.1"; // keys no other test leaves behind
    QSet<DeviceRecord*> seen;
    DeviceRecord* heldChannel = nullptr;
    // Handles run from 101 to 105, so a stale one is noticed. Odd rounds remove the recorder's key
    // explicitly, and even rounds leave it to the registry's destructor; both ways must free the
    // record for reuse.
    for (int login = 1; login <= 5; ++login) {
        DeviceRegistry registry;
        addRecorder(registry, 16, 100 + login, address);
        QMap<QString, DeviceRecord*> map;
        registry.getDeviceMap(&map);
        QCOMPARE(map.size(), 17);
        for (DeviceRecord* rec : qAsConst(map))
            seen.insert(rec);
        DeviceRecord* ch3 = map.value(DeviceRegistry::channelKey(address, 3));
        // Null in the first round, when there is no earlier login to compare with.
        if (heldChannel) {
            // A pointer kept from the last login shows the new login's channel.
            QCOMPARE(heldChannel, ch3);
            QCOMPARE(heldChannel->onlineState.load(), 0);
            QCOMPARE(QByteArray(heldChannel->displayName), QByteArray("CH_03"));
            QCOMPARE(heldChannel->loginHandle.load(), 100 + login);
        }
        heldChannel = ch3;
        // Leaves traces for the next round, which expects state 0 and the name "CH_03" again.
        ch3->onlineState = 1;
        copyField(ch3->displayName, "Gate");
        for (int n = 1; n <= 16; ++n)
            registry.removeDevice(DeviceRegistry::channelKey(address, n));
        // The recorder's key goes by itself, or with the registry.
        if (login % 2)
            registry.removeDevice(QString::fromLatin1(address));
    }
    // One recorder and 16 channels over five logins. With new records every time the set would
    // hold 85.
    QCOMPARE(seen.size(), 17);
}

// Each row gives a single reason to keep a record, so every condition is shown to suffice by
// itself.
void TestDeviceRegistry::recordInUseIsNotHandedOutAgain_data()
{
    QTest::addColumn<QString>("use");
    QTest::newRow("stream handle") << QStringLiteral("handle");
    QTest::newRow("decoder port") << QStringLiteral("port");
    QTest::newRow("renderer listed") << QStringLiteral("renderer");
    QTest::newRow("recording") << QStringLiteral("recording");
    QTest::newRow("listed in another registry") << QStringLiteral("registry");
}

// A removed record that a stream still uses, or that another registry
// still lists, stays as it is: the key gets a record of its own.
void TestDeviceRegistry::recordInUseIsNotHandedOutAgain()
{
    QFETCH(QString, use);
    const QString key = QStringLiteral("10.2.2.2_1");
    DeviceRegistry first;
    addRecorder(first, 1, 7, "10.2.2.2");
    DeviceRecord* held = nullptr;
    first.findDevice(key, &held);
    QVERIFY(held);
    // The reference stays usable after the key is removed, because the record isn't destroyed with
    // it. The renderer row appends a null pointer: a non-empty list is enough, whatever it holds.
    StreamSlot& slot = held->streamSlots[1];
    // Declared outside the branch so that, in the registry row, it goes on listing the record
    // while the second registry asks for the same key.
    DeviceRegistry other;
    if (use == QLatin1String("handle"))
        slot.realHandle = 5;
    else if (use == QLatin1String("port"))
        slot.playerPort = 3;
    else if (use == QLatin1String("renderer"))
        slot.renderers.append(nullptr);
    else if (use == QLatin1String("recording"))
        slot.recording = 1;
    else
        QCOMPARE(other.insert(key, held), 0);
    first.removeDevice(key);

    DeviceRegistry second;
    addRecorder(second, 1, 8, "10.2.2.2");
    DeviceRecord* again = nullptr;
    second.findDevice(key, &again);
    QVERIFY(again);
    QVERIFY(again != held);
    // Handle 7 from the first login shows that the record was neither reset nor given the second
    // login's handle 8.
    QCOMPARE(held->loginHandle.load(), 7);
    QCOMPARE(held->channelNumber, 1);
    QCOMPARE(again->loginHandle.load(), 8);

    // Once idle and listed nowhere, the old one is the key's again.
    slot.realHandle = 0;
    // All four uses are cleared whichever row is running, which is harmless for those that were
    // never set.
    slot.playerPort = 0;
    slot.renderers.clear();
    slot.recording = 0;
    // Only the registry row listed the key here; for the others this removes nothing and still
    // succeeds.
    other.removeDevice(key);
    second.removeDevice(key);
    DeviceRegistry third;
    addRecorder(third, 1, 9, "10.2.2.2");
    DeviceRecord* third1 = nullptr;
    third.findDevice(key, &third1);
    // Both records are now idle and unlisted, so either may be handed out. What matters is that no
    // third one is made.
    QVERIFY(third1 == held || third1 == again);
    third.removeDevice(key);
}

void TestDeviceRegistry::findByChannel()
{
    DeviceRegistry registry;
    DeviceRecord* nvr = addRecorder(registry, 4);

    DeviceRecord* found = nullptr;
    QCOMPARE(registry.findByChannel("192.168.1.10", 4, &found), 0);
    QCOMPARE(found->channelNumber, 4);
    // Channel 0 stands for the recorder itself, found under the plain address.
    QCOMPARE(registry.findByChannel("192.168.1.10", 0, &found), 0);
    QCOMPARE(found, nvr);
    QCOMPARE(registry.findByChannel("192.168.1.10", 5, &found), -1);
    // This address is a leading part of the recorder's, so it would match if the address weren't
    // compared in full.
    QCOMPARE(registry.findByChannel("192.168.1.1", 1, &found), -1);
    // Bad arguments, a null address or a negative channel, give -2, while a valid query without a
    // match gives -1.
    QCOMPARE(registry.findByChannel(nullptr, 1, &found), -2);
    QCOMPARE(registry.findByChannel("192.168.1.10", -1, &found), -2);
}

void TestDeviceRegistry::insertAndMap()
{
    DeviceRegistry registry;
    DeviceRecord a;
    DeviceRecord b;
    // The refused null must not occupy the key, since the next insert under "k" has to succeed.
    QCOMPARE(registry.insert(QStringLiteral("k"), nullptr), -1);
    QCOMPARE(registry.insert(QStringLiteral("k"), &a), 0);
    QCOMPARE(registry.insert(QStringLiteral("k"), &b), -2);
    QMap<QString, DeviceRecord*> map;
    registry.getDeviceMap(&map);
    // The map holds the very pointer that was inserted, not a copy, and the refused duplicate
    // hasn't replaced it.
    QCOMPARE(map.value(QStringLiteral("k")), &a);
    QCOMPARE(DeviceRegistry::channelKey("192.168.1.10", 3), QStringLiteral("192.168.1.10_3"));
}

void TestDeviceRegistry::initRecordResetsEverything()
{
    DeviceRegistry registry;
    DeviceRecord rec;
    fill(rec, 1, "x");
    rec.devicePort = 555;
    rec.channelStates[0] = '1';
    rec.streamSlots[1].realHandle = 3;
    // A byte well inside the header, to show that clearing reaches past its start.
    rec.streamSlots[1].header.bytes[40] = 9;
    rec.streamSlots[1].renderers.append(nullptr);
    rec.nvrGb28181 = 1;
    QCOMPARE(registry.initRecord(&rec), 0);
    QCOMPARE(rec.kind, 0u);
    QCOMPARE(rec.address[0], '\0');
    // Resetting restores the defaults 8091 and 554, not zero.
    QCOMPARE(rec.devicePort, 8091);
    QCOMPARE(rec.rtspPort, 554);
    // The states are text: 128 characters '0' followed by a terminator, not 128 zero bytes.
    QCOMPARE(QByteArray(rec.channelStates), QByteArray(128, '0'));
    QCOMPARE(rec.streamSlots[1].realHandle.load(), 0);
    QCOMPARE(rec.streamSlots[1].header.bytes[40], 0);
    QVERIFY(rec.streamSlots[1].renderers.isEmpty());
    QCOMPARE(rec.nvrGb28181, 0);
}

// The moc include below is needed because the Q_OBJECT class is defined in a source file rather
// than a header.
QTEST_GUILESS_MAIN(TestDeviceRegistry)
#include "tst_deviceregistry.moc"
