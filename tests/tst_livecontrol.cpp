/*
 * Calls the callbacks and methods of LiveControl directly, with device records filled in by hand
 * and made-up handles and ports. init() puts in a clock that stands still until a test moves it,
 * and a key-frame function that only notes its calls; cleanup() takes both out again. Frames from
 * frameWithTrailer() go in as stream data and small pictures go in as decoder output. The results
 * are read from return codes, the stream slots of the record, the noted calls and the counting
 * sinks. One test runs both callbacks on threads of their own while the stream is stopped.
 */
#include "CountingSink.h"

#include "device/DeviceRecord.h"
#include "device/LiveControl.h"

#include "strevo.h"
#include "vexanet.h"

#include <QtTest>

#include <atomic>
#include <cstring>
#include <thread>

namespace {

// Time in milliseconds for LiveControl, moved by the tests alone, so gaps of many seconds cost no
// waiting.
std::atomic<uint64_t> g_now{0};
uint64_t fakeClock() { return g_now.load(); }

struct KeyFrameCall {
    int loginHandle;
    int stream;
    int channelIndex;
};
// Global because the hook is a plain function pointer and can carry no object. It has no lock, so
// requests may come from the test thread only.
QList<KeyFrameCall> g_keyFrames;
int countKeyFrame(int loginHandle, int stream, int channelIndex)
{
    g_keyFrames.append({loginHandle, stream, channelIndex});
    return 0;
}

// A video frame of len bytes ending in the trailer.
QByteArray frameWithTrailer(uint32_t a, uint32_t b, int len = 64, uint32_t marker = VX_TRAILER_MARKER)
{
    QByteArray frame(len, '\x01');
    if (len >= 16) {
        // The trailer is the last 16 bytes: marker, zero, a, b, each four bytes in the machine's
        // own order. In a frame of 64 bytes it starts at byte 48. A frame shorter than 16 gets
        // none.
        const uint32_t words[4] = {marker, 0, a, b};
        std::memcpy(frame.data() + len - 16, words, 16);
    }
    return frame;
}

void channelRecord(DeviceRecord& dev, uint32_t kind = 1)
{
    // The numbers come back in the checks: keyFrameWatch() expects login handle 9 and, for channel
    // number 3, the zero-based index 2.
    dev.kind = kind;
    copyField(dev.address, "192.168.1.10");
    dev.channelNumber = 3;
    dev.loginHandle = 9;
}

} // namespace

// What the stream control does on its own, without either library at work.
class TestLiveControl : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void keyFrameWatch_data();
    void keyFrameWatch();
    void keyFrameWatchIgnoresOtherFrames_data();
    void keyFrameWatchIgnoresOtherFrames();
    void dataIsDroppedWithoutSlotOrRenderer();
    void headerIsCopiedBounded();
    void picturesGoToTheRenderersOfThePort();
    void noPictureAfterStopReturned();
    void nullArguments();
};

void TestLiveControl::init()
{
    g_now = 1000;
    // The list outlives each test and each data row, so calls noted earlier would be counted
    // again.
    g_keyFrames.clear();
    LiveControl::setClock(&fakeClock);
    LiveControl::setKeyFrameRequest(&countKeyFrame);
}

void TestLiveControl::cleanup()
{
    LiveControl::setClock(nullptr);
    LiveControl::setKeyFrameRequest(nullptr);
}

void TestLiveControl::keyFrameWatch_data()
{
    QTest::addColumn<uint>("kind");
    QTest::addColumn<qulonglong>("start");
    QTest::addColumn<int>("stepMs");
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("requests");
    // The first frame only starts the watch, and each later one asks if more than 5000 ms have
    // passed. Two frames at 1000 and 7000 therefore make one request.
    QTest::newRow("6 s apart") << 1u << 1000ull << 6000 << 2 << 1;
    QTest::newRow("just 5 s apart") << 1u << 1000ull << 5000 << 2 << 0;
    QTest::newRow("5001 ms apart") << 1u << 1000ull << 5001 << 2 << 1;
    // The 250 frames span almost 10 s, yet no two neighbours are more than 40 ms apart. The limit
    // thus applies to the time since the previous such frame, not since the first.
    QTest::newRow("every 40 ms for 10 s") << 1u << 1000ull << 40 << 250 << 0;
    QTest::newRow("three 6 s gaps") << 1u << 1000ull << 6000 << 4 << 3;
    QTest::newRow("kind 3 never asks") << 3u << 1000ull << 6000 << 2 << 0;
    // 49.7 days after start a 32-bit millisecond tick wraps around.
    QTest::newRow("across 2^32 ms") << 1u << 0xFFFFF000ull << 6000 << 2 << 1;
}

void TestLiveControl::keyFrameWatch()
{
    QFETCH(uint, kind);
    QFETCH(qulonglong, start);
    QFETCH(int, stepMs);
    QFETCH(int, frames);
    QFETCH(int, requests);
    DeviceRecord dev;
    channelRecord(dev, kind);
    g_now = start;
    for (int i = 0; i < frames; ++i) {
        // Each frame tells of a new gap: B differs from the last sequence.
        const QByteArray frame = frameWithTrailer(100 + i, 200 + i);
        QCOMPARE(LiveControl::checkFrameTrailer(reinterpret_cast<const uchar*>(frame.constData()),
                                                frame.size(), VX_FRAME_P, &dev),
                 0);
        // Moved after the call, so the first frame is seen at exactly the start time.
        g_now += uint64_t(stepMs);
    }
    QCOMPARE(g_keyFrames.size(), requests);
    if (requests > 0) {
        QCOMPARE(g_keyFrames[0].loginHandle, 9);
        QCOMPARE(g_keyFrames[0].stream, 1); // no main-stream player: the sub stream
        QCOMPARE(g_keyFrames[0].channelIndex, 2);
    }
}

void TestLiveControl::keyFrameWatchIgnoresOtherFrames_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<bool>("watchStarts");
    // The whole frame is the trailer, with no picture data before it, and is ignored although the
    // two sequences differ.
    QTest::newRow("16 bytes") << frameWithTrailer(1, 2, 16) << false;
    QTest::newRow("no marker") << frameWithTrailer(1, 2, 64, 0x12345678) << false;
    QTest::newRow("sequences agree") << frameWithTrailer(5, 5) << false;
    QTest::newRow("gap") << frameWithTrailer(5, 6) << true;
}

void TestLiveControl::keyFrameWatchIgnoresOtherFrames()
{
    QFETCH(QByteArray, frame);
    QFETCH(bool, watchStarts);
    DeviceRecord dev;
    channelRecord(dev);
    // Three frames 6 s apart: if the watch starts, the first starts it and the other two each ask,
    // which makes the 2 expected below.
    for (int i = 0; i < 3; ++i) {
        LiveControl::checkFrameTrailer(reinterpret_cast<const uchar*>(frame.constData()),
                                       frame.size(), VX_FRAME_P, &dev);
        g_now += 6000;
    }
    QCOMPARE(dev.gapClockStarted.load() != 0, watchStarts);
    QCOMPARE(g_keyFrames.size(), watchStarts ? 2 : 0);
}

void TestLiveControl::dataIsDroppedWithoutSlotOrRenderer()
{
    DeviceRecord dev;
    channelRecord(dev);
    // Slot 1 has a stream handle but no renderer, which is what the last of the four calls below
    // runs into.
    dev.streamSlots[1].realHandle = 5;
    const QByteArray header(VX_STREAM_HEADER_SIZE, '\x07');
    const auto* bytes = reinterpret_cast<const uchar*>(header.constData());
    RealFrameInfo info{};
    info.user = &dev;

    // The codes tell the cases apart: -1 without info or user, -2 for a handle that no slot holds,
    // -3 for a slot without renderer.
    QCOMPARE(LiveControl::onRealData(5, VX_DATA_HEADER, bytes, header.size(), nullptr), -1);
    RealFrameInfo noUser{};
    QCOMPARE(LiveControl::onRealData(5, VX_DATA_HEADER, bytes, header.size(), &noUser), -1);
    QCOMPARE(LiveControl::onRealData(6, VX_DATA_HEADER, bytes, header.size(), &info), -2);
    QCOMPARE(LiveControl::onRealData(5, VX_DATA_HEADER, bytes, header.size(), &info), -3);
    // The header is full of 7s, so a zero here shows that none of it was copied.
    QCOMPARE(dev.streamSlots[1].header.bytes[100], 0);
    QVERIFY(!dev.streamSlots[1].headerValid);
    QVERIFY(!dev.streamSlots[1].playerRunning);
}

void TestLiveControl::headerIsCopiedBounded()
{
    DeviceRecord dev;
    channelRecord(dev);
    CountingSink sink;
    StreamSlot& slot = dev.streamSlots[0];
    slot.realHandle = 5;
    slot.renderers.append(&sink);
    // A pattern found in neither header below, so any byte written to the slot shows up.
    std::memset(slot.header.bytes, 0x33, sizeof(slot.header.bytes));
    RealFrameInfo info{};
    info.user = &dev;

    // A short header is no header: refused, nothing of it kept.
    const QByteArray part(600, '\x07');
    // The return value is 0 even though the header is refused, so only the slot tells what
    // happened.
    QCOMPARE(LiveControl::onRealData(5, VX_DATA_HEADER, reinterpret_cast<const uchar*>(part.constData()),
                                     part.size(), &info),
             0);
    QCOMPARE(slot.header.bytes[0], 0x33);
    QCOMPARE(slot.header.bytes[StreamHeader::kSize - 1], 0x33);
    QVERIFY(!slot.headerValid);
    QVERIFY(!slot.playerRunning);

    // A longer one: its first 1360 bytes. No port yet, so no player is
    // opened and no data is fed.
    const QByteArray longer(5000, '\x08');
    LiveControl::onRealData(5, VX_DATA_HEADER, reinterpret_cast<const uchar*>(longer.constData()),
                            longer.size(), &info);
    // The last byte that belongs to the header, so the copy reached its full length. The 3640
    // bytes beyond it are left out.
    QCOMPARE(slot.header.bytes[StreamHeader::kSize - 1], 8);
    QVERIFY(slot.headerValid);
    const QByteArray frame = frameWithTrailer(1, 1);
    QCOMPARE(LiveControl::onRealData(5, VX_DATA_VIDEO, reinterpret_cast<const uchar*>(frame.constData()),
                                     frame.size(), &info),
             0);
    QVERIFY(!slot.playerRunning);
}

void TestLiveControl::picturesGoToTheRenderersOfThePort()
{
    DeviceRecord dev;
    channelRecord(dev);
    CountingSink main1;
    CountingSink main2;
    CountingSink sub;
    // The port decides who gets a picture: 7 leads to both renderers of slot 0, and 8 to the one
    // of slot 1.
    dev.streamSlots[0].playerPort = 7;
    dev.streamSlots[0].renderers = {&main1, &main2};
    dev.streamSlots[1].playerPort = 8;
    dev.streamSlots[1].renderers = {&sub};

    // A 4 x 4 picture with 12 bits per pixel takes 24 bytes. With the 16 extra ones that makes 40,
    // the size the thread test uses too.
    const QByteArray picture(16 + 4 * 4 * 3 / 2, '\x40');
    DecodeFrameInfo info{};
    info.width = 4;
    info.height = 4;
    info.nIsVideo = 1;
    LiveControl::onDecodedFrame(7, reinterpret_cast<const uchar*>(picture.constData()),
                                picture.size(), &info, &dev);
    QCOMPARE(main1.frames.load(), 1);
    QCOMPARE(main2.frames.load(), 1);
    QCOMPARE(sub.frames.load(), 0);
    QCOMPARE(main1.last(), picture);
    QCOMPARE(main1.width(), 4);

    // No slot has port 9, so the picture reaches nobody.
    LiveControl::onDecodedFrame(9, reinterpret_cast<const uchar*>(picture.constData()),
                                picture.size(), &info, &dev);
    info.nIsVideo = 0; // sound goes to the live output, never to a renderer
    LiveControl::onDecodedFrame(8, reinterpret_cast<const uchar*>(picture.constData()),
                                picture.size(), &info, &dev);
    QCOMPARE(main1.frames.load() + sub.frames.load(), 1);
    // The ports were made up, so they go back to 0, the value of a stopped slot, before the record
    // is destroyed.
    dev.streamSlots[0].playerPort = 0;
    dev.streamSlots[1].playerPort = 0;
}

void TestLiveControl::noPictureAfterStopReturned()
{
    LiveControl live;
    DeviceRecord dev;
    channelRecord(dev);
    CountingSink sink;
    dev.streamSlots[0].playerPort = 7;
    dev.streamSlots[0].realHandle = 5;
    dev.streamSlots[0].renderers = {&sink};

    // Both threads run until this turns false, which happens only after the stop has been judged.
    std::atomic<bool> run{true};
    std::thread decoder([&] {
        const QByteArray picture(40, '\x40');
        DecodeFrameInfo info{};
        info.width = 4;
        info.height = 4;
        info.nIsVideo = 1;
        while (run) {
            LiveControl::onDecodedFrame(7, reinterpret_cast<const uchar*>(picture.constData()),
                                        picture.size(), &info, &dev);
        }
    });
    std::thread delivery([&] {
        // The sequences agree, the case for which keyFrameWatchIgnoresOtherFrames() expects no
        // request, so the unlocked list of calls stays out of this thread's way.
        const QByteArray frame = frameWithTrailer(1, 1);
        RealFrameInfo info{};
        info.user = &dev;
        while (run) {
            LiveControl::onRealData(5, VX_DATA_VIDEO, reinterpret_cast<const uchar*>(frame.constData()),
                                    frame.size(), &info);
        }
    });
    // Waits until pictures really flow, so the stop below meets callbacks in full run.
    QTRY_VERIFY(sink.frames > 100);
    QCOMPARE(live.stopRealPlay(&dev, &sink, 0), 0);
    // Taken after the stop has returned. The decoder goes on calling for another 50 ms, so a
    // picture let through late would raise the count. Ending the threads first would make the test
    // pass without proving anything.
    const int seen = sink.frames;
    QTest::qWait(50);
    run = false;
    decoder.join();
    delivery.join();
    QCOMPARE(sink.frames.load(), seen);
    QCOMPARE(dev.streamSlots[0].playerPort.load(), 0);
    QCOMPARE(dev.streamSlots[0].realHandle.load(), 0);
    QCOMPARE(dev.streamSlots[0].feeders.load(), 0);
    QVERIFY(!dev.streamSlots[0].inUse);
}

void TestLiveControl::nullArguments()
{
    LiveControl live;
    DeviceRecord dev;
    CountingSink sink;
    QCOMPARE(live.login(nullptr), -1);
    QCOMPARE(live.logout(nullptr), -1);
    // Logging out a record that was never logged in is no error, unlike a null record.
    QCOMPARE(live.logout(&dev), 0);
    QCOMPARE(live.startRealPlay(nullptr, &sink, 0), -1);
    QCOMPARE(live.startRealPlay(&dev, nullptr, 0), -1);
    // Streams are 0 and 1, so 2 is the first one out of range.
    QCOMPARE(live.startRealPlay(&dev, &sink, 2), -1);
    QCOMPARE(live.stopRealPlay(nullptr, &sink, 0), -1);
    QCOMPARE(live.switchStream(&dev, nullptr, 1), -1);
    QCOMPARE(live.moveRender(&dev, &sink, nullptr, 0), -1);
    QCOMPARE(live.startRecord(&dev, 0, nullptr), -1);
    // The path is not null but 1024 characters long, and is refused for its length.
    QCOMPARE(live.startRecord(&dev, 0, QByteArray(1024, 'a').constData()), -1);
    QCOMPARE(live.stopRecord(nullptr, 0), -1);
    QCOMPARE(live.capturePicture(nullptr, 0, 0, "/tmp/x.jpg"), -1);
    QCOMPARE(live.capturePicture(&dev, 0, 0, nullptr), -1);
    QCOMPARE(live.capturePicture(&dev, 0, 3, "/tmp/x.jpg"), -1);
    QCOMPARE(live.forceKeyFrame(nullptr), -1);
    QCOMPARE(live.setAudioFormat(nullptr), -1);
    QCOMPARE(LiveControl::checkFrameTrailer(nullptr, 0, 0, nullptr), -1);
}

QTEST_GUILESS_MAIN(TestLiveControl)
#include "tst_livecontrol.moc"
