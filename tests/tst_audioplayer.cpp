/*
 * Runs AudioPlayer through its public calls. Sound goes in through write, which filters by
 * identity and keeps a bounded buffer, and comes out through takePcm, which several tests call
 * themselves in place of the audio output. Most tests begin with startLive, because write needs an
 * identity, a format and an open output before it keeps anything. The output opens from a
 * startPlay signal that waits in the event queue, so opening is polled for, while buffer checks
 * follow their write directly.
 */
#include "device/AudioPlayer.h"

#include <QAudioDeviceInfo>
#include <QAudioOutput>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <thread>

namespace {

// Mono 440 Hz tone; 8000 Hz for 400 ms gives 3200 samples, so 6400 bytes. The peak of 8000 stays
// well inside the 16-bit range, and the loop sets every sample of the uninitialized buffer.
QByteArray sine16(int sampleRate, int milliseconds)
{
    const int samples = sampleRate * milliseconds / 1000;
    QByteArray pcm(samples * 2, Qt::Uninitialized);
    auto* out = reinterpret_cast<int16_t*>(pcm.data());
    for (int i = 0; i < samples; ++i)
        out[i] = int16_t(8000 * std::sin(2 * M_PI * 440 * i / sampleRate));
    return pcm;
}

// Turns a negative takePcm result into a null array, which isNull() tells apart from the merely
// empty array of a zero result. The 0x55 filling makes bytes that are counted but not written show
// up in a comparison.
QByteArray take(AudioPlayer& player, int maxlen)
{
    QByteArray out(maxlen, '\x55');
    const qint64 n = player.takePcm(out.data(), maxlen);
    return n < 0 ? QByteArray() : out.left(int(n));
}

} // namespace

// Between a write and its check the tests do not return to the event loop,
// so the output pulls nothing in between.
class TestAudioPlayer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void setFormat_data();
    void setFormat();
    void onlyTheOwnIdentityIsHeard();
    void lastChunkRepeatsWhenNoSoundCame();
    void bufferKeepsTheNewestSecond();
    void resumeOpensANeverStartedPlayer();
    void muteKeepsTheVolume();
    void soundReachesTheOutput();
    void stopClearsEverything();
    void startPendingWhileTheOutputGoes();

private:
    void startLive(AudioPlayer& player)
    {
        player.setIdentity(1);
        QVERIFY(player.setFormat(8000, 16, 1));
        // The signal's slot runs from the event loop, so the output is waited for here; callers
        // may use output() straight after.
        emit player.startPlay(1);
        QTRY_VERIFY(player.output());
    }
};

void TestAudioPlayer::initTestCase()
{
    // A skip in initTestCase skips every test of the class, so a machine without a sound device
    // reports no failures.
    if (QAudioDeviceInfo::defaultOutputDevice().isNull())
        QSKIP("no audio output: start pulseaudio -D --exit-idle-time=-1");
}

void TestAudioPlayer::setFormat_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("expectRate");
    QTest::addColumn<int>("expectChannels");
    QTest::addColumn<int>("sampleType");
    // One second of sound in bytes: rate times channels times bytes per sample, e.g. 16000 * 2 * 2
    // = 64000 for the stereo row.
    QTest::addColumn<qint64>("bound");
    QTest::newRow("96 kHz is refused") << 96000 << 16 << 1 << 8000 << 1
                                       << int(QAudioFormat::SignedInt) << qint64(16000);
    QTest::newRow("below 4 kHz") << 3999 << 16 << 1 << 8000 << 1 << int(QAudioFormat::SignedInt)
                                 << qint64(16000);
    QTest::newRow("stereo keeps its rate") << 16000 << 16 << 2 << 16000 << 2
                                           << int(QAudioFormat::SignedInt) << qint64(64000);
    QTest::newRow("8-bit is unsigned") << 8000 << 8 << 1 << 8000 << 1
                                       << int(QAudioFormat::UnSignedInt) << qint64(8000);
    // Neither 13 bits nor 0 channels is usable, so 16-bit mono is expected and the bound is 8000 *
    // 2 = 16000.
    QTest::newRow("nonsense header") << 8000 << 13 << 0 << 8000 << 1
                                     << int(QAudioFormat::SignedInt) << qint64(16000);
}

void TestAudioPlayer::setFormat()
{
    QFETCH(int, rate);
    QFETCH(int, bits);
    QFETCH(int, channels);
    QFETCH(int, expectRate);
    QFETCH(int, expectChannels);
    QFETCH(int, sampleType);
    QFETCH(qint64, bound);
    AudioPlayer player;
    // True is expected for the refused rows too: setFormat falls back to a usable format, and only
    // format() shows the difference.
    QVERIFY(player.setFormat(rate, bits, channels));
    QCOMPARE(player.format().sampleRate(), expectRate);
    QCOMPARE(player.format().channelCount(), expectChannels);
    QCOMPARE(int(player.format().sampleType()), sampleType);
    QCOMPARE(player.format().byteOrder(), QAudioFormat::LittleEndian);
    QCOMPARE(player.maxBufferedBytes(), bound);
}

void TestAudioPlayer::onlyTheOwnIdentityIsHeard()
{
    AudioPlayer player;
    startLive(player);
    const QByteArray pcm(320, '\x11');

    player.write(2, pcm.constData(), pcm.size());
    QCOMPARE(player.bufferedBytes(), qint64(0));
    player.write(1, pcm.constData(), pcm.size());
    QCOMPARE(player.bufferedBytes(), qint64(320));

    emit player.startPlay(2); // another source asks for the output: ignored
    player.stop(2);
    QVERIFY(player.output());
    QCOMPARE(player.bufferedBytes(), qint64(320));

    // Pausing drops the 320 bytes already held as well as later writes, so the final 320 below can
    // only come from the last write.
    player.setPause(true);
    QCOMPARE(player.bufferedBytes(), qint64(0));
    player.write(1, pcm.constData(), pcm.size());
    QCOMPARE(player.bufferedBytes(), qint64(0));
    player.setPause(false);

    player.setVolumeEnable(false);
    player.write(1, pcm.constData(), pcm.size());
    QCOMPARE(player.bufferedBytes(), qint64(0));
    player.setVolumeEnable(true);
    player.write(1, pcm.constData(), pcm.size());
    QCOMPARE(player.bufferedBytes(), qint64(320));
}

void TestAudioPlayer::lastChunkRepeatsWhenNoSoundCame()
{
    AudioPlayer player;
    // A request for zero bytes answers 0 even before any sound, and the null buffer is not
    // touched.
    QCOMPARE(player.takePcm(nullptr, 0), qint64(0));
    QVERIFY(take(player, 64).isNull()); // never any sound: -1
    startLive(player);
    // Once started but still without sound, a request for 64 bytes gets just 4 zero bytes.
    QCOMPARE(take(player, 64), QByteArray(4, '\0'));

    QByteArray pcm(100, Qt::Uninitialized);
    for (int i = 0; i < pcm.size(); ++i)
        pcm[i] = char(i);
    player.write(1, pcm.constData(), pcm.size());
    QCOMPARE(take(player, 60), pcm.left(60));
    // 40 of the 100 bytes are left, so the large request comes back short. Those 40 then repeat,
    // and a request for 10 gets the first 10 of them.
    QCOMPARE(take(player, 4096), pcm.mid(60));
    QCOMPARE(take(player, 4096), pcm.mid(60));
    QCOMPARE(take(player, 10), pcm.mid(60, 10));
}

void TestAudioPlayer::bufferKeepsTheNewestSecond()
{
    AudioPlayer player;
    startLive(player); // 8000 Hz, 16 bit, mono: 16000 bytes a second
    // 25 chunks make 25000 bytes, 9000 over the limit, so the oldest nine ('a' to 'i') are dropped
    // and reading starts at 'j'.
    for (int chunk = 0; chunk < 25; ++chunk) {
        const QByteArray pcm(1000, char('a' + chunk));
        player.write(1, pcm.constData(), pcm.size());
    }
    QCOMPARE(player.bufferedBytes(), qint64(16000));
    QCOMPARE(take(player, 1000), QByteArray(1000, char('a' + 9)));

    // A single write larger than the whole limit is cut to the same 16000 bytes.
    const QByteArray huge(40000, 'z');
    player.write(1, huge.constData(), huge.size());
    QCOMPARE(player.bufferedBytes(), qint64(16000));
}

void TestAudioPlayer::resumeOpensANeverStartedPlayer()
{
    AudioPlayer player;
    player.setIdentity(3);
    QVERIFY(player.setFormat(8000, 16, 1));
    QVERIFY(!player.output());
    // No startPlay was emitted; lifting the pause opens the output before the call returns, as the
    // check has no wait.
    player.setPause(false);
    QVERIFY(player.output());
    const QByteArray pcm(64, '\x22');
    player.write(3, pcm.constData(), pcm.size());
    QCOMPARE(player.bufferedBytes(), qint64(64));
}

void TestAudioPlayer::muteKeepsTheVolume()
{
    AudioPlayer player;
    startLive(player);
    QSignalSpy enabled(&player, &AudioPlayer::volumeEnable);
    player.setVolume(0.6);
    QVERIFY(qFuzzyCompare(player.output()->volume(), 0.6));
    player.setVolumeEnable(false);
    QVERIFY(!player.isVolumeEnabled());
    QCOMPARE(player.output()->volume(), 0.0);
    player.setVolumeEnable(true);
    QVERIFY(qFuzzyCompare(player.output()->volume(), 0.6));
    // One signal for muting and one for unmuting; setVolume emits none.
    QCOMPARE(enabled.size(), 2);
    QCOMPARE(enabled[0][0].toBool(), false);
    // This slot takes percent, so 30 becomes 0.3.
    player.onVolumeChanged(30);
    QVERIFY(qFuzzyCompare(player.output()->volume(), 0.3));
}

void TestAudioPlayer::soundReachesTheOutput()
{
    AudioPlayer player;
    startLive(player);
    const QByteArray pcm = sine16(8000, 400);
    // A decoder thread writes in 20 ms blocks while the output pulls.
    std::thread decoder([&player, &pcm] {
        // 20 blocks of 320 bytes, paced faster than they play; the total of 6400 stays below the
        // 16000 limit, so none is dropped.
        for (int at = 0; at < pcm.size(); at += 320) {
            player.write(1, pcm.constData() + at, 320);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    QTRY_VERIFY_WITH_TIMEOUT(player.output()->processedUSecs() > 0, 5000);
    // Joined before the drain check, so that no late write can refill the buffer.
    decoder.join();
    QTRY_COMPARE_WITH_TIMEOUT(player.bufferedBytes(), qint64(0), 5000);
    QCOMPARE(player.output()->error(), QAudio::NoError);
    QVERIFY(player.output()->state() != QAudio::StoppedState);
}

void TestAudioPlayer::stopClearsEverything()
{
    AudioPlayer player;
    startLive(player);
    const QByteArray pcm(64, '\x22');
    player.write(1, pcm.constData(), pcm.size());
    player.stop(1);
    QVERIFY(!player.output());
    QCOMPARE(player.bufferedBytes(), qint64(0));
    QVERIFY(take(player, 64).isNull());
    // After a stop, even the player's own identity is refused until the next start.
    player.write(1, pcm.constData(), pcm.size());
    QCOMPARE(player.bufferedBytes(), qint64(0));
}

// The sound system's output runs the pending events while it is deleted:
// a start waiting in the queue then comes inside the stop, or inside the
// next start's deletion of the old output.
void TestAudioPlayer::startPendingWhileTheOutputGoes()
{
    AudioPlayer player;
    startLive(player);
    emit player.startPlay(1);
    player.stop(1);
    QTRY_VERIFY(player.output());
    QVERIFY(player.output()->state() != QAudio::StoppedState);
    for (int i = 0; i < 3; ++i)
        emit player.startPlay(1);
    // The output already exists, so this passes without running the event loop and the three
    // starts are still queued when stop is called. They then run during the stop or in
    // processEvents, and an output must be there again.
    QTRY_VERIFY(player.output());
    player.stop(1);
    QCoreApplication::processEvents();
    QVERIFY(player.output());
    // Nothing is queued any more, so this stop is final.
    player.stop(1);
    QVERIFY(!player.output());
}

QTEST_GUILESS_MAIN(TestAudioPlayer)
#include "tst_audioplayer.moc"
