/*
 * Runs the device layer without a window, two counting sinks standing where tiles would be. Around
 * every test, init builds a manager and logs in to the recorder, and cleanup stops both sinks,
 * logs out and takes the manager down before its receiver. Calls return a code at once, while
 * statuses, replies and pictures arrive later, so the tests wait for them with the event loop
 * running. A stream is judged from two sides: the fields of its slot, and what the sink got, by
 * frame count, size and the brightness of the channel's patch.
 */
#include "CountingSink.h"
#include "EventCollector.h"
#include "tests/support/DebugLogPort.h"
#include "tests/support/RecordingFile.h"
#include "tests/support/SimProfileFile.h"

#include "common/AppSettings.h"
#include "common/DvrConfigWriter.h"
#include "device/AudioPlayer.h"
#include "device/DeviceManager.h"
#include "device/DeviceRecord.h"
#include "device/DeviceRegistry.h"
#include "device/DeviceRequests.h"
#include "device/LiveControl.h"
#include "device/PtzControl.h"

#include "vexanet_sim.h"

#include <QAudioDeviceInfo>
#include <QAudioOutput>
#include <QDir>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>

#include <memory>

namespace {

// An upper bound, not a delay: the waits end as soon as their condition holds, so its length is
// spent just when pictures fail to come.
constexpr int kPictureTimeoutMs = 10000;

// Y of the patch's centre in a picture as the decoder hands it over.
int patchLuma(const QByteArray& picture, int width, int stream)
{
    int x, y, w, h;
    vxsim_patch_rect(stream, &x, &y, &w, &h);
    // The picture has 16 bytes ahead of its Y plane, then one byte per pixel, row by row. A patch
    // at x 10, y 20 of 8 by 8 in a picture 100 wide gives 16 + 24 * 100 + 14 = 2430.
    const int at = 16 + (y + h / 2) * width + x + w / 2;
    // An empty or too short picture gives -1, outside the luma range, instead of a read past its
    // end. The uchar keeps values above 127 from turning negative where char is signed.
    return at < picture.size() ? uchar(picture[at]) : -1;
}

// The simulator hands out all three parts of the colour, but Y alone is compared, as the sink's
// patch is read from the Y plane.
int expectedLuma(int channel, int stream)
{
    int y, u, v;
    vxsim_patch_yuv(channel, stream, &y, &u, &v);
    return y;
}

// The sink's last picture is that channel's stream: its patch has the
// channel's colour.
bool showsChannel(const CountingSink& sink, int channel, int stream)
{
    // The width must match the picture the sink holds, or the offset lands elsewhere. After a
    // change of stream, wait for the sink's new width before asking.
    const int width = stream == 0 ? VXSIM_MAIN_WIDTH : VXSIM_SUB_WIDTH;
    // Lossy coding shifts the brightness a little: for an expected 120, readings of 114 to 126
    // pass and 127 does not.
    return qAbs(patchLuma(sink.last(), width, stream) - expectedLuma(channel, stream)) <= 6;
}

} // namespace

// The device layer against the simulated recorder: login, events, live
// streams, recording, snapshots, sound and commands.
class TestLiveStreams : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this once before the first test, and init and cleanup around each test, so no
    // test depends on the streams of the one before.
    void initTestCase();
    void init();
    void cleanup();

    void loginReportsThroughEvents();
    void layerCanBeMadeAgain();
    void repliesArriveAsEvents();
    void rendererReceivesPictures();
    void secondRendererSharesTheStream();
    void stopThatLeavesOthersKeepsTheStream();
    void lastStopEndsStreamAndPlayer();
    void startAndStopInQuickSuccession();
    void switchStreamMovesTheRenderer();
    void moveRenderLeavesNoGhost();
    void failedStartLeavesTheSlotClean();
    void recordingAndSnapshotsWriteFiles();
    void soundOfAChannelReachesTheOutput();
    void commandsReachTheRecorder();
    void debugLogCarriesNoSecrets();

private:
    // Looks the record up anew by the recorder's address and the channel number, so it needs both
    // m_manager and m_nvr. The result stays null when the lookup sets nothing.
    DeviceRecord* channel(int n)
    {
        DeviceRecord* rec = nullptr;
        m_manager->registry()->findDevice(DeviceRegistry::channelKey(m_nvr->address, n), &rec);
        return rec;
    }
    LiveControl* live() { return m_manager->liveControl(); }
    // Wants three new frames, so that one or two already on their way don't pass for a running
    // stream: from 10, it is true at 13.
    static bool grows(const CountingSink& sink)
    {
        const int before = sink.frames;
        return QTest::qWaitFor([&] { return sink.frames > before + 2; }, kPictureTimeoutMs);
    }
    // The opposite of grows, with a short settling time first: a sink at 40 that reaches 42 in the
    // first 100 ms must still be at 42 after another 300.
    static bool stands(const CountingSink& sink)
    {
        QTest::qWait(100); // what was on its way
        const int before = sink.frames;
        QTest::qWait(300);
        return sink.frames == before;
    }

    std::unique_ptr<SimProfileFile> m_profile;
    QByteArray m_password;
    // The sinks outlive every stream: they stand for the tiles.
    CountingSink m_sink1;
    CountingSink m_sink2;
    // Declared before the manager and so destroyed after it, as the manager holds a pointer to
    // this receiver.
    std::unique_ptr<EventCollector> m_receiver;
    std::unique_ptr<DeviceManager> m_manager;
    // Points to the record that addDevice hands back; the test class does not own it.
    DeviceRecord* m_nvr = nullptr;
};

void TestLiveStreams::initTestCase()
{
    // An account of our own, so that the log check can look for its password.
    m_password = "Zq9-secret-7731";
}

void TestLiveStreams::init()
{
    // The password goes into the JSON as it is, so it must hold no quote or backslash. Tests count
    // on the rest too: 16 channels, with sound on 1 and 3 but not on 2.
    m_profile = std::make_unique<SimProfileFile>(QByteArray(R"({"accounts": [{"user": "admin", "password": ")")
                                                 + m_password + R"("}], "channels": 16, "audio": [1, 3]})");
    QVERIFY(m_profile->ok());
    // Each test counts the pictures of its own streams.
    m_sink1.reset();
    m_sink2.reset();
    m_receiver = std::make_unique<EventCollector>();
    m_manager = std::make_unique<DeviceManager>(m_receiver.get());
    m_manager->init();
    // DeviceManager::instance() returns this manager from here on, until it is destroyed;
    // layerCanBeMadeAgain checks that it is null afterwards.
    DeviceManager::setInstance(m_manager.get());

    // A template for addDevice. The login and everything after it work on the record returned in
    // m_nvr, not on this one.
    DeviceRecord src;
    src.kind = 1;
    copyField(src.address, AppSettings::defaultRecorderIp().toLatin1().constData());
    copyField(src.deviceId, AppSettings::deviceId().toLatin1().constData());
    copyField(src.user, "admin");
    copyField(src.password, m_password.constData());
    QCOMPARE(m_manager->registry()->addDevice(&src, &m_nvr), 0);
    QCOMPARE(live()->login(m_nvr), 0);
    QVERIFY(m_nvr->loginHandle > 0);
    // A login result of 0 is not the end of it: the channel count comes later, as the data of
    // status 50. It has to be in the record before addChannels, which is given nothing but that
    // record.
    QTRY_VERIFY_WITH_TIMEOUT(m_receiver->hasStatus(50), 5000);
    for (const EventCollector::Status& s : m_receiver->statuses) {
        if (s.status == 50)
            m_nvr->channelCount = s.data.toInt();
    }
    QCOMPARE(m_nvr->channelCount, 16);
    QCOMPARE(m_manager->registry()->addChannels(m_nvr), 0);
}

void TestLiveStreams::cleanup()
{
    // m_manager is tested before channel() uses it, because a test may have taken the layer down.
    // Both sinks are stopped on both streams whatever the test started, so one that failed halfway
    // leaves none attached; stopping a sink that is not attached does no harm.
    for (int n = 1; n <= 16 && m_manager; ++n) {
        DeviceRecord* rec = channel(n);
        for (int stream = 0; stream < 2 && rec; ++stream) {
            live()->stopRealPlay(rec, &m_sink1, stream);
            live()->stopRealPlay(rec, &m_sink2, stream);
        }
    }
    if (m_manager && m_nvr)
        live()->logout(m_nvr);
    // The manager goes while its receiver still exists, so an event sent during the shutdown has
    // somewhere to go.
    m_manager.reset();
    m_nvr = nullptr;
    m_receiver.reset();
    m_profile.reset();
}

void TestLiveStreams::loginReportsThroughEvents()
{
    QTRY_VERIFY(m_receiver->hasStatus(51));
    QVERIFY(m_receiver->hasStatus(4));
    QCOMPARE(m_receiver->offThreadEvents, 0);
    // Each status so far must carry this login's handle and this receiver. The data of status 51
    // has length 16, the same as the profile's number of channels.
    for (const EventCollector::Status& s : m_receiver->statuses) {
        QCOMPARE(s.loginHandle, m_nvr->loginHandle.load());
        QCOMPARE(s.receiver, m_receiver.get());
        if (s.status == 51)
            QCOMPARE(s.data.size(), 16);
    }
    DeviceRecord* found = nullptr;
    QCOMPARE(m_manager->registry()->findByLoginHandle(m_nvr->loginHandle, &found), 0);
    QCOMPARE(found, m_nvr);
}

void TestLiveStreams::layerCanBeMadeAgain()
{
    // Gone with its libraries: nothing more reaches the receiver.
    QTRY_VERIFY(m_receiver->hasStatus(51));
    // Just the manager goes; the receiver stays alive so that a late event would still be counted.
    m_manager.reset();
    QVERIFY(!DeviceManager::instance());
    // One sum covers both lists: since they only grow here, an unchanged total means that neither
    // got anything.
    const int seen = m_receiver->statuses.size() + m_receiver->replies.size();
    QTest::qWait(200);
    QCOMPARE(m_receiver->statuses.size() + m_receiver->replies.size(), seen);

    for (int round = 0; round < 3; ++round) {
        EventCollector receiver;
        // Receiver first, manager second, so each round ends with the manager destroyed while
        // still logged in and its receiver still there. The next round then has to start from
        // nothing.
        DeviceManager manager(&receiver);
        manager.init();
        DeviceRecord* nvr = nullptr;
        DeviceRecord src;
        src.kind = 1;
        copyField(src.address, m_nvr->address);
        copyField(src.user, "admin");
        copyField(src.password, m_password.constData());
        QCOMPARE(manager.registry()->addDevice(&src, &nvr), 0);
        manager.liveControl()->login(nvr);
        QTRY_VERIFY_WITH_TIMEOUT(receiver.hasStatus(4), 5000);
    }
    m_nvr = nullptr;
}

void TestLiveStreams::repliesArriveAsEvents()
{
    // Both requests go out before either answer is awaited, so the answers are told apart by
    // command number and may come in either order. The 0 says that the request was accepted; the
    // recorder's own result is in the reply's type.
    QCOMPARE(DeviceRequests::getConfig(m_nvr->loginHandle, 2005), 0);
    QCOMPARE(DeviceRequests::request(m_nvr->loginHandle, 3803, ""), 0);
    QTRY_VERIFY(m_receiver->reply(2005) && m_receiver->reply(3803));
    QVERIFY(m_receiver->reply(2005)->text.contains("LANConfig"));
    QCOMPARE(replyResult(m_receiver->reply(2005)->type), 0);
    QCOMPARE(m_receiver->reply(3803)->loginHandle, m_nvr->loginHandle.load());
    QCOMPARE(m_receiver->offThreadEvents, 0);
}

void TestLiveStreams::rendererReceivesPictures()
{
    DeviceRecord* ch = channel(2);
    QCOMPARE(live()->startRealPlay(ch, &m_sink1, 0), 0);
    QTRY_VERIFY_WITH_TIMEOUT(m_sink1.frames > 3, kPictureTimeoutMs);
    QCOMPARE(m_sink1.width(), VXSIM_MAIN_WIDTH);
    QCOMPARE(m_sink1.height(), VXSIM_MAIN_HEIGHT);
    // The 16 leading bytes, then a full Y plane and U and V at a quarter of its size each. A 640
    // by 480 picture would come to 16 + 460800 = 460816 bytes.
    QCOMPARE(m_sink1.last().size(), 16 + VXSIM_MAIN_WIDTH * VXSIM_MAIN_HEIGHT * 3 / 2);
    QVERIFY(showsChannel(m_sink1, 2, 0));

    const StreamSlot& slot = ch->streamSlots[0];
    QVERIFY(slot.realHandle > 0);
    QVERIFY(slot.playerPort > 0);
    QVERIFY(slot.playerRunning);
    QVERIFY(slot.inUse);
    QVERIFY(!ch->hasAudio); // channel 2 has no sound
    // Starting channel 2 must leave the slots of its neighbour alone.
    QCOMPARE(channel(3)->streamSlots[0].realHandle.load(), 0);
}

void TestLiveStreams::secondRendererSharesTheStream()
{
    DeviceRecord* ch = channel(1);
    live()->startRealPlay(ch, &m_sink1, 0);
    QVERIFY(grows(m_sink1));
    const int handle = ch->streamSlots[0].realHandle;
    const int port = ch->streamSlots[0].playerPort;
    // The second start joins the open stream: handle and port stay the same and just the list of
    // renderers grows, from 1 to 2. Both sinks are then checked, as the first must not lose its
    // pictures to the second.
    QCOMPARE(live()->startRealPlay(ch, &m_sink2, 0), 0);
    QCOMPARE(ch->streamSlots[0].realHandle.load(), handle);
    QCOMPARE(ch->streamSlots[0].playerPort.load(), port);
    QCOMPARE(ch->streamSlots[0].renderers.size(), 2);
    QVERIFY(grows(m_sink2));
    QVERIFY(grows(m_sink1));
    QCOMPARE(live()->startRealPlay(ch, &m_sink2, 0), 0); // already there
    QCOMPARE(ch->streamSlots[0].renderers.size(), 2);
}

void TestLiveStreams::stopThatLeavesOthersKeepsTheStream()
{
    DeviceRecord* ch = channel(1);
    live()->startRealPlay(ch, &m_sink1, 0);
    live()->startRealPlay(ch, &m_sink2, 0);
    QVERIFY(grows(m_sink1) && grows(m_sink2));
    const int handle = ch->streamSlots[0].realHandle;

    // The two halves of a slot end at different times. The recorder's stream lasts while a
    // renderer is left, but the player closes on this stop, so m_sink1 stands still although it is
    // still listed.
    QCOMPARE(live()->stopRealPlay(ch, &m_sink2, 0), 0);
    QCOMPARE(ch->streamSlots[0].realHandle.load(), handle);
    QCOMPARE(ch->streamSlots[0].playerPort.load(), 0);
    QVERIFY(!ch->streamSlots[0].playerRunning);
    QVERIFY(stands(m_sink2));
    QVERIFY(stands(m_sink1)); // the player is closed for the whole slot

    // The next start takes a port and opens it from the saved header.
    QCOMPARE(live()->startRealPlay(ch, &m_sink2, 0), 0);
    QCOMPARE(ch->streamSlots[0].realHandle.load(), handle);
    QVERIFY(ch->streamSlots[0].playerPort > 0);
    QVERIFY(grows(m_sink2));
    // m_sink1 was not started again: it kept its place in the list, and the reopened player feeds
    // it too.
    QVERIFY(grows(m_sink1));
    QVERIFY(showsChannel(m_sink2, 1, 0));
}

void TestLiveStreams::lastStopEndsStreamAndPlayer()
{
    DeviceRecord* ch = channel(4);
    live()->startRealPlay(ch, &m_sink1, 1);
    QVERIFY(grows(m_sink1));
    // With no renderer left the handle is given up as well, unlike in the test before, where one
    // stayed.
    QCOMPARE(live()->stopRealPlay(ch, &m_sink1, 1), 0);
    const StreamSlot& slot = ch->streamSlots[1];
    QCOMPARE(slot.realHandle.load(), 0);
    QCOMPARE(slot.playerPort.load(), 0);
    QVERIFY(!slot.playerRunning);
    QVERIFY(!slot.inUse);
    QVERIFY(slot.renderers.isEmpty());
    QVERIFY(stands(m_sink1));
}

void TestLiveStreams::startAndStopInQuickSuccession()
{
    // Stops that race with the first data of a stream, for many ports.
    DeviceRecord* ch = channel(5);
    for (int i = 0; i < 40; ++i) {
        // Even rounds use stream 0, odd ones stream 1. Every third round waits i ms, so the stops
        // fall at 0, 3, 6 and on to 39 ms after the start; the other rounds stop at once.
        QCOMPARE(live()->startRealPlay(ch, &m_sink1, i % 2), 0);
        if (i % 3 == 0)
            QTest::qWait(i % 40); // now and then while the header arrives
        QCOMPARE(live()->stopRealPlay(ch, &m_sink1, i % 2), 0);
    }
    // No feeder may still be counted once the last stop is through. The plain start after it shows
    // that the slots survived the rush.
    QCOMPARE(ch->streamSlots[0].feeders.load() + ch->streamSlots[1].feeders.load(), 0);
    QCOMPARE(live()->startRealPlay(ch, &m_sink1, 0), 0);
    QVERIFY(grows(m_sink1));
    QVERIFY(showsChannel(m_sink1, 5, 0));
}

void TestLiveStreams::switchStreamMovesTheRenderer()
{
    DeviceRecord* ch = channel(6);
    live()->startRealPlay(ch, &m_sink1, 0);
    QVERIFY(grows(m_sink1));
    QCOMPARE(live()->switchStream(ch, &m_sink1, 1), 0);
    QCOMPARE(ch->streamSlots[0].realHandle.load(), 0);
    QCOMPARE(ch->streamSlots[0].playerPort.load(), 0);
    QVERIFY(!ch->streamSlots[0].inUse);
    QVERIFY(ch->streamSlots[0].renderers.isEmpty());
    QVERIFY(ch->streamSlots[1].realHandle > 0);
    // Until the first sub stream picture arrives the sink still holds one of the main stream, so
    // the width is awaited before height and patch are read.
    QTRY_COMPARE_WITH_TIMEOUT(m_sink1.width(), VXSIM_SUB_WIDTH, kPictureTimeoutMs);
    QCOMPARE(m_sink1.height(), VXSIM_SUB_HEIGHT);
    QVERIFY(showsChannel(m_sink1, 6, 1));

    // To the stream it already shows: the other slot is stopped, this one
    // goes on.
    const int handle = ch->streamSlots[1].realHandle;
    QCOMPARE(live()->switchStream(ch, &m_sink1, 1), 0);
    // The same handle shows that the stream was not closed and opened again.
    QCOMPARE(ch->streamSlots[1].realHandle.load(), handle);
    QVERIFY(grows(m_sink1));

    QCOMPARE(live()->switchStream(ch, &m_sink1, 0), 0);
    QCOMPARE(ch->streamSlots[1].realHandle.load(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_sink1.width(), VXSIM_MAIN_WIDTH, kPictureTimeoutMs);
}

void TestLiveStreams::moveRenderLeavesNoGhost()
{
    DeviceRecord* ch = channel(7);
    live()->startRealPlay(ch, &m_sink1, 0);
    QVERIFY(grows(m_sink1));
    QCOMPARE(live()->moveRender(ch, &m_sink1, &m_sink2, 0), 0);
    // m_sink2 is checked first: its pictures prove that the stream runs, so m_sink1 standing still
    // means that it was detached and not that everything stopped.
    QVERIFY(grows(m_sink2));
    QVERIFY(stands(m_sink1));
    // Moving onto a renderer already there keeps one entry.
    QCOMPARE(live()->moveRender(ch, &m_sink1, &m_sink2, 0), 0);
    QCOMPARE(ch->streamSlots[0].renderers.size(), 1);
    // One stop is enough to end the stream, which shows that the moves left no second entry to
    // hold it open.
    live()->stopRealPlay(ch, &m_sink2, 0);
    QCOMPARE(ch->streamSlots[0].realHandle.load(), 0);
}

void TestLiveStreams::failedStartLeavesTheSlotClean()
{
    DeviceRecord* ch = channel(8);
    const int handle = ch->loginHandle;
    ch->loginHandle = 99999; // never given out
    QCOMPARE(live()->startRealPlay(ch, &m_sink1, 0), -1);
    // Put back before the next start, which would otherwise fail in the same way.
    ch->loginHandle = handle;
    const StreamSlot& slot = ch->streamSlots[0];
    QCOMPARE(slot.realHandle.load(), 0);
    QCOMPARE(slot.playerPort.load(), 0);
    QVERIFY(!slot.inUse);
    QVERIFY(slot.renderers.isEmpty());

    // Another renderer takes the slot; a stop of the failed one leaves it be.
    QCOMPARE(live()->startRealPlay(ch, &m_sink2, 0), 0);
    QVERIFY(grows(m_sink2));
    const int realHandle = slot.realHandle;
    const int port = slot.playerPort;
    // Stopping a renderer that is not in the list returns 0 and changes nothing. A listed one
    // would have closed the player, as stopThatLeavesOthersKeepsTheStream shows, so the port must
    // be the same here.
    QCOMPARE(live()->stopRealPlay(ch, &m_sink1, 0), 0);
    QCOMPARE(slot.realHandle.load(), realHandle);
    QCOMPARE(slot.playerPort.load(), port);
    QVERIFY(slot.playerRunning);
    QVERIFY(slot.inUse);
    QVERIFY(grows(m_sink2));

    QCOMPARE(live()->startRealPlay(ch, &m_sink1, 0), 0);
    QVERIFY(grows(m_sink1));
}

void TestLiveStreams::recordingAndSnapshotsWriteFiles()
{
    DeviceRecord* ch = channel(1);
    live()->startRealPlay(ch, &m_sink1, 0);
    QVERIFY(grows(m_sink1));

    // The folder and its files are deleted when this object goes out of scope, so everything is
    // read inside this test.
    const QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("record"));
    QVERIFY(QDir().mkpath(folder));
    // Asked for ahead of the recording, because decoding can begin only at a key frame.
    QCOMPARE(live()->forceKeyFrame(ch), 0);
    QCOMPARE(live()->startRecord(ch, 0, QFile::encodeName(folder).constData()), 0);
    QVERIFY(ch->streamSlots[0].recording);
    QDir records(folder);
    // Stopped once pictures reached the file: a recording without any is none.
    QTRY_VERIFY_WITH_TIMEOUT(recordingHasPictures(folder), kPictureTimeoutMs);
    QCOMPARE(live()->stopRecord(ch, 0), 0);
    QVERIFY(!ch->streamSlots[0].recording);
    // The folder was made for this test, so its first file is the recording. It is listed after
    // stopRecord, when the size is final.
    const QFileInfo file = records.entryInfoList(QDir::Files).first();
    QVERIFY(file.size() > 0);

    struct Shot {
        int type;
        const char* name;
        QByteArray magic;
    };
    // The type number picks the format. JPEG files begin with FF D8 and BMP files with BM; raw YUV
    // has no signature, so its size is what counts.
    const Shot shots[] = {{0, "shot.jpg", QByteArray("\xff\xd8", 2)},
                          {1, "shot.bmp", QByteArray("BM")},
                          {2, "shot.yuv", QByteArray()}};
    for (const Shot& shot : shots) {
        const QString path = dir.filePath(QLatin1String(shot.name));
        QCOMPARE(live()->capturePicture(ch, 0, shot.type, QFile::encodeName(path).constData()), 0);
        QFile written(path);
        QVERIFY2(written.open(QIODevice::ReadOnly), shot.name);
        const QByteArray bytes = written.readAll();
        // Rules out a file that holds little more than a header.
        QVERIFY(bytes.size() > 1000);
        QVERIFY2(bytes.startsWith(shot.magic), shot.name);
    }
}

void TestLiveStreams::soundOfAChannelReachesTheOutput()
{
    if (QAudioDeviceInfo::defaultOutputDevice().isNull())
        QSKIP("no audio output: start pulseaudio -D --exit-idle-time=-1");
    DeviceRecord* ch = channel(3);
    // Set before the start, so that sound is already wanted when the first data comes in.
    ch->streamSlots[0].soundOn = 1;
    live()->startRealPlay(ch, &m_sink1, 0);
    // The sample rate is known once audio has been found in the stream, so setAudioFormat has to
    // wait for this.
    QTRY_VERIFY_WITH_TIMEOUT(ch->hasAudio, kPictureTimeoutMs);
    QCOMPARE(ch->audioSampleRate.load(), VXSIM_AUDIO_RATE);
    QCOMPARE(live()->setAudioFormat(ch), 0);
    AudioPlayer* player = live()->audioPlayer();
    QCOMPARE(player->format().sampleRate(), VXSIM_AUDIO_RATE);
    live()->startSound();
    QTRY_VERIFY(player->output());
    // Two separate steps: received bytes show that sound reaches the player, and more than 100000
    // processed microseconds show that the output has played a tenth of a second of it.
    QTRY_VERIFY_WITH_TIMEOUT(player->receivedBytes() > 3200, kPictureTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(player->output()->processedUSecs() > 100000, kPictureTimeoutMs);
    QCOMPARE(player->output()->error(), QAudio::NoError);
    live()->stopSound();
    QVERIFY(!player->output());
    ch->streamSlots[0].soundOn = 0;
}

void TestLiveStreams::commandsReachTheRecorder()
{
    DeviceRecord* ch = channel(1);
    QCOMPARE(m_manager->ptzControl()->ptzControlEx(ch, "<xml>\n<cmd>GetLocateCfg</cmd>\n</xml>"), 0);
    const char* body = "<REQUEST_PARAM\r\nChannelNo=\"0\"\r\n/>";
    QCOMPARE(DvrConfigWriter::instance()->setVXLocDVRConfig(m_nvr->loginHandle, 2515, body), 0);
    // The 0 above covers the sending; this reply shows that the recorder took the configuration.
    QTRY_VERIFY(m_receiver->reply(2515));
    QCOMPARE(replyResult(m_receiver->reply(2515)->type), 0);
    // Only a negative handle stays here; the recorder itself refuses 0.
    QCOMPARE(DvrConfigWriter::instance()->setVXLocDVRConfig(-1, 2515, body), -1);
    // The code for handle 0 is the recorder's own choice, so any value but 0 will do, while -1
    // above is exact.
    QVERIFY(DvrConfigWriter::instance()->setVXLocDVRConfig(0, 2515, body) != 0);
}

void TestLiveStreams::debugLogCarriesNoSecrets()
{
    QUdpSocket log;
    QByteArray error;
    // Bound before the new login, so that its lines are caught as well. They queue in the socket
    // until the loop below reads them.
    const int port = DebugLogPort::bind(&error);
    QVERIFY2(port >= 0, error.constData());
    // The QUdpSocket takes over the bound descriptor and closes it at the end of the test.
    QVERIFY(log.setSocketDescriptor(port, QAbstractSocket::BoundState));

    // A fresh login, a stream, and a reply that carries camera passwords.
    m_manager.reset();
    // Replaced once the old manager is gone, in the same order as in init.
    m_receiver = std::make_unique<EventCollector>();
    m_manager = std::make_unique<DeviceManager>(m_receiver.get());
    m_manager->init();
    DeviceRecord src;
    src.kind = 1;
    copyField(src.address, m_nvr->address);
    copyField(src.user, "admin");
    copyField(src.password, m_password.constData());
    // m_nvr now means the new manager's record, the one that channel() and the logout in cleanup
    // use.
    m_manager->registry()->addDevice(&src, &m_nvr);
    live()->login(m_nvr);
    QTRY_VERIFY_WITH_TIMEOUT(m_receiver->hasStatus(50), 5000);
    m_nvr->channelCount = 16;
    m_manager->registry()->addChannels(m_nvr);
    live()->startRealPlay(channel(1), &m_sink1, 0);
    DeviceRequests::request(m_nvr->loginHandle, 3803, "");
    QTRY_VERIFY(m_receiver->reply(3803));
    const QByteArray replyBody = m_receiver->reply(3803)->text;
    QVERIFY(grows(m_sink1));

    QList<QByteArray> lines;
    while (log.hasPendingDatagrams()) {
        // Sized to the waiting datagram so that nothing is cut off, and left uninitialized because
        // the read fills it. Each datagram counts as one line.
        QByteArray datagram(int(log.pendingDatagramSize()), Qt::Uninitialized);
        log.readDatagram(datagram.data(), datagram.size());
        lines.append(datagram);
    }
    QVERIFY(!lines.isEmpty());
    // The stream's start names the user, as the login did.
    bool sawStreamStart = false;
    for (const QByteArray& line : lines) {
        QVERIFY2(!line.contains(m_password), line.constData());
        // The first 40 bytes stand for the whole reply, so a log line that quotes just its
        // beginning is caught too. A reply shorter than 40 bytes skips this check.
        QVERIFY2(replyBody.size() < 40 || !line.contains(replyBody.left(40)), line.constData());
        sawStreamStart = sawStreamStart || line.contains("VX_RealPlayEx login=");
    }
    // Without this the test could pass on a log in which the stream's start, one of the lines it
    // is about, had not turned up.
    QVERIFY(sawStreamStart);
}

// Runs on a QCoreApplication: there is an event loop for the waits, but no display is needed.
QTEST_GUILESS_MAIN(TestLiveStreams)
#include "tst_livestreams.moc"
