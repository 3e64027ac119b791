// A live stream of the simulated recorder decoded through strevo, wired as
// the live side wires the two libraries: the header opens the port, video
// and sound go in as they arrive.
#include "coravel_defaults.h"
#include "DeliveredPicture.h"
#include "strevo.h"
#include "vexanet.h"
#include "vexanet_sim.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// Upper limit for each of the two waits, the login answer and the decoded stream. A wait ends as
// soon as its condition holds, so only a failing run takes this long.
constexpr auto kWait = std::chrono::seconds(20);

// State shared by the test and the callbacks, which all reach it through their user pointer. It
// lives on the test's stack, so the callbacks must have ended before the test returns.
struct Live {
    std::mutex mutex; // guards all but the atomics
    std::condition_variable changed;
    // 0 stands for "no answer yet"; the login wait depends on it.
    int loginStatus = 0;
    int port = 0;
    int firstType = -1;
    bool opened = false;
    bool audio = false;
    int videoRefused = 0;
    int pictures = 0;
    DecodeFrameInfo info{};
    std::vector<uint8_t> last;
    size_t pcmBytes = 0;
    DecodeFrameInfo soundInfo{};
    // Set once SV_Stop has returned; onDecoded reads it before taking the mutex.
    std::atomic<bool> closed{false};
    std::atomic<int> lateCalls{0};
};

int onStatus(int, int status, const void*, void* user)
{
    auto* l = static_cast<Live*>(user);
    std::lock_guard<std::mutex> lock(l->mutex);
    // Only the first status after connecting is kept, so a later one, such as that of the logout,
    // cannot replace the login's result.
    if (l->loginStatus == 0 && status != VX_STATUS_CONNECTING)
        l->loginStatus = status;
    l->changed.notify_all();
    return 0;
}

// Pictures and sound come through this one callback, told apart by nIsVideo. The picture is
// copied, so the test can still examine it after the port is gone.
void onDecoded(int, const unsigned char* data, int len, DecodeFrameInfo* info, void* user)
{
    auto* l = static_cast<Live*>(user);
    if (l->closed)
        l->lateCalls.fetch_add(1);
    std::lock_guard<std::mutex> lock(l->mutex);
    if (info->nIsVideo) {
        l->info = *info;
        l->last.assign(data, data + len);
        ++l->pictures;
    } else {
        l->soundInfo = *info;
        l->pcmBytes += size_t(len);
    }
    l->changed.notify_all();
}

// Feeds strevo from the network stream. The Live pointer given in the RealPlayRequest is read back
// from frame->user.
int onData(int, int type, const unsigned char* data, int len, RealFrameInfo* frame)
{
    auto* l = static_cast<Live*>(frame->user);
    int port;
    {
        // The lock covers only the copy of the port. The mutex is not recursive, so holding it
        // during the SV_ calls would block for good if one of them ran onDecoded on this thread.
        std::lock_guard<std::mutex> lock(l->mutex);
        if (l->firstType < 0)
            l->firstType = type;
        port = l->port;
    }
    // The length is checked before the fixed offsets below are read.
    if (type == VX_DATA_HEADER && len == VX_STREAM_HEADER_SIZE) {
        uint16_t video;
        uint16_t audio;
        // Copied with memcpy because nothing promises that data is aligned for a uint16_t.
        std::memcpy(&video, data + VX_HEADER_VIDEO_PRESENT, 2);
        std::memcpy(&audio, data + VX_HEADER_AUDIO_PRESENT, 2);
        if (video)
            SV_OpenStream(port, data + VX_HEADER_VIDEO_PART, VX_HEADER_VIDEO_PART_SIZE,
                          SV_STREAM_VIDEO, 40);
        if (audio)
            SV_OpenStream(port, data + VX_HEADER_AUDIO_PART, VX_HEADER_AUDIO_PART_SIZE,
                          SV_STREAM_AUDIO, 40);
        // Set before SV_Play, so the first decoded picture already has a receiver.
        SV_SetDecodeCallback(port, onDecoded, l);
        SV_Play(port, 0);
        std::lock_guard<std::mutex> lock(l->mutex);
        l->opened = true;
        l->audio = audio != 0;
    } else if (type == VX_DATA_VIDEO) {
        if (SV_InputVideoData(port, data, len, int(frame->frameFlag), int64_t(frame->timestamp)) != SV_OK) {
            std::lock_guard<std::mutex> lock(l->mutex);
            ++l->videoRefused;
        }
    } else if (type == VX_DATA_AUDIO) {
        SV_InputAudioData(port, data, len, int64_t(frame->timestamp));
    }
    return 0;
}

} // namespace

class TestStrevoLive : public QObject {
    Q_OBJECT

private slots:
    void liveStreamDecodes_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("stream");
        QTest::newRow("channel 1, sub stream, with sound") << 1 << 1;
        QTest::newRow("channel 2, main stream") << 2 << 0;
    }

    void liveStreamDecodes()
    {
        QFETCH(int, channel);
        QFETCH(int, stream);
        Live l;
        QCOMPARE(VX_Init(), 0);
        QCOMPARE(SV_Init(), SV_OK);
        // Registered before the login, or its answer could be missed.
        VX_SetStatusCallback(onStatus, &l);
        const int login = VX_Login(CORAVEL_DEFAULT_RECORDER_IP, 555, "admin", CORAVEL_DEFAULT_PASSWORD, 0);
        QVERIFY(login > 0);
        {
            std::unique_lock<std::mutex> lock(l.mutex);
            QVERIFY(l.changed.wait_for(lock, kWait, [&] { return l.loginStatus != 0; }));
            QCOMPARE(l.loginStatus, VX_STATUS_LOGIN_OK);
            // The port must be stored before VX_RealPlayEx, since onData reads it from the first
            // call on.
            l.port = SV_GetPort();
        }
        QVERIFY(l.port >= 1);
        // Channels count from 1 in the test and from 0 in the selector: row one asks for
        // VX_SELECTOR(1, 0).
        RealPlayRequest request{554, 1, VX_SELECTOR(stream, channel - 1), &l};
        const QByteArray url = QByteArray("vxp://") + CORAVEL_DEFAULT_RECORDER_IP;
        const int live = VX_RealPlayEx(login, url.constData(), "admin", CORAVEL_DEFAULT_PASSWORD, onData,
                                       &request);
        QVERIFY(live > 0);
        {
            std::unique_lock<std::mutex> lock(l.mutex);
            // Sound is waited for only if the header announced it. Without that condition a silent
            // channel would run into the time limit.
            QVERIFY(l.changed.wait_for(lock, kWait, [&] {
                return l.pictures >= 30 && (!l.audio || l.pcmBytes >= 640 * 10);
            }));
        }

        QTemporaryDir dir;
        const QString jpeg = dir.filePath("live.jpg");
        const QString bmp = dir.filePath("live.bmp");
        // Both captures are taken while the port is still playing.
        QCOMPARE(SV_CapturePicture(l.port, jpeg.toUtf8().constData(), SV_CAPTURE_JPEG), SV_OK);
        QCOMPARE(SV_CapturePicture(l.port, bmp.toUtf8().constData(), SV_CAPTURE_BMP), SV_OK);

        // Closing as the live side does: the stream, then the port.
        VX_StopRealPlay(live);
        SV_SetDecodeCallback(l.port, nullptr, nullptr);
        QCOMPARE(SV_Stop(l.port), SV_OK);
        // Every decode callback that starts from here on counts as late, and the test ends by
        // requiring none.
        l.closed = true;
        const uint8_t probe[32] = {0, 0, 0, 1, 0x65};
        // A stopped port must refuse data even before SV_FreePort gives it back.
        QCOMPARE(SV_InputVideoData(l.port, probe, sizeof probe, 1, 0), SV_ERR_PORT);
        SV_FreePort(l.port);
        VX_Logout(login);
        VX_SetStatusCallback(nullptr, nullptr);
        VX_Cleanup();
        SV_Cleanup();
        QCOMPARE(l.lateCalls.load(), 0);

        QCOMPARE(l.firstType, VX_DATA_HEADER);
        QVERIFY(l.opened);
        QCOMPARE(l.videoRefused, 0);
        const int w = stream == 0 ? VXSIM_MAIN_WIDTH : VXSIM_SUB_WIDTH;
        const int h = stream == 0 ? VXSIM_MAIN_HEIGHT : VXSIM_SUB_HEIGHT;
        QCOMPARE(l.info.width, w);
        QCOMPARE(l.info.height, h);
        // One full luma plane and two chroma planes of half width and height: 640 x 480 would give
        // 307200 + 2 * 76800 = 460800 bytes after the prefix.
        QCOMPARE(l.last.size(), size_t(SV_PICTURE_PREFIX + w * h + 2 * (w / 2) * (h / 2)));

        int px, py, pw, ph;
        vxsim_patch_rect(stream, &px, &py, &pw, &ph);
        int cy, cu, cv;
        vxsim_patch_yuv(channel, stream, &cy, &cu, &cv);
        // The middle of the patch, away from its edges, where lossy coding mixes neighbouring
        // colours. Chroma planes are read at half these coordinates.
        const int x = px + pw / 2;
        const int y = py + ph / 2;
        QVERIFY(qAbs(deliveredSample(l.last, w, h, 0, x, y) - cy) <= 6);
        QVERIFY2(qAbs(deliveredSample(l.last, w, h, 1, x / 2, y / 2) - cv) <= 6, "V plane first");
        QVERIFY2(qAbs(deliveredSample(l.last, w, h, 2, x / 2, y / 2) - cu) <= 6, "U plane second");

        int r, g, b;
        vxsim_patch_rgb(channel, stream, &r, &g, &b);
        for (const QString& file : {jpeg, bmp}) {
            QImage image(file);
            QVERIFY2(!image.isNull(), qPrintable(file));
            QCOMPARE(image.size(), QSize(w, h));
            const QColor c = image.pixelColor(x, y);
            // A wider margin than for the planes, since the colour has also been converted to RGB
            // and, in the JPEG, compressed once more.
            QVERIFY2(qAbs(c.red() - r) <= 16 && qAbs(c.green() - g) <= 16 && qAbs(c.blue() - b) <= 16,
                     qPrintable(file + " " + c.name()));
        }

        // In the simulator's channels the odd ones carry sound, so this runs for the channel 1 row
        // only.
        if (channel % 2 == 1) {
            QVERIFY(l.audio);
            QCOMPARE(l.soundInfo.nIsVideo, 0);
            QCOMPARE(l.soundInfo.sampleRate, VXSIM_AUDIO_RATE);
            QCOMPARE(l.soundInfo.channels, 1);
            // Sound must add up to whole packets at two bytes a sample.
            QCOMPARE(l.pcmBytes % (2 * VXSIM_AUDIO_PACKET), size_t(0));
        }
    }
};

// QImage and QColor work without a GUI application, so the test needs no display.
QTEST_GUILESS_MAIN(TestStrevoLive)
#include "tst_strevolive.moc"
