// The decoding library through its SV_* calls alone: streams encoded here,
// pictures and sound read back as the decode callback delivers them.
#include "StreamFixture.h"
#include "DeliveredPicture.h"
#include "strevo.h"
#include "tests/support/TmpfsMount.h"
#include "vexanet.h"

extern "C" {
#include <libavutil/log.h>
}

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

// Upper limit for a single wait. A wait ends as soon as its condition holds, so this time is spent
// only when a test is about to fail.
constexpr int kWaitMs = 20000;

// Shared between the test thread and whichever thread runs onDecoded. It has to outlive the port
// it is attached to: tests close the port first, then read the fields without the lock.
struct Collector {
    std::mutex mutex; // guards everything but the atomics
    std::condition_variable changed;
    int pictures = 0;
    // Copied from the latest picture, so after a run it describes the last one delivered.
    DecodeFrameInfo info{};
    // The latest buffer as delivered, with the SV_PICTURE_PREFIX bytes still in front of the
    // planes.
    std::vector<uint8_t> last;
    // Set before the port opens, so that the first picture is kept as well.
    bool keepAll = false;
    // Not owned, and null unless a test asks for it. The addresses are only counted, never read
    // through.
    std::set<const unsigned char*>* buffers = nullptr; // where pictures arrived
    std::vector<std::vector<uint8_t>> all;
    std::vector<int64_t> arrivalMs;
    // Grows by each sound delivery, so it holds the whole run in order, however the library splits
    // it.
    std::vector<uint8_t> pcm;
    DecodeFrameInfo soundInfo{};
    int sounds = 0;
    bool hold = false;    // the callback waits while set
    bool holding = false; // a callback is waiting
    // Atomic because onDecoded reads it before it takes the mutex.
    std::atomic<bool> closed{false};
    std::atomic<int> lateCalls{0};

    // The predicate runs with the mutex held, so it may read the fields freely but must not lock
    // again. The mutex is released while waiting, which lets onDecoded store its data. Returns
    // false if the time runs out with the predicate still false.
    template <typename Pred>
    bool waitFor(Pred pred)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::milliseconds(kWaitMs), pred);
    }
    // Compares with >= because more pictures may arrive between the wake-up and the check.
    bool waitPictures(int n)
    {
        return waitFor([&] { return pictures >= n; });
    }
    // The flag changes under the mutex. Otherwise the callback could test it, miss the
    // notification and then sleep on.
    void release()
    {
        std::lock_guard<std::mutex> lock(mutex);
        hold = false;
        changed.notify_all();
    }
};

// Steady clock, so a change of the system time cannot disturb the intervals measured between
// pictures.
int64_t nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Copies what it is given, since tests look at the data after the call has returned. Pictures
// replace the previous one in last, while sound is appended to pcm. The user pointer is the
// Collector passed to openPort.
void onDecoded(int, const unsigned char* data, int len, DecodeFrameInfo* info, void* user)
{
    auto* c = static_cast<Collector*>(user);
    // Checked before locking, so a late call is counted on entry, even if it then has to wait for
    // the mutex.
    if (c->closed.load())
        c->lateCalls.fetch_add(1);
    std::unique_lock<std::mutex> lock(c->mutex);
    if (info->nIsVideo) {
        c->info = *info;
        c->last.assign(data, data + len);
        if (c->keepAll)
            c->all.push_back(c->last);
        if (c->buffers)
            c->buffers->insert(data);
        c->arrivalMs.push_back(nowMs());
        ++c->pictures;
    } else {
        c->soundInfo = *info;
        c->pcm.insert(c->pcm.end(), data, data + len);
        ++c->sounds;
    }
    c->changed.notify_all();
    // Keeps the calling thread inside the callback. The wait gives up the mutex, so the test can
    // see holding and later call release().
    if (c->hold) {
        c->holding = true;
        c->changed.notify_all();
        c->changed.wait(lock, [c] { return !c->hold; });
        c->holding = false;
    }
}

std::atomic<int> g_logLines{0};
void onLog(int, const char*)
{
    g_logLines.fetch_add(1);
}

// Opens the parts that the header marks as present, each with the same queue depth, and starts the
// port. Returns the port number, or a value below 1 on failure. The callback is set before
// SV_Play, so no picture can come out unseen.
int openPort(const std::vector<uint8_t>& header, Collector* c, int depth = 40)
{
    const int port = SV_GetPort();
    if (port < 1)
        return port;
    uint16_t video;
    uint16_t audio;
    // Copied rather than read through a cast pointer, because the fields sit at byte offsets that
    // need not be aligned for uint16_t.
    std::memcpy(&video, header.data() + VX_HEADER_VIDEO_PRESENT, 2);
    std::memcpy(&audio, header.data() + VX_HEADER_AUDIO_PRESENT, 2);
    if (video && SV_OpenStream(port, header.data() + VX_HEADER_VIDEO_PART, VX_HEADER_VIDEO_PART_SIZE,
                               SV_STREAM_VIDEO, depth) != SV_OK)
        return -1;
    if (audio && SV_OpenStream(port, header.data() + VX_HEADER_AUDIO_PART, VX_HEADER_AUDIO_PART_SIZE,
                               SV_STREAM_AUDIO, depth) != SV_OK)
        return -1;
    SV_SetDecodeCallback(port, onDecoded, c);
    SV_Play(port, 0);
    return port;
}

// Detaches the collector first, then stops and frees the port. Tests rely on this order when they
// read a Collector, or let it go out of scope, right after the call.
void closePort(int port)
{
    SV_SetDecodeCallback(port, nullptr, nullptr);
    SV_Stop(port);
    SV_FreePort(port);
}

// Feeds like the replay side: waits and retries while the input is full.
int feed(int port, const std::vector<uint8_t>& data, bool key, int64_t stamp)
{
    // Only a full input is retried; any other result goes back to the caller. There is no time
    // limit, so the callback must not be held while the queue is full: nothing would drain it.
    for (;;) {
        const int rc = SV_InputVideoData(port, data.data(), static_cast<int>(data.size()),
                                         key ? VX_FRAME_KEY : VX_FRAME_P, stamp);
        if (rc != SV_ERR_INPUT_FULL)
            return rc;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Stamps are 40 ms apart, the pace of 25 pictures a second: with stamp0 at 1000, frame 3 gets
// 1120. A failed QCOMPARE leaves this helper only, and the calling test runs on.
void feedAll(int port, const EncodedStream& s, int64_t stamp0 = 0)
{
    for (size_t i = 0; i < s.frames.size(); ++i)
        QCOMPARE(feed(port, s.frames[i].data, s.frames[i].key, stamp0 + 40 * int64_t(i)), SV_OK);
}

// Samples the middle of the block and a spot near the top right corner in each plane, with a
// tolerance for lossy coding. Swapped chroma planes or a wrong plane offset show up as wrong
// values.
void checkKnownPicture(const std::vector<uint8_t>& pic, int w, int h)
{
    const int bx = (TestPicture::x0(w) + TestPicture::x1(w)) / 2;
    const int by = (TestPicture::y0(h) + TestPicture::y1(h)) / 2;
    const int tol = 8;
    QVERIFY(qAbs(deliveredSample(pic, w, h, 0, bx, by) - TestPicture::kBlockY) <= tol);
    QVERIFY(qAbs(deliveredSample(pic, w, h, 0, w - 2, 1) - TestPicture::kBackY) <= tol);
    // Chroma is halved both ways, so luma position (bx, by) is found at (bx / 2, by / 2).
    QVERIFY2(qAbs(deliveredSample(pic, w, h, 1, bx / 2, by / 2) - TestPicture::kBlockV) <= tol,
             "the first quarter plane holds V");
    QVERIFY2(qAbs(deliveredSample(pic, w, h, 2, bx / 2, by / 2) - TestPicture::kBlockU) <= tol,
             "the second quarter plane holds U");
    // The last chroma column. For a width of 35 that is column 16, which covers luma columns 32
    // and 33; column 34 has no chroma of its own.
    QVERIFY(qAbs(deliveredSample(pic, w, h, 1, w / 2 - 1, 0) - TestPicture::kBackV) <= tol);
    QVERIFY(qAbs(deliveredSample(pic, w, h, 2, w / 2 - 1, 0) - TestPicture::kBackU) <= tol);
}

// BT.601 studio range, as swscale and the renderer read the planes.
QColor expectedRgb(int y, int u, int v)
{
    // For example Y 81, U 90, V 240: c is 75.66, red 254.4, green about -0.5 and blue about -1,
    // which gives (254, 0, 0).
    const double c = 1.164 * (y - 16);
    // Adding 0.5 rounds to the nearest value, and the bounds catch results just outside 0 to 255,
    // which saturated colours produce.
    auto clip = [](double x) { return qBound(0, int(x + 0.5), 255); };
    return QColor(clip(c + 1.596 * (v - 128)), clip(c - 0.392 * (u - 128) - 0.813 * (v - 128)),
                  clip(c + 2.017 * (u - 128)));
}

// The tolerance applies to each channel separately, not to the sum of the differences.
bool near(QColor a, QColor b, int tol)
{
    return qAbs(a.red() - b.red()) <= tol && qAbs(a.green() - b.green()) <= tol
        && qAbs(a.blue() - b.blue()) <= tol;
}

// Linux lists one directory per live thread of the process here, so threads of Qt and other
// libraries are counted too. Only differences between two calls mean something.
int threadCount()
{
    return int(QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

} // namespace

class TestStrevo : public QObject {
    Q_OBJECT

private:
    // Encoded once in initTestCase and only read afterwards, so the tests can share it in any
    // order.
    EncodedStream m_cif;

private slots:
    void initTestCase()
    {
        QCOMPARE(SV_Init(), SV_OK);
        SV_SetLogCallback(onLog, 100);
        av_log_set_level(AV_LOG_ERROR); // the encoder's statistics

        m_cif = StreamFixture::encodeH264(176, 144, 30);
        // Tests index into these frames directly and start decoding at the first one, so both the
        // count and the leading key frame are checked up front.
        QVERIFY(m_cif.frames.size() == 30);
        QVERIFY(m_cif.frames.front().key);
    }

    void cleanupTestCase() { SV_Cleanup(); }

    void picturesArriveInDeliveredLayout_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("outOfBand");
        QTest::addColumn<int>("format");
        QTest::newRow("CIF, parameter sets in band") << 176 << 144 << false << int(AV_PIX_FMT_YUV420P);
        QTest::newRow("parameter sets in the header only") << 320 << 240 << true << int(AV_PIX_FMT_YUV420P);
        // Halves round down: 35x21 luma comes with 17x10 chroma planes, so the 4:4:4 source must
        // be both converted and cropped.
        QTest::newRow("odd size, 4:4:4 source") << 35 << 21 << false << int(AV_PIX_FMT_YUV444P);
    }

    void picturesArriveInDeliveredLayout()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, outOfBand);
        QFETCH(int, format);
        const EncodedStream s =
            StreamFixture::encodeH264(width, height, 12, outOfBand, AVPixelFormat(format));
        Collector c;
        // The 0 stands for no sound, so openPort opens the video part alone.
        const int port = openPort(StreamFixture::streamHeader(&s, 0), &c);
        QVERIFY(port >= 1);
        feedAll(port, s);
        QVERIFY(c.waitPictures(int(s.frames.size())));
        closePort(port);

        QCOMPARE(c.info.width, width);
        QCOMPARE(c.info.height, height);
        QVERIFY(c.info.nIsVideo != 0);
        // For 35x21 this is 735 luma bytes plus 2 * 170 chroma bytes after the prefix. Rounding
        // the halves up would give 18x11 planes and a different size.
        const size_t expected = SV_PICTURE_PREFIX + size_t(width) * height
            + 2 * size_t(width / 2) * (height / 2);
        QCOMPARE(c.last.size(), expected);
        SV_PICTURE_BLOCK block;
        // The block lies at the very start of the buffer and is copied out, which avoids any
        // question of alignment.
        std::memcpy(&block, c.last.data(), sizeof block);
        QCOMPARE(block.magic, SV_PICTURE_MAGIC);
        QCOMPARE(block.width, width);
        QCOMPARE(block.height, height);
        // Frame numbers start at 1, so the last of 12 pictures carries 12.
        QCOMPARE(block.frameNo, uint32_t(s.frames.size()));
        checkKnownPicture(c.last, width, height);
    }

    void picturesMatchTheDecoder_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("inPlace"); // rows the decoder can write unpadded
        QTest::newRow("640x480, decoded in place") << 640 << 480 << true;
        QTest::newRow("CIF, copied") << 352 << 288 << false;
    }

    // Compares each picture byte for byte with a reference decoding of the same stream. No
    // tolerance is needed, because both sides decode the same coded data.
    void picturesMatchTheDecoder()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, inPlace);
        const EncodedStream s =
            StreamFixture::encodeH264(width, height, 40, false, AV_PIX_FMT_YUV420P, 25, true);
        const auto expected = StreamFixture::decodePlanes(s);
        QCOMPARE(expected.size(), s.frames.size());
        Collector c;
        c.keepAll = true;
        std::set<const unsigned char*> buffers;
        c.buffers = &buffers;
        const int port = openPort(StreamFixture::streamHeader(&s, 0), &c);
        feedAll(port, s);
        QVERIFY(c.waitPictures(int(s.frames.size())));
        closePort(port);
        for (size_t i = 0; i < expected.size(); ++i) {
            // Drops the prefix, since the reference holds the bare planes.
            const std::vector<uint8_t> planes(c.all[i].begin() + SV_PICTURE_PREFIX, c.all[i].end());
            QVERIFY2(planes == expected[i], qPrintable(QString("picture %1").arg(i)));
        }
        // In place, pictures arrive in the decoder's buffers; copied, in one.
        QCOMPARE(buffers.size() > 1, inPlace);
    }

    void trailerIsNotDecoded()
    {
        // A trailer whose words read as a start code and a picture parameter
        // set that switches to CAVLC: fed to the decoder it would break the
        // pictures that follow.
        const uint32_t startCode = 0x01000000;
        // In little-endian memory the two words read 00 00 00 01 68 CE 3C 80. The low five bits of
        // 68 are 8, the H.264 unit type of a picture parameter set.
        const uint32_t parameterSet = 0x803CCE68;
        QList<std::vector<std::vector<uint8_t>>> runs;
        // The run without trailers comes first and serves as the reference: runs[0] is plain,
        // runs[1] has a trailer on each frame.
        for (bool trailer : {false, true}) {
            Collector c;
            c.keepAll = true;
            const int port = openPort(StreamFixture::streamHeader(&m_cif, 0), &c);
            for (size_t i = 0; i < m_cif.frames.size(); ++i) {
                const auto& f = m_cif.frames[i];
                const auto data = trailer ? StreamFixture::withTrailer(f.data, 0, startCode, parameterSet)
                                          : f.data;
                QCOMPARE(feed(port, data, f.key, 40 * int64_t(i)), SV_OK);
            }
            QVERIFY(c.waitPictures(int(m_cif.frames.size())));
            closePort(port);
            runs.append(c.all);
        }
        QCOMPARE(runs[1].size(), runs[0].size());
        QVERIFY(runs[1] == runs[0]);
    }

    void noCallbackAfterClosing_data()
    {
        QTest::addColumn<bool>("detachFirst");
        QTest::newRow("SV_Stop") << false;
        QTest::newRow("null callback") << true;
    }

    // Closes a port while it still has work queued, once by stopping it and once by detaching the
    // callback, and counts calls that begin after the closing call has returned.
    void noCallbackAfterClosing()
    {
        QFETCH(bool, detachFirst);
        const EncodedStream s = StreamFixture::encodeH264(320, 240, 60);
        Collector c;
        const int port = openPort(StreamFixture::streamHeader(&s, 0), &c);
        // Fed without waiting or retrying, so that a backlog is left when the port is closed.
        // Frames refused by a full queue do not matter here, and the results are ignored.
        for (size_t i = 0; i < s.frames.size(); ++i)
            SV_InputVideoData(port, s.frames[i].data.data(), int(s.frames[i].data.size()),
                              s.frames[i].key, 40 * int64_t(i));
        QVERIFY(c.waitPictures(1));
        if (detachFirst)
            SV_SetDecodeCallback(port, nullptr, nullptr);
        else
            QCOMPARE(SV_Stop(port), SV_OK);
        // Set only once the closing call has returned. A callback that began earlier is legitimate
        // and is not counted.
        c.closed = true;
        const auto& f = s.frames[1];
        const int rc = SV_InputVideoData(port, f.data.data(), int(f.data.size()), 0, 0);
        // Tells the two ways apart: a port without a callback still takes input, a stopped one
        // refuses it.
        QCOMPARE(rc, detachFirst ? SV_OK : SV_ERR_PORT);
        SV_Stop(port);
        SV_FreePort(port);
        // Read after the port is stopped and freed, so that the extra frame fed above has had its
        // chance to cause a late call.
        QCOMPARE(c.lateCalls.load(), 0);
    }

    // Blocks the decoding side inside the callback, so the queue can only fill up. That makes the
    // number of accepted frames exact instead of dependent on timing.
    void fullInputGives33()
    {
        const int depth = 5;
        Collector c;
        c.hold = true;
        const int port = openPort(StreamFixture::streamHeader(&m_cif, 0), &c, depth);
        QCOMPARE(feed(port, m_cif.frames[0].data, true, 0), SV_OK);
        // Frame 0 must have left the queue before counting begins. If it were still queued, it
        // would take one of the five places.
        QVERIFY(c.waitFor([&] { return c.holding; }));

        int accepted = 0;
        int rc = SV_OK;
        // Calls the library directly, since feed() would retry forever here. Frames 1 to 5 are
        // accepted and frame 6 is refused, which ends the loop.
        for (size_t i = 1; i < m_cif.frames.size() && rc == SV_OK; ++i) {
            rc = SV_InputVideoData(port, m_cif.frames[i].data.data(), int(m_cif.frames[i].data.size()),
                                   0, 40 * int64_t(i));
            if (rc == SV_OK)
                ++accepted;
        }
        QCOMPARE(rc, SV_ERR_INPUT_FULL);
        QCOMPARE(accepted, depth);

        c.release();
        // Six pictures: the one that was held plus the five queued. The refused frame 6 is then
        // offered again and has to be accepted.
        QVERIFY(c.waitPictures(depth + 1));
        QCOMPARE(feed(port, m_cif.frames[depth + 1].data, false, 999), SV_OK);
        closePort(port);
    }

    void badPortsGiveErrors_data()
    {
        QTest::addColumn<QString>("which");
        // The row name is also the value that picks the case in the test, so the two have to stay
        // in step.
        for (const char* row : {"zero", "negative", "beyond the table", "never opened", "stopped",
                                "freed", "freed twice"})
            QTest::newRow(row) << QString(row);
    }

    // Numbers that never named a port and numbers that no longer do must both give errors. The row
    // "zero" simply keeps the initial port value.
    void badPortsGiveErrors()
    {
        QFETCH(QString, which);
        Collector c;
        const auto header = StreamFixture::streamHeader(&m_cif, VX_CODEC_ALAW);
        int port = 0;
        if (which == "negative")
            port = -7;
        else if (which == "beyond the table")
            port = 1 << 20;
        else if (which == "never opened")
            port = SV_GetPort();
        else if (which != "zero") {
            // These rows use the port for real first, so that the number being tried once had a
            // decoder and pictures behind it.
            port = openPort(header, &c);
            feedAll(port, m_cif);
            QVERIFY(c.waitPictures(1));
            SV_Stop(port);
            if (which != "stopped")
                SV_FreePort(port);
            if (which == "freed twice")
                QCOMPARE(SV_FreePort(port), SV_ERR_PORT);
        }
        const auto& f = m_cif.frames[0].data;
        // Input is refused in every row. Only the sign is checked, as the rows need not share one
        // error code.
        QVERIFY(SV_InputVideoData(port, f.data(), int(f.size()), 1, 0) < 0);
        QVERIFY(SV_InputAudioData(port, f.data(), 160, 0) < 0);
        // A stopped port and one that was never opened are still allocated, so the strict
        // SV_ERR_PORT checks apply to the remaining rows only.
        if (which != "stopped" && which != "never opened") {
            QCOMPARE(SV_Play(port, 0), SV_ERR_PORT);
            QCOMPARE(SV_Stop(port), SV_ERR_PORT);
            QCOMPARE(SV_SetSpeed(port, 1), SV_ERR_PORT);
            QCOMPARE(SV_OpenStream(port, header.data() + VX_HEADER_VIDEO_PART,
                                   VX_HEADER_VIDEO_PART_SIZE, 0, 40),
                     SV_ERR_PORT);
        }
        // The port exists but has no picture yet, which is a different error from a bad port
        // number.
        if (which == "never opened") {
            QCOMPARE(SV_CapturePicture(port, "/tmp/none.jpg", SV_CAPTURE_JPEG), SV_ERR_NO_PICTURE);
            SV_FreePort(port);
        }
        if (which == "stopped")
            SV_FreePort(port);
    }

    void malformedArgumentsAreRefused()
    {
        const int port = SV_GetPort();
        auto header = StreamFixture::streamHeader(&m_cif, VX_CODEC_ALAW);
        // Points into header, which is why the changes made to header further down are seen
        // through it. The vector must not be resized in between.
        const unsigned char* video = header.data() + VX_HEADER_VIDEO_PART;
        QCOMPARE(SV_OpenStream(port, nullptr, VX_HEADER_VIDEO_PART_SIZE, 0, 40), SV_ERR_ARG);
        QCOMPARE(SV_OpenStream(port, video, 100, 0, 40), SV_ERR_ARG);
        QCOMPARE(SV_OpenStream(port, video, VX_HEADER_VIDEO_PART_SIZE, 7, 40), SV_ERR_ARG);
        // The audio part handed over as video, an oversized configuration.
        QCOMPARE(SV_OpenStream(port, header.data() + VX_HEADER_AUDIO_PART, VX_HEADER_VIDEO_PART_SIZE, 0, 40),
                 SV_ERR_CODEC);
        // One more than the limit, written over the configuration length at offset 16 of the video
        // part.
        const int32_t tooLong = VX_VIDEO_CONFIG_MAX + 1;
        std::memcpy(header.data() + VX_HEADER_VIDEO_PART + 16, &tooLong, 4);
        QCOMPARE(SV_OpenStream(port, video, VX_HEADER_VIDEO_PART_SIZE, 0, 40), SV_ERR_CODEC);
        const int32_t badRate = -8000;
        // This offset counts from the start of the whole header, unlike the +16 above, which is
        // relative to the video part.
        std::memcpy(header.data() + VX_HEADER_AUDIO_RATE, &badRate, 4);
        QCOMPARE(SV_OpenStream(port, header.data() + VX_HEADER_AUDIO_PART, VX_HEADER_AUDIO_PART_SIZE, 1, 40),
                 SV_ERR_CODEC);
        // Garbage input on an open port is an error of the decoder, not a crash.
        Collector c;
        // Needs a freshly built header, because the one above has been damaged by now.
        const int good = openPort(StreamFixture::streamHeader(&m_cif, 0), &c);
        QCOMPARE(SV_InputVideoData(good, nullptr, 10, 0, 0), SV_ERR_ARG);
        QCOMPARE(SV_InputVideoData(good, video, 0, 0, 0), SV_ERR_ARG);
        std::vector<uint8_t> junk(5000);
        // A fixed pattern, so a failure can be repeated: byte 1 is 7919 >> 3 = 989, cut to 221,
        // and byte 2 is 187.
        for (size_t i = 0; i < junk.size(); ++i)
            junk[i] = uint8_t(i * 7919 >> 3);
        // Taking the input succeeds, since only decoding finds out that the data is junk. All 30
        // real pictures must still come out afterwards.
        QCOMPARE(feed(good, junk, true, 0), SV_OK);
        feedAll(good, m_cif, 40);
        QVERIFY(c.waitPictures(int(m_cif.frames.size())));
        closePort(good);
        SV_FreePort(port);
    }

    void replaySideBlocksOpenToo()
    {
        // The replay side's blocks: the part's first 32 bytes at +4, and for
        // sound the rate, bits and channels at +36.
        const auto header = StreamFixture::streamHeader(&m_cif, VX_CODEC_ALAW);
        // Whatever is not copied from the header stays zero, so the stream has to open from the
        // copied fields alone.
        std::vector<uint8_t> videoInfo(316, 0);
        std::memcpy(videoInfo.data() + 4, header.data() + VX_HEADER_VIDEO_PART, 32);
        std::vector<uint8_t> audioInfo(56, 0);
        std::memcpy(audioInfo.data() + 4, header.data() + VX_HEADER_AUDIO_PART, 32);
        std::memcpy(audioInfo.data() + 36, header.data() + VX_HEADER_AUDIO_RATE, 12);
        Collector c;
        const int port = SV_GetPort();
        QCOMPARE(SV_OpenStream(port, videoInfo.data(), 316, SV_STREAM_VIDEO, 50), SV_OK);
        QCOMPARE(SV_OpenStream(port, audioInfo.data(), 56, SV_STREAM_AUDIO, 20), SV_OK);
        SV_SetDecodeCallback(port, onDecoded, &c);
        SV_Play(port, 0);
        feedAll(port, m_cif);
        const auto alaw = StreamFixture::encodeAlaw(std::vector<int16_t>(160, 1000));
        QCOMPARE(SV_InputAudioData(port, alaw.data(), int(alaw.size()), 0), SV_OK);
        // Both conditions go into one predicate, because sound and pictures may arrive in either
        // order.
        QVERIFY(c.waitFor([&] { return c.pictures >= int(m_cif.frames.size()) && c.sounds >= 1; }));
        closePort(port);
        QCOMPARE(c.info.width, 176);
        // A-law has one byte per sample and PCM16 has two, so 160 samples give 320 bytes.
        QCOMPARE(c.pcm.size(), size_t(320));
        checkKnownPicture(c.last, 176, 144);
    }

    // Opens a second video header on a playing port. The callback and the play state are not set
    // again, so they have to survive the reopening.
    void secondHeaderReopens()
    {
        const EncodedStream a = StreamFixture::encodeH264(176, 144, 10, true);
        const EncodedStream b = StreamFixture::encodeH264(352, 288, 10, true);
        Collector c;
        const int port = openPort(StreamFixture::streamHeader(&a, 0), &c);
        feedAll(port, a);
        // All pictures of the first stream are awaited before reopening, so none of them can be
        // lost to the change.
        QVERIFY(c.waitPictures(int(a.frames.size())));
        QCOMPARE(c.info.width, 176);

        // b's key frames carry no parameter sets: only the new header has them.
        const auto header = StreamFixture::streamHeader(&b, 0);
        QCOMPARE(SV_OpenStream(port, header.data() + VX_HEADER_VIDEO_PART, VX_HEADER_VIDEO_PART_SIZE,
                               SV_STREAM_VIDEO, 40),
                 SV_OK);
        feedAll(port, b, 1000);
        // The counter is not reset between the streams: 10 + 10 pictures in total.
        QVERIFY(c.waitPictures(int(a.frames.size() + b.frames.size())));
        closePort(port);
        QCOMPARE(c.info.width, 352);
        QCOMPARE(c.info.height, 288);
        checkKnownPicture(c.last, 352, 288);
    }

    void captureWritesFiles_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("target"); // file name, or a folder
        QTest::addColumn<QString>("suffix");
        QTest::newRow("JPEG file") << int(SV_CAPTURE_JPEG) << "shot.jpg" << "jpg";
        QTest::newRow("BMP file") << int(SV_CAPTURE_BMP) << "shot.bmp" << "bmp";
        QTest::newRow("raw file") << int(SV_CAPTURE_RAW) << "shot.yuv" << "yuv";
        // The folder does not exist yet, so the trailing slash is what marks the target as a
        // folder.
        QTest::newRow("JPEG into a new folder") << int(SV_CAPTURE_JPEG) << "new/CH_01/" << "jpg";
        QTest::newRow("BMP into an existing folder") << int(SV_CAPTURE_BMP) << "." << "bmp";
    }

    void captureWritesFiles()
    {
        QFETCH(int, format);
        QFETCH(QString, target);
        QFETCH(QString, suffix);
        QTemporaryDir dir;
        Collector c;
        const int port = openPort(StreamFixture::streamHeader(&m_cif, 0), &c);
        feedAll(port, m_cif);
        QVERIFY(c.waitPictures(int(m_cif.frames.size())));
        // dir.path() has no trailing slash, so this row checks that an existing folder is
        // recognised without one.
        const QString path = target == "." ? dir.path() : dir.filePath(target);
        // Captured while the port is still open and after the last picture has arrived, so the
        // file can be compared with c.last.
        QCOMPARE(SV_CapturePicture(port, path.toUtf8().constData(), format), SV_OK);
        closePort(port);

        QString file = path;
        if (path.endsWith('/') || target == ".") {
            // In a folder the library picks the name: 14 digits for the time to the second, then
            // three for the milliseconds.
            const QStringList names = QDir(path).entryList(QDir::Files);
            QCOMPARE(names.size(), 1);
            QVERIFY2(QRegularExpression("^\\d{14}_\\d{3}\\." + suffix + "$").match(names[0]).hasMatch(),
                     qPrintable(names[0]));
            file = QDir(path).filePath(names[0]);
        }
        if (format == SV_CAPTURE_RAW) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            // A raw capture is the delivered buffer unchanged, prefix included.
            QVERIFY(bytes == QByteArray(reinterpret_cast<const char*>(c.last.data()), int(c.last.size())));
            return;
        }
        QImage image(file);
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), QSize(176, 144));
        // One point inside the block and one in the background, both away from edges, where
        // compression and chroma halving blend the colours.
        const QColor block = image.pixelColor(66, 54);
        const QColor back = image.pixelColor(170, 4);
        QVERIFY2(near(block, expectedRgb(TestPicture::kBlockY, TestPicture::kBlockU, TestPicture::kBlockV), 14),
                 qPrintable(block.name()));
        QVERIFY2(near(back, expectedRgb(TestPicture::kBackY, TestPicture::kBackU, TestPicture::kBackV), 10),
                 qPrintable(back.name()));
    }

    // A path that cannot be created is a file error, while an empty path or an unknown format is
    // an argument error. No directory can be made under /proc, even by root.
    void captureOfBadPathFails()
    {
        Collector c;
        const int port = openPort(StreamFixture::streamHeader(&m_cif, 0), &c);
        feedAll(port, m_cif);
        QVERIFY(c.waitPictures(1));
        QCOMPARE(SV_CapturePicture(port, "/proc/no/such/dir/x.jpg", SV_CAPTURE_JPEG), SV_ERR_FILE);
        QCOMPARE(SV_CapturePicture(port, "", SV_CAPTURE_JPEG), SV_ERR_ARG);
        QCOMPARE(SV_CapturePicture(port, "/tmp/x.png", 9), SV_ERR_ARG);
        closePort(port);
    }

    void captureNeverReplacesAFile()
    {
        QTemporaryDir dir;
        Collector c;
        const int port = openPort(StreamFixture::streamHeader(&m_cif, 0), &c);
        feedAll(port, m_cif);
        QVERIFY(c.waitPictures(int(m_cif.frames.size())));
        // A file path that is taken, and its first free name too.
        QMap<QString, QPair<QByteArray, QDateTime>> taken;
        // With shot.jpg and shot_1.jpg both taken, the capture has to move on to shot_2.jpg.
        for (const char* name : {"shot.jpg", "shot_1.jpg"}) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write("someone else's") > 0);
            f.close();
            // The time is read after close(), when the content has been written out and no longer
            // changes it.
            taken[name] = {QByteArray("someone else's"), QFileInfo(f).lastModified()};
        }
        QCOMPARE(SV_CapturePicture(port, dir.filePath("shot.jpg").toUtf8().constData(), SV_CAPTURE_JPEG), SV_OK);
        QCOMPARE(QImage(dir.filePath("shot_2.jpg")).size(), QSize(176, 144));
        // A folder where every name of the coming seconds is taken.
        const QString folder = dir.filePath("CH_01");
        QVERIFY(QDir().mkpath(folder));
        const QDateTime now = QDateTime::currentDateTime();
        QStringList empty;
        // Three seconds with 1000 names each make 3000 empty files. The capture has to fall within
        // these seconds, otherwise it finds a free plain name and gets no _1 suffix.
        for (int s = 0; s < 3; ++s)
            for (int ms = 0; ms < 1000; ++ms) {
                const QString name = now.addSecs(s).toString(QStringLiteral("yyyyMMddHHmmss_"))
                                     + QString::number(ms).rightJustified(3, '0') + ".bmp";
                QFile f(QDir(folder).filePath(name));
                QVERIFY(f.open(QIODevice::WriteOnly));
                empty << name;
            }
        QCOMPARE(SV_CapturePicture(port, (folder + "/").toUtf8().constData(), SV_CAPTURE_BMP), SV_OK);
        closePort(port);

        QStringList made = QDir(folder).entryList(QDir::Files);
        for (const QString& name : empty) {
            // A size of 0 shows that the existing file was not written to. Taking these names off
            // the list leaves just the new capture.
            QCOMPARE(QFileInfo(QDir(folder).filePath(name)).size(), 0);
            made.removeOne(name);
        }
        QCOMPARE(made.size(), 1);
        QVERIFY2(QRegularExpression("^\\d{14}_\\d{3}_1\\.bmp$").match(made.first()).hasMatch(), qPrintable(made.first()));
        QCOMPARE(QImage(QDir(folder).filePath(made.first())).size(), QSize(176, 144));
        // Both content and modification time must be unchanged, which also catches a rewrite with
        // the same bytes.
        for (auto it = taken.cbegin(); it != taken.cend(); ++it) {
            QFile f(dir.filePath(it.key()));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), it.value().first);
            QCOMPARE(QFileInfo(f).lastModified(), it.value().second);
        }
    }

    void captureThatDoesNotFitLeavesNoFile_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("filled"); // else a disk smaller than the picture
        QTest::addColumn<QString>("target");
        QTest::newRow("JPEG on a full disk") << int(SV_CAPTURE_JPEG) << true << "shot.jpg";
        QTest::newRow("BMP into a folder on a full disk") << int(SV_CAPTURE_BMP) << true << "CH_01/";
        QTest::newRow("BMP larger than the disk") << int(SV_CAPTURE_BMP) << false << "shot.bmp";
        QTest::newRow("raw frame larger than the disk") << int(SV_CAPTURE_RAW) << false << "CH_01/";
    }

    void captureThatDoesNotFitLeavesNoFile()
    {
        QFETCH(int, format);
        QFETCH(bool, filled);
        QFETCH(QString, target);
        // 16 KiB is far below an uncompressed picture: 176x144 takes 76032 bytes as 24-bit BMP and
        // 38016 plus the prefix as raw. A JPEG could fit, so its row fills the disk first.
        TmpfsMount disk(16 * 1024);
        if (!disk.mounted())
            QSKIP(qPrintable("a tmpfs cannot be mounted here (" + disk.error() + "); the test needs root"));
        // Made before the disk is filled, so that creating the folder does not depend on the space
        // left.
        QVERIFY(QDir().mkpath(disk.filePath("CH_01")));
        QVERIFY(!filled || disk.fill());
        Collector c;
        const int port = openPort(StreamFixture::streamHeader(&m_cif, 0), &c);
        feedAll(port, m_cif);
        QVERIFY(c.waitPictures(int(m_cif.frames.size())));
        QCOMPARE(SV_CapturePicture(port, disk.filePath(target).toUtf8().constData(), format), SV_ERR_FILE);
        closePort(port);
        // The failed capture must leave no partial file, neither in the folder nor at the top,
        // where only the file made by fill() may remain.
        QCOMPARE(QDir(disk.filePath("CH_01")).entryList(QDir::Files), QStringList());
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files), filled ? QStringList{"filler"} : QStringList());
    }

    void yuvToRgb24_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("even") << 16 << 8;
        QTest::newRow("odd") << 7 << 5;
    }

    void yuvToRgb24()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        // Left half red, right half blue (studio-range BT.601 values).
        const int cw = width / 2;
        const int ch = height / 2;
        // For 7x5 the chroma planes are 3x2, so the planes take 35 + 12 = 47 bytes.
        std::vector<uint8_t> pic(SV_PICTURE_PREFIX + width * height + 2 * cw * ch);
        const SV_PICTURE_BLOCK block{SV_PICTURE_MAGIC, width, height, 1};
        std::memcpy(pic.data(), &block, sizeof block);
        uint8_t* y = pic.data() + SV_PICTURE_PREFIX;
        // V comes before U, as in the delivered pictures.
        uint8_t* v = y + width * height;
        uint8_t* u = v + cw * ch;
        for (int r = 0; r < height; ++r)
            for (int x = 0; x < width; ++x)
                y[r * width + x] = x < width / 2 ? 81 : 41;
        for (int r = 0; r < ch; ++r)
            for (int x = 0; x < cw; ++x) {
                const bool left = x < cw / 2 || (cw == 3 && x == 0);
                // Red is Y 81, U 90, V 240 and blue is Y 41, U 240, V 110. If the conversion
                // swapped U and V, the colours would come out wrong.
                u[r * cw + x] = left ? 90 : 240;
                v[r * cw + x] = left ? 240 : 110;
            }
        std::vector<uint8_t> rgb(size_t(width) * height * 3);
        QCOMPARE(SV_YuvToRgb24(width, height, pic.data(), rgb.data(), 24), SV_OK);
        auto at = [&](int x, int r) {
            const uint8_t* p = &rgb[(size_t(r) * width + x) * 3];
            return QColor(p[0], p[1], p[2]);
        };
        // Only opposite corners are checked, because the colours may blend where the halves meet.
        QVERIFY2(near(at(0, 0), QColor(255, 0, 0), 12), qPrintable(at(0, 0).name()));
        // In the odd size this is pixel (6, 4). Halved it points to chroma (3, 2), outside the 3x2
        // plane, so the conversion has to take a neighbouring sample.
        QVERIFY2(near(at(width - 1, height - 1), QColor(0, 0, 255), 12),
                 qPrintable(at(width - 1, height - 1).name()));

        QCOMPARE(SV_YuvToRgb24(width, height, pic.data(), rgb.data(), 32), SV_ERR_ARG);
        // The size passed in has to agree with the one in the picture's own block.
        QCOMPARE(SV_YuvToRgb24(width + 2, height, pic.data(), rgb.data(), 24), SV_ERR_ARG);
        QCOMPARE(SV_YuvToRgb24(0, height, pic.data(), rgb.data(), 24), SV_ERR_ARG);
        QCOMPARE(SV_YuvToRgb24(width, height, nullptr, rgb.data(), 24), SV_ERR_ARG);
    }

    void soundBecomesPcm_data()
    {
        QTest::addColumn<uint32_t>("codec");
        QTest::newRow("G.711 A-law") << uint32_t(VX_CODEC_ALAW);
        QTest::newRow("PCM16") << uint32_t(VX_CODEC_PCM16);
    }

    void soundBecomesPcm()
    {
        QFETCH(uint32_t, codec);
        std::vector<int16_t> samples(480);
        // A 440 Hz tone at 8000 samples a second. The 480 samples last 60 ms and cover quiet and
        // loud values of both signs.
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = int16_t(8000.0 * std::sin(double(i) * 2 * M_PI * 440 / 8000));
        std::vector<uint8_t> coded;
        if (codec == VX_CODEC_ALAW)
            coded = StreamFixture::encodeAlaw(samples);
        else
            coded.assign(reinterpret_cast<const uint8_t*>(samples.data()),
                         reinterpret_cast<const uint8_t*>(samples.data() + samples.size()));
        Collector c;
        // Without a stream the header marks no video part, so openPort opens the sound alone.
        const int port = openPort(StreamFixture::streamHeader(nullptr, codec), &c);
        QVERIFY(port >= 1);
        // Each third lasts 20 ms, matching the stamps: 160 bytes of A-law or 320 bytes of PCM16.
        const int step = int(coded.size() / 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(SV_InputAudioData(port, coded.data() + i * step, step, i * 20), SV_OK);
        // No video part open: video input is refused.
        QCOMPARE(SV_InputVideoData(port, coded.data(), step, 1, 0), SV_ERR_PORT);
        // Waits for bytes rather than calls, so the test does not depend on how the library splits
        // the sound.
        QVERIFY(c.waitFor([&] { return c.pcm.size() >= samples.size() * 2; }));
        closePort(port);

        QCOMPARE(c.pcm.size(), samples.size() * 2);
        QCOMPARE(c.soundInfo.nIsVideo, 0);
        QCOMPARE(c.soundInfo.sampleRate, 8000);
        QCOMPARE(c.soundInfo.channels, 1);
        QCOMPARE(c.pictures, 0);
        const auto* pcm = reinterpret_cast<const int16_t*>(c.pcm.data());
        for (size_t i = 0; i < samples.size(); ++i)
            QVERIFY(qAbs(pcm[i] - samples[i]) <= qMax(16, qAbs(int(samples[i])) / 16));
    }

    void portsAreGenerous()
    {
        QList<int> ports;
        // Takes ports until none is left. The limit of 5000 only ends the loop if the library
        // never runs out.
        for (int port = SV_GetPort(); port >= 1 && ports.size() < 5000; port = SV_GetPort())
            ports.append(port);
        QVERIFY(ports.size() >= 256);
        // A set drops duplicates, so equal sizes mean that no number was handed out twice.
        QCOMPARE(QSet<int>(ports.begin(), ports.end()).size(), ports.size());
        QVERIFY(SV_GetPort() < 1);
        for (int port : ports)
            QCOMPARE(SV_FreePort(port), SV_OK);
        // Freed numbers must become available again after the table was exhausted.
        const int again = SV_GetPort();
        QVERIFY(again >= 1);
        SV_FreePort(again);
    }

    // Leaves eight ports open and playing, so SV_Cleanup alone has to end their threads.
    void cleanupEndsEveryThread()
    {
        const int before = threadCount();
        QList<Collector*> collectors;
        for (int i = 0; i < 8; ++i) {
            // On the heap, because callbacks may use them until SV_Cleanup has returned. They are
            // deleted only after that.
            collectors.append(new Collector);
            const int port = openPort(StreamFixture::streamHeader(&m_cif, 0), collectors.back());
            feedAll(port, m_cif);
        }
        // Shows that the ports really have threads of their own. Without this the comparison after
        // the clean-up would prove nothing.
        QVERIFY(threadCount() >= before + 8);
        QCOMPARE(SV_Cleanup(), SV_OK);
        QCOMPARE(threadCount(), before);
        qDeleteAll(collectors);
        // The library starts again after a clean-up.
        QCOMPARE(SV_Init(), SV_OK);
        Collector c;
        const int port = openPort(StreamFixture::streamHeader(&m_cif, 0), &c);
        feedAll(port, m_cif);
        QVERIFY(c.waitPictures(int(m_cif.frames.size())));
        closePort(port);
    }

    void pacedReplayFollowsStamps()
    {
        Collector c;
        // Done by hand because openPort would call SV_Play before the speed could be set.
        const int port = SV_GetPort();
        const auto header = StreamFixture::streamHeader(&m_cif, 0);
        SV_OpenStream(port, header.data() + VX_HEADER_VIDEO_PART, VX_HEADER_VIDEO_PART_SIZE, 0, 50);
        SV_SetDecodeCallback(port, onDecoded, &c);
        QCOMPARE(SV_SetSpeed(port, 0), SV_OK);
        SV_Play(port, 0);
        const int frames = 6;
        // Stamps run from 5000 to 5250. Starting away from zero shows that the pace follows the
        // differences, not the absolute values.
        for (int i = 0; i < frames; ++i)
            QCOMPARE(feed(port, m_cif.frames[i].data, m_cif.frames[i].key, 5000 + 50 * i), SV_OK);
        QVERIFY(c.waitPictures(frames));
        closePort(port);
        // Five gaps of 50 ms less 10 ms of slack: at least 240 ms. There is no upper bound, since
        // a busy machine may deliver later.
        QVERIFY(c.arrivalMs.back() - c.arrivalMs.front() >= 50 * (frames - 1) - 10);
    }
};

QTEST_GUILESS_MAIN(TestStrevo)
#include "tst_strevo.moc"
