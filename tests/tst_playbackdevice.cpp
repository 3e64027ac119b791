// The playback side's devices, globals and event bridge on their own: the
// device library is not started, so every call into it fails at once and
// the tests play the library's statuses and replies themselves.
#include "tests/support/PlaybackTestSupport.h"

#include "common/AppSettings.h"
#include "device/AudioPlayer.h"
#include "device/DeviceRecord.h"
#include "device/DeviceManager.h"
#include "playback/device/Global.h"
#include "playback/device/PlaybackRoutes.h"
#include "playback/device/PlaybackSide.h"
#include "playback/device/VexanetImpl.h"
#include "playback/device/VexanetTask.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

namespace {

// Times are in milliseconds, and the record ends at start + duration: record(150000, 10000) ends
// at 160000. Fields not set here keep their defaults.
ArchiveRecordPtr record(qint64 start, qint64 duration)
{
    auto r = std::make_shared<ArchiveRecord>();
    r->startMs = start;
    r->durationMs = duration;
    return r;
}

} // namespace

// Each test gets a fresh Global and VexanetImpl from init(), while m_window and m_dir are shared.
// Most tests start with addRecorder(), which ties a recorder to a login number. They then feed in
// library messages through status() and reply(), which post to Global's task and run the queues
// before they return. The outcome is read from the device objects and from what m_window logged. A
// test that posts by itself has to call deliver() before it checks the window.
class TestPlaybackDevice : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void displayNames();
    void monthCacheKeepsAnEarlierText();
    void endOfTheRecordList_data();
    void endOfTheRecordList();
    void progressAnnouncesTheEndOfARecord_data();
    void progressAnnouncesTheEndOfARecord();
    void loginsWithoutALibraryCall();
    void replayCommandsDriveTheFrameWatch();
    void closingAReplayTwice();
    void routesKeepHandlesAndLoginsApart();

    void foldersFromTheSettings_data();
    void foldersFromTheSettings();
    void knownIdKeepsItsObject();
    void findingDevices();
    void removingTheRecorderRemovesItsChannels();
    void stopAllClosesEverything();

    void channelCountMakesChannels();
    void channelStatesMakeAndMarkChannels();
    void lostLoginTakesTheChannelsOffline_data();
    void lostLoginTakesTheChannelsOffline();
    void loginStatusesOfTheRecorder_data();
    void loginStatusesOfTheRecorder();
    void channelLoginStatusesChangeNothing();
    void repliesAreReadAndPassedOn();
    void dayRepliesFillTheChannelsList();
    void fileListRepliesAppend();
    void stoppedBridgeIsSilent();
    void eventsOwnWhatTheyCarry();

private:
    PlayerDevicePtr addRecorder(const char* id = "NVR1", int login = 40);
    PlayerDevicePtr channel(int index) const;
    void deliver();
    void status(int login, int code, const char* text = nullptr);
    void reply(int login, int code, int result, const char* text);

    std::shared_ptr<Global> m_global;
    std::shared_ptr<VexanetImpl> m_impl;
    // One window serves every test, so init() has to empty its logs.
    FakeWindow m_window;
    QTemporaryDir m_dir;
};

void TestPlaybackDevice::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Global's default folders go below the default local folder, never
    // into the working folder.
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("work")));
    // The folder starts empty, and foldersFromTheSettings() checks that it stays so; a relative
    // path used by mistake would leave something here.
    QDir::setCurrent(m_dir.filePath(QStringLiteral("work")));
    const QString ini = m_dir.filePath(QStringLiteral("coravel.ini"));
    {
        // The inner scope matters: QSettings writes its values out when destroyed, so the file is
        // complete before AppSettings is pointed at it.
        QSettings settings(ini, QSettings::IniFormat);
        settings.setValue(QStringLiteral("local/defaultFolder"), m_dir.filePath(QStringLiteral("local")));
    }
    AppSettings::setFile(ini);
    startPlaybackSide();
    QVERIFY(VexanetImpl::instance());
    // The cast brings both sides to the same pointer type, as QCOMPARE needs, and adjusts the
    // address if the base does not lie at the start of the object.
    QCOMPARE(DeviceManager::playbackEntries(), static_cast<PlaybackEntries*>(VexanetImpl::instance().get()));
}

void TestPlaybackDevice::cleanupTestCase()
{
    // The ini file lies in m_dir and disappears with it, so AppSettings is taken off it first.
    AppSettings::setFile(QString());
}

// A playback side of its own for every test.
void TestPlaybackDevice::init()
{
    m_global = std::make_shared<Global>();
    m_impl = std::make_shared<VexanetImpl>(AudioPlayer::instance());
    Global::setInstance(m_global);
    VexanetImpl::setInstance(m_impl);
    // This is a bare pointer; m_impl keeps the object alive while the test runs.
    DeviceManager::setPlaybackEntries(m_impl.get());
    m_global->setReceiver(&m_window);
    // The logs are emptied after the receiver is set, so a test starts from nothing whatever the
    // setup or the test before has logged.
    m_window.events.clear();
    m_window.signalLog.clear();
    m_window.updates.clear();
    m_window.namesAtUpdate.clear();
}

void TestPlaybackDevice::cleanup()
{
    m_global->setReceiver(nullptr);
    // Events a test left in the queue are run now, with the receiver gone, instead of in the
    // middle of the next test. What still reaches m_window is cleared by init().
    QCoreApplication::sendPostedEvents();
}

PlayerDevicePtr TestPlaybackDevice::addRecorder(const char* id, int login)
{
    PlayerDevicePtr nvr = PlayerDevice::create();
    nvr->id = id;
    nvr->kind = PlayerDevice::Recorder;
    copyField(nvr->block.address, "192.168.1.88");
    copyField(nvr->block.user, "admin");
    nvr->block.loginPort = 555;
    // With false a new device is added without a signal, so tests can compare the whole signal
    // log. With true it is announced, as knownIdKeepsItsObject() shows.
    m_global->addOrUpdateDevice(nvr, false);
    // This stands in for a login through the library, which would fail here. status() and reply()
    // reach the recorder by this number, so two recorders in one test need different ones.
    m_impl->attachLogin(login, nvr);
    return nvr;
}

PlayerDevicePtr TestPlaybackDevice::channel(int index) const
{
    // Looks under "NVR1" only, the default id of addRecorder(). The index counts from 0 and the id
    // from 1, so index 1 finds "NVR1_CH_02". The result is null when there is no such channel.
    return m_global->findDevice(VexanetTask::makeChannelId("NVR1", index).c_str());
}

void TestPlaybackDevice::deliver()
{
    // The order matters: what the task handles can post on to the window, so the window's queue is
    // run second. The other way round those events would still be waiting when the test checks.
    QCoreApplication::sendPostedEvents(m_global->task());
    QCoreApplication::sendPostedEvents(&m_window);
}

void TestPlaybackDevice::status(int login, int code, const char* text)
{
    m_global->task()->postStatusEvent(login, code, text);
    deliver();
}

void TestPlaybackDevice::reply(int login, int code, int result, const char* text)
{
    // The code takes the low 24 bits and the result the top 8, as one signed byte. Code 3017 with
    // result -1 becomes 0xFF000BC9, and with result 0 it stays 3017. The shift is done unsigned
    // because a byte of 128 or more would overflow a signed int.
    m_global->task()->postAuxResponse(login, int((uint32_t(code) & 0xFFFFFFu) | (uint32_t(uint8_t(result)) << 24)),
                                      text);
    deliver();
}

void TestPlaybackDevice::displayNames()
{
    PlayerDevicePtr nvr = addRecorder();
    QCOMPARE(nvr->displayName(), QStringLiteral("192.168.1.88"));
    nvr->name = "Front";
    QCOMPARE(nvr->displayName(), QStringLiteral("Front"));
    status(40, 50, "5");
    // A new channel carries the recorder's name in its name field, here "Front", yet it shows its
    // number, index 4 plus 1, until setName() gives it a name of its own.
    QCOMPARE(channel(4)->displayName(), QStringLiteral("CH_05"));
    channel(4)->setName(QStringLiteral("Gate"));
    QCOMPARE(channel(4)->displayName(), QStringLiteral("Gate"));
    QVERIFY(nvr->isNvr() && !nvr->isNvrChannel());
    QVERIFY(channel(0)->isNvrChannel() && !channel(0)->isNvr());
}

void TestPlaybackDevice::monthCacheKeepsAnEarlierText()
{
    PlayerDevicePtr dev = PlayerDevice::create();
    QCOMPARE(dev->monthDays("202403"), std::string());
    dev->setMonthDays("202403", "0110");
    // Neither an empty text nor null replaces days already stored; a later text that is not empty
    // does.
    dev->setMonthDays("202403", "");
    dev->setMonthDays("202403", nullptr);
    QCOMPARE(dev->monthDays("202403"), std::string("0110"));
    dev->setMonthDays("202403", "1111");
    QCOMPARE(dev->monthDays("202403"), std::string("1111"));
    // Months are kept apart, and one without an entry reads as empty.
    QCOMPARE(dev->monthDays("202404"), std::string());
}

void TestPlaybackDevice::endOfTheRecordList_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("asChannel");
    QTest::addColumn<double>("position");
    QTest::addColumn<bool>("atEnd");
    // A direct device: the current record is 10 s long.
    QTest::newRow("direct, 2999 ms before the end") << 0 << false << 7001.0 << true;
    QTest::newRow("direct, 3000 ms before the end") << 0 << false << 7000.0 << false;
    // A recorder channel: the last record ends at 160 s, the base is 0.
    QTest::newRow("channel, 73999 ms before the end") << 1 << true << 86001.0 << true;
    QTest::newRow("channel, 74000 ms before the end") << 1 << true << 86000.0 << false;
    // A recorder is not at the end at any distance; the position here lies far past the last
    // record.
    QTest::newRow("recorder itself") << 1 << false << 1e9 << false;
}

void TestPlaybackDevice::endOfTheRecordList()
{
    QFETCH(int, kind);
    QFETCH(bool, asChannel);
    QFETCH(double, position);
    QFETCH(bool, atEnd);
    PlayerDevicePtr nvr = addRecorder();
    PlayerDevicePtr dev = PlayerDevice::create();
    dev->kind = kind;
    // Being a channel comes from having a recorder as parent, not from the kind: the last two
    // kinds of row share kind 1 and differ only here.
    if (asChannel)
        nvr->addChannel(dev);
    QVERIFY(!dev->isReplayAtEnd()); // no records
    dev->addRecord(record(100000, 50000));
    dev->addRecord(record(150000, 10000));
    dev->setCurrentRecord(dev->records()[0], 0);
    dev->replayBase = 0;
    dev->replayPosition = position;
    // With a record still to come the answer is no, even for the positions that count as the end
    // in the last record.
    QVERIFY(!dev->isReplayAtEnd()); // a record follows
    QVERIFY(dev->nextRecord());
    QCOMPARE(dev->replayPosition.load(), 0.0);
    // nextRecord() has just set the position back to 0, so the row's value has to be put in again
    // before the last record is tested.
    dev->replayPosition = position;
    QCOMPARE(dev->isReplayAtEnd(), atEnd);
    // On the last record the call fails and changes nothing: position and index stay, so a caller
    // can try it without losing its place.
    QVERIFY(!dev->nextRecord());
    QCOMPARE(dev->replayPosition.load(), position);
    QCOMPARE(dev->currentRecordIndex(), 1);
}

void TestPlaybackDevice::progressAnnouncesTheEndOfARecord_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<double>("t");
    QTest::addColumn<bool>("posted");
    QTest::addColumn<bool>("aboutToFinish");
    // The record is 10000 ms long. Reaching or passing its end posts the command, but only in
    // state 0.
    QTest::newRow("playing, at the end") << 0 << 10000.0 << true << true;
    QTest::newRow("playing, past the end") << 0 << 12000.0 << true << true;
    QTest::newRow("paused, at the end") << 1 << 10000.0 << false << false;
    QTest::newRow("stopped, at the end") << 7 << 10000.0 << false << false;
    // 2000 ms are left, under the 3000 ms limit, so the flag is set before anything is posted. The
    // next row leaves exactly 3000 ms and stays clear.
    QTest::newRow("playing, near the end") << 0 << 8000.0 << false << true;
    QTest::newRow("playing, 3 s before") << 0 << 7000.0 << false << false;
    // A time of 0 raises neither the flag nor the command.
    QTest::newRow("no time") << 0 << 0.0 << false << false;
}

void TestPlaybackDevice::progressAnnouncesTheEndOfARecord()
{
    QFETCH(int, state);
    QFETCH(double, t);
    QFETCH(bool, posted);
    QFETCH(bool, aboutToFinish);
    PlayerDevicePtr dev = PlayerDevice::create();
    dev->id = "direct";
    dev->kind = PlayerDevice::Direct;
    m_global->addOrUpdateDevice(dev, false);
    dev->addRecord(record(0, 10000));
    dev->setCurrentRecord(dev->records()[0], 0);
    dev->replayState = state;
    dev->onReplayProgress(t);
    deliver();
    // The command goes through the window's queue, not by a direct call, hence deliver() before
    // this line. last() gives null when nothing of the kind was posted.
    const FakeWindow::Posted* p = m_window.last(QVexanetEvent::TaskCommand);
    QCOMPARE(p != nullptr, posted);
    if (p) {
        QCOMPARE(p->fields.code, 3);
        QCOMPARE(p->fields.deviceId, QByteArray("direct"));
    }
    QCOMPARE(dev->aboutToFinish.load(), aboutToFinish);
    // The position is stored in every row, also where nothing is announced.
    QCOMPARE(dev->replayPosition.load(), t);
}

// The library is not started: any call into it would fail with -1.
void TestPlaybackDevice::loginsWithoutALibraryCall()
{
    PlayerDevicePtr nvr = addRecorder("NVR1", 40);
    QVERIFY(nvr->isLoggedIn());
    // attachLogin() marks the login as shared. That is why login() just returns the number and
    // logout() reports 0 without ending it: the device and the lookup by number both keep 40.
    QVERIFY(nvr->sharedLogin);
    QCOMPARE(nvr->login(), 40);
    QCOMPARE(nvr->logout(), 0);
    QCOMPARE(nvr->loginId.load(), 40);
    QCOMPARE(m_impl->findByLoginId(40), nvr);

    // Only a positive handle is attached.
    PlayerDevicePtr other = PlayerDevice::create();
    // 0 and negative numbers mean no login. If they were stored, the lookups below would find a
    // device for a number that names none.
    m_impl->attachLogin(0, other);
    m_impl->attachLogin(-3, other);
    QVERIFY(!other->isLoggedIn());
    QVERIFY(!m_impl->findByLoginId(0));
    QVERIFY(!m_impl->findByLoginId(-3));

    // A recorder channel without address, a cloud device the library refuses.
    PlayerDevicePtr bare = PlayerDevice::create();
    bare->kind = PlayerDevice::Recorder;
    QCOMPARE(m_impl->deviceLogin(bare), -1);
    bare->kind = PlayerDevice::Cloud;
    m_impl->deviceLogin(bare);
    QCOMPARE(bare->loginId.load(), 0);
    QVERIFY(!bare->isLoggedIn());
    // The failed open must not leave the device entered for cell 0, which the next line checks.
    QCOMPARE(m_impl->openReplay(0, bare, "20240305080000"), -1);
    QVERIFY(!m_impl->findByRenderIndex(0));
    QCOMPARE(m_impl->deviceLogin(nullptr), -1);

    // Detaching undoes both sides, the lookup by number and the device's own login and shared
    // mark.
    m_impl->detachLogin(nvr);
    QVERIFY(!m_impl->findByLoginId(40));
    QVERIFY(!nvr->sharedLogin);
    QVERIFY(!nvr->isLoggedIn());
}

void TestPlaybackDevice::replayCommandsDriveTheFrameWatch()
{
    PlayerDevicePtr nvr = addRecorder();
    CountingRenderer cell;
    nvr->setRenderer(&cell);
    // Command 6 turns the frame watch off, while 2 and 5 turn it on. No stream is open in this
    // test, so the watch follows the command and not a stream that runs.
    nvr->controlReplay(6, 0);
    QVERIFY(!cell.frameWatch);
    nvr->controlReplay(2, 0);
    QVERIFY(cell.frameWatch);
    // Without this second 6 the watch would still be on from command 2, and the check after
    // command 5 would prove nothing.
    nvr->controlReplay(6, 0);
    const char* seek = "20240305101010";
    // Command 5 takes its text as a pointer inside the integer argument. The device keeps a copy
    // in replayStartText, which is a string of its own.
    nvr->controlReplay(5, reinterpret_cast<intptr_t>(seek));
    QVERIFY(cell.frameWatch);
    QCOMPARE(nvr->replayStartText, std::string(seek));
    QCOMPARE(nvr->capture("/tmp/x.jpg"), 0);
    QCOMPARE(cell.captures, 1);
    nvr->setRenderer(nullptr);
    // Without a renderer the capture still reports 0; only the unchanged count shows that no
    // picture was asked for.
    QCOMPARE(nvr->capture("/tmp/x.jpg"), 0);
    QCOMPARE(cell.captures, 1);
}

void TestPlaybackDevice::closingAReplayTwice()
{
    PlayerDevicePtr nvr = addRecorder();
    CountingRenderer cell;
    nvr->setRenderer(&cell);
    // 0 is a valid handle and -1 means none, so a check for a non-zero handle would miss this
    // stream.
    nvr->streamHandle = 0; // as after an open
    nvr->replayOpen = true;
    // Put back by hand so that only closeReplay() can set it.
    cell.stopped = false;
    // The stop fails (no library): the layer lets go all the same.
    QCOMPARE(nvr->closeReplay(), -1);
    QVERIFY(cell.stopped);
    QVERIFY(!nvr->replayOpen);
    QCOMPARE(nvr->streamHandle.load(), -1);
    QCOMPARE(nvr->closeReplay(), 0); // nothing open
    // A device Global does not know is closed as nothing.
    PlayerDevicePtr stranger = PlayerDevice::create();
    stranger->id = "stranger";
    stranger->streamHandle = 0;
    // Handle 0 looks open, yet the result is 0 and not -1: the id is looked up in Global first,
    // and a failed lookup ends the close.
    QCOMPARE(stranger->closeReplay(), 0);
}

// Live handles and login ids come from separate counters: equal numbers
// name different streams. A stream's cell is the one it was opened for.
void TestPlaybackDevice::routesKeepHandlesAndLoginsApart()
{
    PlaybackRoutes routes;
    PlayerDevicePtr live = PlayerDevice::create();
    PlayerDevicePtr replay = PlayerDevice::create();
    // The index differs from both cells used below, so cell(3) staying empty shows that the routes
    // go by the argument.
    live->renderIndex = 3; // the field plays no part
    routes.openLive(5, 0, live);
    routes.openReplay(5, 1, replay);
    QCOMPARE(routes.liveDevice(5), live);
    QCOMPARE(routes.replayDevice(5), replay);
    QCOMPARE(routes.cell(0), live);
    QCOMPARE(routes.cell(1), replay);
    QVERIFY(!routes.cell(3));
    // The device is passed along with the number so that closing clears only what belongs to it.
    // The replay under the same number 5 stays.
    routes.closeLive(5, live.get());
    QVERIFY(!routes.hasLive(5));
    QCOMPARE(routes.replayDevice(5), replay);
    // A cell taken over by another device is not the old stream's to clear.
    routes.openLive(6, 1, live);
    // The replay's own entry goes, but cell 1 now holds another device and is left alone. Clearing
    // it by number would cut the new stream off from its cell.
    routes.closeReplay(5, replay.get());
    QVERIFY(!routes.hasReplay(5));
    QCOMPARE(routes.cell(1), live);
    routes.setLogin(5, replay);
    // Login 5 belongs to the replay device, so the call with the live one removes nothing. A late
    // clean-up thus cannot drop a newer owner.
    routes.eraseLogin(5, live.get());
    QCOMPARE(routes.login(5), replay);
}

void TestPlaybackDevice::foldersFromTheSettings_data()
{
    QTest::addColumn<QByteArray>("shots");
    QTest::addColumn<QByteArray>("records");
    QTest::addColumn<QString>("shotFolder");
    QTest::addColumn<QString>("recordFolder");
    const QString base = m_dir.filePath(QStringLiteral("local"));
    // Empty texts in the settings fall back to the default folder that initTestCase() wrote to the
    // ini file.
    QTest::newRow("defaults") << QByteArray() << QByteArray() << base + "/snapshot/" << base + "/record/";
    QTest::newRow("separator added") << QByteArray("A/shots") << QByteArray("A/recs/") << "A/shots/" << "A/recs/";
    // The settings hold raw UTF-8 bytes; the folder must come back as the same characters, not as
    // one character per byte.
    QTest::newRow("UTF-8") << QByteArray("B/\xe5\xbd\x95\xe5\x83\x8f") << QByteArray("B/r")
                           << QString::fromUtf8("B/\xe5\xbd\x95\xe5\x83\x8f/") << "B/r/";
}

void TestPlaybackDevice::foldersFromTheSettings()
{
    QFETCH(QByteArray, shots);
    QFETCH(QByteArray, records);
    QFETCH(QString, shotFolder);
    QFETCH(QString, recordFolder);
    SYSCNF_LOCAL_CONFIG_INFO info{};
    // Given folders are put below m_dir, so the test writes nowhere else. An empty text stays
    // empty, since a prefix would turn the default case into a given folder.
    auto prefixed = [this](const QByteArray& p) { return p.isEmpty() ? p : m_dir.path().toUtf8() + "/" + p; };
    std::strcpy(info.screenshotPath, prefixed(shots).constData());
    std::strcpy(info.recordBackupPath, prefixed(records).constData());
    // Each row gives both folders or neither, so testing one is enough. The defaults are full
    // paths already.
    if (!shots.isEmpty()) {
        shotFolder = m_dir.path() + "/" + shotFolder;
        recordFolder = m_dir.path() + "/" + recordFolder;
    }
    QVERIFY(m_global->setSettings(&info));
    QCOMPARE(m_global->snapshotFolder(), shotFolder);
    QCOMPARE(m_global->recordFolder(), recordFolder);
    QVERIFY(QDir(shotFolder).exists());
    QVERIFY(QDir(recordFolder).exists());
    // No folder was made below the working folder, which would happen if a path were used without
    // its base.
    QVERIFY(QDir::current().isEmpty());
    // Empty texts keep the folders.
    SYSCNF_LOCAL_CONFIG_INFO empty{};
    // The folders chosen before stay in force. This differs from the first row, where no folder
    // had been set yet and the default was taken.
    QVERIFY(m_global->setSettings(&empty));
    QCOMPARE(m_global->snapshotFolder(), shotFolder);
    QVERIFY(!m_global->setSettings(nullptr));
}

void TestPlaybackDevice::knownIdKeepsItsObject()
{
    PlayerDevicePtr known = addRecorder();
    known->name = "old";
    m_window.signalLog.clear();
    PlayerDevicePtr fresh = PlayerDevice::create();
    fresh->id = "NVR1";
    fresh->name = "new";
    fresh->kind = PlayerDevice::Recorder;
    copyField(fresh->block.address, "10.0.0.9");
    fresh->block.loginPort = 8000;
    m_global->addOrUpdateDevice(fresh, false);
    // The old object stays and takes over the new one's values, so pointers to it held elsewhere
    // remain good. Replacing the object would leave them with a device Global no longer knows.
    QCOMPARE(m_global->findDevice("NVR1"), known);
    QCOMPARE(m_window.signalLog, QStringList{"data(old,new)"});
    // The signal carries the known object and the incoming one, so a receiver can still compare
    // the two.
    QCOMPARE(m_window.updates[0].first, known);
    QCOMPARE(m_window.updates[0].second, fresh);
    QCOMPARE(m_window.namesAtUpdate[0], std::string("old")); // announced before the copy
    QCOMPARE(known->name, std::string("new"));
    QCOMPARE(QByteArray(known->block.address), QByteArray("10.0.0.9"));
    QCOMPARE(known->block.loginPort, 8000);

    PlayerDevicePtr another = PlayerDevice::create();
    another->id = "NVR2";
    m_global->addOrUpdateDevice(another, true);
    QCOMPARE(m_window.signalLog.last(), QStringLiteral("data(old,new)"));
    QCOMPARE(m_window.updates.last().first, another);
    // For an unknown id the same signal comes with a null second device, which is how a receiver
    // tells an added device from a changed one.
    QVERIFY(!m_window.updates.last().second);
}

void TestPlaybackDevice::findingDevices()
{
    PlayerDevicePtr nvr = addRecorder();
    status(40, 50, "3");
    QCOMPARE(m_global->findDevice("NVR1"), nvr);
    QCOMPARE(m_global->findDevice("NVR1_CH_02"), channel(1));
    // The count of 3 makes the ids up to NVR1_CH_03, so the fourth is not found.
    QVERIFY(!m_global->findDevice("NVR1_CH_04"));
    QVERIFY(!m_global->findDevice(nullptr));
    // The channels are not counted here: devices() holds the recorder alone, and channelDevices()
    // lists them.
    QCOMPARE(m_global->devices().size(), size_t(1));
    // Index 0 of two recorders: the channel whose id sorts first.
    PlayerDevicePtr other = addRecorder("ANVR", 41);
    status(41, 50, "1");
    QCOMPARE(m_global->findChannelByIndex(0)->id, std::string("ANVR_CH_01"));
    // ANVR has one channel, so only the first recorder has an index 2.
    QCOMPARE(m_global->findChannelByIndex(2), channel(2));
    QVERIFY(!m_global->findChannelByIndex(3));
}

void TestPlaybackDevice::removingTheRecorderRemovesItsChannels()
{
    PlayerDevicePtr nvr = addRecorder();
    status(40, 50, "4");
    QCOMPARE(m_global->channelDevices().size(), size_t(4));
    m_window.signalLog.clear();
    m_global->removeDevice(nvr);
    QVERIFY(m_global->channelDevices().empty());
    QVERIFY(m_global->devices().empty());
    // One release for the recorder and one for each of its four channels, the recorder's first.
    QCOMPARE(m_window.signalLog.filter("release").size(), 5);
    QCOMPARE(m_window.signalLog.first(), QStringLiteral("release(NVR1)"));
    // Null is accepted and ignored.
    m_global->removeDevice(nullptr);
}

void TestPlaybackDevice::stopAllClosesEverything()
{
    // init() creates the settings that stopAll() has to drop again; without it the later check for
    // their absence would hold from the start.
    QVERIFY(m_global->init());
    QVERIFY(m_global->settings());
    PlayerDevicePtr nvr = addRecorder();
    status(40, 50, "2");
    CountingRenderer cell;
    // The test's own pointer keeps the channel alive after Global has dropped it, so its renderer
    // can still be checked.
    PlayerDevicePtr ch = channel(0);
    ch->setRenderer(&cell);
    // Cleared after the renderer is set, so that only stopAll() can account for the stop.
    cell.stopped = false;
    m_global->stopAll();
    QVERIFY(cell.stopped);
    QVERIFY(!ch->renderer());
    QVERIFY(!m_global->settings());
    QVERIFY(m_global->task()->isStopped());
    QCOMPARE(m_global->devices().size(), size_t(1)); // the recorder stays, its channels went
    // The shared login is left to the live side.
    QCOMPARE(nvr->loginId.load(), 40);
}

void TestPlaybackDevice::channelCountMakesChannels()
{
    PlayerDevicePtr nvr = addRecorder();
    nvr->name = "Yard";
    copyField(nvr->block.connection1, "c1");
    nvr->block.mediaPort = 554;
    status(40, 50, "0");
    QVERIFY(m_global->channelDevices().empty());
    // A count of 0 makes no channel but is still announced.
    QCOMPARE(m_window.signalLog, QStringList{"data"});
    status(40, 50, "4");
    QCOMPARE(m_global->channelDevices().size(), size_t(4));
    std::vector<PlayerDevice*> first;
    for (int i = 0; i < 4; ++i) {
        PlayerDevicePtr ch = channel(i);
        QVERIFY(ch);
        QCOMPARE(ch->id, QString::asprintf("NVR1_CH_%02d", i + 1).toStdString());
        QCOMPARE(ch->parentDevice.data(), nvr.get());
        QCOMPARE(ch->channelIndex, i);
        // Name, address, ports and connection texts are copied from the recorder when the channel
        // is made. They have to be set on the recorder before the count arrives, as above.
        QCOMPARE(ch->name, std::string("Yard"));
        QCOMPARE(QByteArray(ch->block.connection1), QByteArray("c1"));
        QCOMPARE(QByteArray(ch->block.address), QByteArray("192.168.1.88"));
        QCOMPARE(ch->block.mediaPort, 554);
        QCOMPARE(ch->block.channelMark1 + ch->block.channelMark2 + ch->block.channelMark3, 3);
        // The bare pointers are only compared later, to see whether a second count makes new
        // objects.
        first.push_back(ch.get());
    }
    channel(1)->online = true;
    // The same count again must keep the objects and their online state. Rebuilding the channels
    // would cut off holders of the old objects and show channel 1 as offline.
    status(40, 50, "4");
    for (int i = 0; i < 4; ++i)
        QCOMPARE(channel(i).get(), first[size_t(i)]);
    QVERIFY(channel(1)->online);
    // Bounded, and a text that is no number makes none.
    PlayerDevicePtr big = addRecorder("BIG", 42);
    status(42, 50, "100000");
    // The count comes from the device as text, so it is capped at 128 before channels are made.
    QCOMPARE(big->channels().size(), size_t(128));
    PlayerDevicePtr odd = addRecorder("ODD", 43);
    status(43, 50, "four");
    QVERIFY(odd->channels().empty());
}

void TestPlaybackDevice::channelStatesMakeAndMarkChannels()
{
    addRecorder();
    status(40, 50, "4");
    m_window.signalLog.clear();
    // One character per channel, from index 0: "1" is online, "0" offline, and others leave the
    // state alone. Six characters with four channels known make two more, hence the "data" signal
    // before the status.
    status(40, 51, "1x0011");
    QCOMPARE(m_global->channelDevices().size(), size_t(6));
    QVERIFY(channel(0)->online);
    QVERIFY(!channel(1)->online); // "x" leaves it
    QVERIFY(!channel(2)->online);
    QVERIFY(channel(4)->online && channel(5)->online);
    QCOMPARE(m_window.signalLog, (QStringList{"data", "status(NVR1)"}));
    // A short text touches only the channels it covers, here the first two.
    status(40, 51, "0x");
    QVERIFY(!channel(0)->online);
    status(40, 51, QByteArray(200, '1').constData());
    // The 200 characters run into the same limit of 128 as the count does.
    QCOMPARE(m_global->channelDevices().size(), size_t(128));
}

void TestPlaybackDevice::lostLoginTakesTheChannelsOffline_data()
{
    QTest::addColumn<int>("code");
    QTest::newRow("connection failed") << 2;
    QTest::newRow("time-out") << 3;
    QTest::newRow("wrong password") << 5;
    QTest::newRow("login ended") << 57;
}

// The channels go offline with the recorder, and the tree hears of it even
// when the recorder itself was offline already (an attempt's 1 and 2); the
// states after the return bring them back.
void TestPlaybackDevice::lostLoginTakesTheChannelsOffline()
{
    QFETCH(int, code);
    PlayerDevicePtr nvr = addRecorder();
    // Needed for the row with code 5: a wrong password on a login not yet reported leaves the
    // recorder online, as loginStatusesOfTheRecorder_data() lists.
    nvr->loginReported = true;
    status(40, 4);
    status(40, 50, "3");
    status(40, 51, "101");
    QVERIFY(channel(0)->online && !channel(1)->online && channel(2)->online);
    // For the other codes this sets up a recorder already offline with channels still online. Code
    // 5 runs with the recorder online, so both ways into the change are covered.
    if (code != 5)
        nvr->online = false;
    m_window.signalLog.clear();
    status(40, code);
    QVERIFY(!nvr->online);
    for (int i = 0; i < 3; ++i)
        QVERIFY(!channel(i)->online);
    // One signal for the recorder stands for its channels too; they send none of their own.
    QCOMPARE(m_window.signalLog, QStringList{"status(NVR1)"});
    m_window.signalLog.clear();
    status(40, code); // nothing more to say
    // With recorder and channels already offline nothing changes, so repeated failures do not
    // flood the tree with signals.
    QCOMPARE(m_window.signalLog, QStringList{});
    // The channel states take effect by themselves, without a new login status before them.
    status(40, 51, "101");
    QVERIFY(channel(0)->online && !channel(1)->online && channel(2)->online);
}

void TestPlaybackDevice::loginStatusesOfTheRecorder_data()
{
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("reported");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("onlineAfter");
    QTest::addColumn<bool>("reportedAfter");
    QTest::addColumn<QStringList>("signalsSent");
    // Code 1 already sets the recorder online. The status signal goes out only when the online
    // state changes, so the next row, online before, sends none.
    QTest::newRow("connecting") << false << true << 1 << true << true << QStringList{"status(NVR1)"};
    QTest::newRow("connecting, online") << true << true << 1 << true << true << QStringList{};
    QTest::newRow("connection failed") << true << true << 2 << false << true << QStringList{"status(NVR1)"};
    QTest::newRow("time-out, offline") << false << true << 3 << false << true << QStringList{};
    // Code 4 sends a plain "status" each time, and the one with the id before it only when the
    // recorder was offline.
    QTest::newRow("login ok") << false << false << 4 << true << true << QStringList{"status(NVR1)", "status"};
    QTest::newRow("login ok, online") << true << true << 4 << true << true << QStringList{"status"};
    QTest::newRow("wrong password") << true << true << 5 << false << true << QStringList{"status(NVR1)"};
    // Code 5 counts only after a reported login; otherwise it changes nothing and sends nothing.
    QTest::newRow("wrong password, unreported") << true << false << 5 << true << false << QStringList{};
    // Code 31 clears the reported mark but leaves the online state. A code 5 after it would then
    // fall under the row above.
    QTest::newRow("refused") << true << true << 31 << true << false << QStringList{};
    QTest::newRow("login ended") << true << true << 57 << false << true << QStringList{"status(NVR1)"};
    QTest::newRow("other") << true << true << 60 << true << true << QStringList{};
}

void TestPlaybackDevice::loginStatusesOfTheRecorder()
{
    QFETCH(bool, online);
    QFETCH(bool, reported);
    QFETCH(int, code);
    QFETCH(bool, onlineAfter);
    QFETCH(bool, reportedAfter);
    QFETCH(QStringList, signalsSent);
    PlayerDevicePtr nvr = addRecorder();
    // Set directly on the object, which sends no signal, so the log below holds only what the
    // status caused.
    nvr->online = online;
    nvr->loginReported = reported;
    status(40, code, "x");
    QCOMPARE(nvr->online, onlineAfter);
    QCOMPARE(nvr->loginReported, reportedAfter);
    QCOMPARE(m_window.signalLog, signalsSent);
    const FakeWindow::Posted* p = m_window.last(QVexanetEvent::Status);
    QVERIFY(p);
    // The window gets the status in every row, with or without a signal. A result of 0 means that
    // the login number was found.
    QCOMPARE(p->fields.result, 0);
    QCOMPARE(p->fields.argument, code);
    QCOMPARE(p->fields.text, QByteArray("x"));
}

void TestPlaybackDevice::channelLoginStatusesChangeNothing()
{
    addRecorder();
    status(40, 50, "2");
    PlayerDevicePtr ch = channel(0);
    // A channel can hold a login too, and its messages arrive by the same path. Treated like a
    // recorder's, code 50 would give the channel channels of its own.
    m_impl->attachLogin(77, ch);
    m_window.signalLog.clear();
    status(77, 1);
    status(77, 50, "9");
    status(77, 51, "111111");
    QVERIFY(!ch->online);
    // Still the two from the recorder's count: neither the "9" nor the six states made more.
    QCOMPARE(m_global->channelDevices().size(), size_t(2));
    QVERIFY(m_window.signalLog.isEmpty());
    // The event itself is passed on once, with result 0, because login 77 is known.
    QCOMPARE(m_window.count(QVexanetEvent::Status, 51), 1);
    QCOMPARE(m_window.last(QVexanetEvent::Status)->fields.result, 0);
    // A login nobody has: -1, and the window still hears of it.
    status(99, 4);
    QCOMPARE(m_window.last(QVexanetEvent::Status)->fields.result, -1);
    QCOMPARE(m_window.last(QVexanetEvent::Status)->fields.loginId, 99);
}

void TestPlaybackDevice::repliesAreReadAndPassedOn()
{
    PlayerDevicePtr nvr = addRecorder();
    reply(40, 1020, 0, R"(<RESPONSE_PARAM SystemConfigString="GB28181_NVR,AlarmRecType_Set"/>)");
    // The text is read from the attribute of the RESPONSE_PARAM element. Another element name, or
    // no text, gives -1 and leaves the stored value as it was.
    QCOMPARE(nvr->capabilityString, std::string("GB28181_NVR,AlarmRecType_Set"));
    QCOMPARE(m_window.last(QVexanetEvent::Reply)->fields.result, 0);
    reply(40, 1020, 0, "<OTHER SystemConfigString=\"x\"/>");
    QCOMPARE(m_window.last(QVexanetEvent::Reply)->fields.result, -1);
    reply(40, 1020, 0, nullptr);
    QCOMPARE(m_window.last(QVexanetEvent::Reply)->fields.result, -1);
    QVERIFY(!m_window.last(QVexanetEvent::Reply)->hadText);
    QCOMPARE(nvr->capabilityString, std::string("GB28181_NVR,AlarmRecType_Set"));
    // Channels read the recorder's capabilities.
    status(40, 50, "1");
    // A channel returns the recorder's text instead of a copy, so a later reply to the recorder
    // would show here too.
    QCOMPARE(channel(0)->capabilities(), nvr->capabilityString);

    struct Case {
        int code;
        int result;
        int expected;
    };
    // Codes 1031 and 8224 report 0 although the text has no RESPONSE_PARAM. The others, among them
    // 4444, report -1 for it.
    for (const Case& c : {Case{1031, 0, 0}, Case{8224, 0, 0}, Case{3002, 0, -1}, Case{3003, 0, -1},
                          Case{3010, 0, -1}, Case{3803, 0, -1}, Case{4444, 0, -1}, Case{3016, 0, -1}}) {
        reply(40, c.code, c.result, "<x/>");
        const FakeWindow::Posted* p = m_window.last(QVexanetEvent::Reply);
        // The event carries the packed number as it was posted, so the result byte is masked off
        // before the code is compared.
        QCOMPARE(p->fields.argument & 0xFFFFFF, c.code);
        QCOMPARE(p->fields.result, c.expected);
    }
    QVERIFY(m_window.signalLog.contains("status(NVR1)")); // 3803
    // A replay ended without error is left alone: nothing is reopened.
    QCOMPARE(nvr->streamHandle.load(), -1);
    // No device has login 12345, so the reply fails with -1 but still reaches the window.
    reply(12345, 1020, 0, "<RESPONSE_PARAM/>");
    QCOMPARE(m_window.last(QVexanetEvent::Reply)->fields.result, -1);
}

void TestPlaybackDevice::dayRepliesFillTheChannelsList()
{
    addRecorder();
    status(40, 50, "2");
    PlayerDevicePtr ch = channel(1);
    ch->addRecord(record(1, 1)); // the last search's, replaced
    // ChannelId counts from 1, so "2" is channel(1). Each slice gives a start, an end and a type
    // letter: the two slices make two records, and the earlier record is gone.
    reply(40, 3017, 0, R"(<RESPONSE_PARAM ChannelId="2" Time="20240305" TimeSliceInfo="080000-090000-A,100000-110000-B"/>)");
    QCOMPARE(m_window.last(QVexanetEvent::Reply)->fields.result, 0);
    QCOMPARE(int(ch->records().size()), 2);
    // The colour comes from the type letter, here the B of the second slice.
    QCOMPARE(ch->records()[1]->colour, 0x00FF00u);
    QCOMPARE(ch->records()[1]->deviceId, ch->id);
    QVERIFY(channel(0)->records().empty());

    ch->filters.move = false;
    ch->searchRecordType = 0;
    // The day map has one character a minute: 60 + 60 + 1320 = 1440, a full day. With the move
    // filter off, one record of 60 minutes, 3600 * 1000 ms, is left, and the long run of C makes
    // none.
    reply(40, 3001, 0, (R"(<RESPONSE_PARAM ChannelId="2" Time="20240305" Stream=")" + std::string(60, 'A')
                        + std::string(60, 'B') + std::string(1320, 'C') + "\"/>").c_str());
    QCOMPARE(m_window.last(QVexanetEvent::Reply)->fields.result, 0);
    QCOMPARE(int(ch->records().size()), 1);
    QCOMPARE(ch->records()[0]->duration(), 3600 * 1000LL);

    // Unknown channel, short map, bad day: the list stays.
    reply(40, 3017, 0, R"(<RESPONSE_PARAM ChannelId="3" Time="20240305" TimeSliceInfo="080000-090000-A"/>)");
    QCOMPARE(m_window.last(QVexanetEvent::Reply)->fields.result, -1);
    // Three characters instead of 1440.
    reply(40, 3001, 0, R"(<RESPONSE_PARAM ChannelId="2" Time="20240305" Stream="AAA"/>)");
    QCOMPARE(m_window.last(QVexanetEvent::Reply)->fields.result, -1);
    // The map is complete here, but the day has seven digits instead of eight.
    reply(40, 3001, 0, (R"(<RESPONSE_PARAM ChannelId="2" Time="2024030" Stream=")" + std::string(1440, 'A') + "\"/>").c_str());
    QCOMPARE(m_window.last(QVexanetEvent::Reply)->fields.result, -1);
    // Still the one record of the last good reply: a reply that fails must not empty the list.
    QCOMPARE(int(ch->records().size()), 1);
}

void TestPlaybackDevice::fileListRepliesAppend()
{
    PlayerDevicePtr dev = PlayerDevice::create();
    dev->id = "direct";
    dev->kind = PlayerDevice::Direct;
    // The file entries name no day, so the day asked for is set on the device beforehand.
    dev->queryDayText = "20240305";
    m_global->addOrUpdateDevice(dev, false);
    m_impl->attachLogin(50, dev);
    const char* page = R"(<RESPONSE_PARAM FileCount="2"><f FilePath="/r/080000.mp4" FileDuration="60"/><f FilePath="nopath"/></RESPONSE_PARAM>)";
    reply(50, 1021, 0, page);
    reply(50, 1021, 0, page);
    // Each page adds one record, since the entry "nopath" is left out although FileCount says 2.
    // The second page is appended without a check for repeats, so the same file stands twice.
    QCOMPARE(int(dev->records().size()), 2);
    QCOMPARE(dev->records()[0]->filePath, std::string("/r/080000.mp4"));
    reply(50, 1021, 0, R"(<RESPONSE_PARAM FileCount="2"/>)");
    // A count without entries has a result of its own, -2, apart from the -1 for a text that
    // cannot be read.
    QCOMPARE(m_window.last(QVexanetEvent::Reply)->fields.result, -2);
    // A direct device's slices are its own.
    reply(50, 3017, 0, R"(<RESPONSE_PARAM ChannelId="7" Time="20240305" TimeSliceInfo="080000-090000-A"/>)");
    // The device has no channels, so ChannelId 7 is not looked up. Slices replace the list where
    // file pages append: two records become one.
    QCOMPARE(int(dev->records().size()), 1);
}

void TestPlaybackDevice::stoppedBridgeIsSilent()
{
    PlayerDevicePtr nvr = addRecorder();
    m_global->task()->postStatusEvent(40, 1, nullptr); // queued before the stop
    m_global->task()->stop();
    m_global->task()->postStatusEvent(40, 50, "3");
    m_global->postTaskCommand(3, "NVR1", 0, 0);
    deliver();
    QVERIFY(m_window.events.isEmpty());
    // Code 1 would have set the recorder online. The stop therefore holds for events already
    // queued, not only for those posted later.
    QVERIFY(!nvr->online);
    QVERIFY(nvr->channels().empty());
    // A direct call is turned away as well, so the stop does not rest on the queue alone.
    QCOMPARE(m_global->task()->parseTimeSlices(40, "<RESPONSE_PARAM/>"), -1);
    m_global->task()->start();
    status(40, 50, "3");
    QCOMPARE(nvr->channels().size(), size_t(3));
    // Only the status posted after start() arrives; what was dropped in between does not come
    // back.
    QCOMPARE(m_window.events.size(), 1);
}

void TestPlaybackDevice::eventsOwnWhatTheyCarry()
{
    // A task command outlives the id text it was posted with.
    {
        PlayerDevicePtr dev = PlayerDevice::create();
        dev->id = "shortlived";
        // The device and its id are gone at the end of this scope, before deliver() runs, so the
        // event needs a copy of the text.
        m_global->postTaskCommand(3, dev->id.c_str(), 0, 0);
    }
    // Status 23 carries a block of 168 bytes without a terminating zero.
    std::unique_ptr<char[]> block(new char[168]);
    std::memset(block.get(), 'A', 168);
    m_impl->statusCallback(40, 23, block.get(), nullptr);
    // The last two bytes are not valid UTF-8, so they come through unchanged only if the text is
    // carried as bytes.
    m_impl->statusCallback(40, 21, "answer\xff\xfe", nullptr);
    deliver();
    const FakeWindow::Posted* task = m_window.last(QVexanetEvent::TaskCommand);
    QVERIFY(task);
    QCOMPARE(task->fields.deviceId, QByteArray("shortlived"));
    // Events arrive in the order they were posted: the command is 0, the block 1 and the answer 2.
    // For the block only the code is passed on, without a text.
    QCOMPARE(m_window.events[1].fields.argument, 23);
    QVERIFY(!m_window.events[1].hadText);
    // Texts travel as the recorder's bytes.
    QCOMPARE(m_window.events[2].fields.text, QByteArray("answer\xff\xfe"));
    // The window must be served on its own thread, whichever thread a callback comes in on.
    QCOMPARE(m_window.offThread, 0);

    // Closing: nothing reaches the bridge until the next init.
    m_impl->uninit();
    m_impl->statusCallback(40, 1, nullptr, nullptr);
    m_impl->auxResponseCallback(40, 1020, "<x/>", nullptr);
    deliver();
    // Still the three from before: both callbacks after uninit() were dropped.
    QCOMPARE(m_window.events.size(), 3);
    m_impl->init();
    m_impl->statusCallback(40, 1, nullptr, nullptr);
    deliver();
    // A count of one shows that the callback made while closed was discarded and not held back
    // until init().
    QCOMPARE(m_window.count(QVexanetEvent::Status, 1), 1);
}

// Runs with a QCoreApplication, so the test needs no display; that object also provides the event
// queue deliver() relies on.
QTEST_GUILESS_MAIN(TestPlaybackDevice)
#include "tst_playbackdevice.moc"
