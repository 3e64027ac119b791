/*
 * Checks how device callbacks turn into events for a Qt receiver. The static callbacks run on the
 * calling thread, show their arguments to the registered playback entries, and post copies that
 * reach the receiver once its own thread runs the event loop. Other tests cover who frees an
 * event's payload and what a manager tears down on deletion. The playback entries and the manager
 * instance are static state, so the tests that set them also clear them.
 */
#include "EventCollector.h"

#include "device/DeviceManager.h"
#include "device/DeviceRegistry.h"
#include "device/LiveControl.h"
#include "device/PlaybackEntries.h"
#include "device/PtzControl.h"

#include <QtTest>

#include <cstring>
#include <thread>

namespace {

// Global because the deleter given to an event is a plain function with no state of its own.
int g_deleted = 0;
void countDelete(quintptr) { ++g_deleted; }

// Records what the playback side's entries see, and in which order
// relative to the events the live side posts.
class RecordingEntries : public PlaybackEntries {
public:
    void statusEntry(int loginHandle, int status, const void*, void* user) override
    {
        seen.append(QStringLiteral("status %1 %2").arg(loginHandle).arg(status));
        users.append(user);
    }
    // The text is substituted last, so a percent sign in a reply can't be taken for a placeholder.
    void replyEntry(int loginHandle, int type, const char* text, void* user) override
    {
        seen.append(QStringLiteral("reply %1 %2 %3").arg(loginHandle).arg(type).arg(text));
        users.append(user);
    }
    // Both lists grow together: index i in each belongs to the same call.
    QStringList seen;
    QList<void*> users;
};

} // namespace

class TestDeviceManager : public QObject {
    Q_OBJECT
private slots:
    void payloadIsFreedExactlyOnce();
    void callbacksPostCopiesToTheReceiver();
    void playbackEntriesSeeEverythingFirst();
    void eventsForAGoneReceiverAreFreed();
    void managerOwnsItsPartsAndTheInstance();
    void playLogCallbackTakesAnyText();
};

// The address 0x10 is made up; nothing dereferences it, since countDelete ignores its argument.
void TestDeviceManager::payloadIsFreedExactlyOnce()
{
    g_deleted = 0;
    delete new KorvanaEvent(KorvanaEvent::DeviceStatus, quintptr(0x10), 0, &countDelete);
    QCOMPARE(g_deleted, 1); // dropped unhandled: the event frees it

    // Reading the payload hands ownership to the caller, so deleting this event must leave the
    // count at 1.
    auto* taken = new KorvanaEvent(KorvanaEvent::DeviceStatus, quintptr(0x10), 0, &countDelete);
    QCOMPARE(taken->payload<void>(), reinterpret_cast<void*>(0x10));
    delete taken;
    QCOMPARE(g_deleted, 1); // the handler took it

    // Without a deleter the payload is a plain number, and there is nothing to free.
    delete new KorvanaEvent(KorvanaEvent::TabClicked, 3, 0);
    QCOMPARE(g_deleted, 1);
}

void TestDeviceManager::callbacksPostCopiesToTheReceiver()
{
    EventCollector receiver;
    char block[168];
    // The bytes have no zero among them and no terminator. The callback gets no length, yet must
    // copy all 168 for status 23.
    for (int i = 0; i < 168; ++i)
        block[i] = char(i + 1);
    char text[] = "16";
    char reply[] = "<RESPONSE_PARAM a=\"1\" />";

    // As the library does: on a thread of its own, with buffers it reuses.
    std::thread library([&] {
        DeviceManager::statusCallback(7, 50, text, &receiver);
        DeviceManager::statusCallback(7, 23, block, &receiver);
        DeviceManager::statusCallback(7, 4, nullptr, &receiver);
        // The top byte carries the result and the low bits the code: 0xF4 is 244, or -12 as a
        // signed byte, beside code 3022.
        DeviceManager::auxResponseCallback(7, int(0xF4000000u | 3022u), reply, &receiver);
        DeviceManager::auxResponseCallback(7, 3804, nullptr, &receiver);
        // Wiping the buffers exposes an event that kept a pointer instead of a copy.
        std::memset(text, 0, sizeof(text));
        std::memset(block, 0, sizeof(block));
        std::memset(reply, 0, sizeof(reply));
    });
    library.join();
    QVERIFY(receiver.statuses.isEmpty()); // posted, not delivered on the library thread
    // Runs the event loop until three statuses and two replies are in. The indexes below rely on
    // delivery in posting order.
    QTRY_COMPARE(receiver.statuses.size() + receiver.replies.size(), 5);
    QCOMPARE(receiver.offThreadEvents, 0);

    QCOMPARE(receiver.statuses[0].loginHandle, 7);
    QCOMPARE(receiver.statuses[0].status, 50);
    QCOMPARE(receiver.statuses[0].data, QByteArray("16"));
    QCOMPARE(receiver.statuses[0].receiver, &receiver);
    QByteArray expectBlock(168, Qt::Uninitialized);
    for (int i = 0; i < 168; ++i)
        expectBlock[i] = char(i + 1);
    QCOMPARE(receiver.statuses[1].data, expectBlock);
    // A null pointer must stay distinguishable from empty data.
    QVERIFY(!receiver.statuses[2].hadData);

    QCOMPARE(replyCode(receiver.replies[0].type), 3022);
    QCOMPARE(replyResult(receiver.replies[0].type), -12);
    QCOMPARE(receiver.replies[0].text, QByteArray("<RESPONSE_PARAM a=\"1\" />"));
    QCOMPARE(receiver.replies[0].receiver, &receiver);
    QVERIFY(!receiver.replies[1].hadText);
}

void TestDeviceManager::playbackEntriesSeeEverythingFirst()
{
    EventCollector receiver;
    RecordingEntries entries;
    DeviceManager::setPlaybackEntries(&entries);
    DeviceManager::statusCallback(3, 51, "1101", &receiver);
    DeviceManager::auxResponseCallback(3, 3803, "<x/>", &receiver);
    // The entries object is a local, so the static pointer to it is cleared before it goes out of
    // scope. The next status is still posted but no longer recorded.
    DeviceManager::setPlaybackEntries(nullptr);
    DeviceManager::statusCallback(3, 1, nullptr, &receiver);

    QCOMPARE(entries.seen, QStringList({QStringLiteral("status 3 51"),
                                        QStringLiteral("reply 3 3803 <x/>")}));
    QCOMPARE(entries.users, QList<void*>({&receiver, &receiver}));
    QVERIFY(receiver.statuses.isEmpty()); // the entries ran before anything was delivered
    QTRY_COMPARE(receiver.statuses.size(), 2);
    QCOMPARE(receiver.replies.size(), 1);
}

void TestDeviceManager::eventsForAGoneReceiverAreFreed()
{
    // Deleting a receiver with events pending discards them; their payloads
    // go with them (a leak here shows under the address sanitizer).
    auto* receiver = new EventCollector;
    DeviceManager::statusCallback(1, 50, "16", receiver);
    DeviceManager::auxResponseCallback(1, 2005, "<LANConfig />", receiver);
    delete receiver;
    // An event still queued for the deleted receiver would be delivered here.
    QCoreApplication::processEvents();

    // No receiver at all: nothing is posted.
    QCOMPARE(DeviceManager::statusCallback(1, 50, "16", nullptr), 0);
    QCOMPARE(DeviceManager::auxResponseCallback(1, 2005, "<a/>", nullptr), 0);
}

void TestDeviceManager::managerOwnsItsPartsAndTheInstance()
{
    EventCollector receiver;
    // Repeating shows that deleting a manager clears the static instance and leaves the next one
    // free to start.
    for (int round = 0; round < 3; ++round) {
        auto* manager = new DeviceManager(&receiver);
        manager->init();
        DeviceManager::setInstance(manager);
        QCOMPARE(DeviceManager::instance(), manager);
        QVERIFY(manager->liveControl());
        QVERIFY(manager->registry());
        QVERIFY(manager->ptzControl());
        QVERIFY(manager->liveControl()->audioPlayer());
        QCOMPARE(manager->receiver(), &receiver);
        delete manager;
        QVERIFY(!DeviceManager::instance());
    }
}

// There is nothing to compare: the test passes if the calls return, null text included.
void TestDeviceManager::playLogCallbackTakesAnyText()
{
    for (int level = 0; level < 4; ++level)
        DeviceManager::playLogCallback(level, "decoder says hello");
    DeviceManager::playLogCallback(1, nullptr);
}

// Supplies the QCoreApplication that event posting needs, without a GUI.
QTEST_GUILESS_MAIN(TestDeviceManager)
#include "tst_devicemanager.moc"
