#include "device/AudioPlayer.h"

#include "common/DebugLog.h"
#include "device/Generator.h"

#include <QAudioDeviceInfo>
#include <QAudioOutput>
#include <QCoreApplication>

#include <algorithm>
#include <utility>
#include <cstring>

namespace {

AudioPlayer* g_playbackPlayer = nullptr; // GUI thread only

void deletePlaybackPlayer()
{
    delete g_playbackPlayer;
    g_playbackPlayer = nullptr;
}

} // namespace

AudioPlayer::AudioPlayer(QObject* parent)
    : QThread(parent)
{
    m_device = new Generator(this);
    // Queued, so that the output is always made on the player's own thread.
    connect(this, &AudioPlayer::startPlay, this, &AudioPlayer::onStartPlay, Qt::QueuedConnection);
}

AudioPlayer::~AudioPlayer()
{
    m_outputReady = false;
    releaseOutput();
}

// The sound system's output runs the pending events while it is deleted,
// so a queued start can come in the middle: the member is cleared first,
// and an output made meanwhile goes too.
void AudioPlayer::releaseOutput()
{
    while (QAudioOutput* output = std::exchange(m_output, nullptr)) {
        output->stop();
        delete output;
    }
}

AudioPlayer* AudioPlayer::instance()
{
    if (!g_playbackPlayer) {
        g_playbackPlayer = new AudioPlayer(nullptr);
        // Before the application object goes, while the audio system is there.
        qAddPostRoutine(deletePlaybackPlayer);
    }
    return g_playbackPlayer;
}

void AudioPlayer::setIdentity(int identity)
{
    m_identity = identity;
}

bool AudioPlayer::setFormat(int sampleRate, int sampleSize, int channels)
{
    m_stopped = true;
    if (sampleRate < 4000 || sampleRate > 48000)
        sampleRate = 8000;
    // The header's values are the recorder's: keep them in a range that
    // gives a usable buffer bound.
    if (channels < 1 || channels > 8)
        channels = 1;
    if (sampleSize != 8 && sampleSize != 16)
        sampleSize = 16;

    m_format.setSampleRate(sampleRate);
    m_format.setSampleSize(sampleSize);
    m_format.setChannelCount(channels);
    m_format.setCodec(QStringLiteral("audio/pcm"));
    // 8-bit PCM is unsigned by convention, 16-bit signed.
    m_format.setSampleType(sampleSize == 8 ? QAudioFormat::UnSignedInt : QAudioFormat::SignedInt);
    m_format.setByteOrder(QAudioFormat::LittleEndian);
    // About one second of sound; a stalled output drops the oldest.
    m_maxBytes = qint64(sampleRate) * channels * (sampleSize / 8);

    const QAudioDeviceInfo device = QAudioDeviceInfo::defaultOutputDevice();
    if (device.isNull()) {
        debugLog(0, "QAudioDeviceInfo::defaultOutputDevice DeviceName is NULL\n");
        return false;
    }
    if (!device.isFormatSupported(m_format)) {
        debugLog(0, "JDefault format not supported, trying to use the nearest\n");
        return false;
    }
    return true;
}

void AudioPlayer::onStartPlay(int identity)
{
    if (identity != m_identity)
        return;
    m_paused = false;
    m_outputReady = false;
    releaseOutput();
    m_output = new QAudioOutput(QAudioDeviceInfo::defaultOutputDevice(), m_format, this);
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // The first pull before any sound plays silence.
        m_lastChunk.append(4, '\0');
        m_pcm.reserve(int(m_maxBytes.load()));
    }
    if (m_device->isOpen())
        m_device->close();
    m_device->open(QIODevice::ReadOnly);
    m_received = 0;
    m_output->start(m_device);
    m_output->setVolume(m_soundEnabled ? m_volume : 0.0);
    m_outputReady = true;
    m_stopped = false;
}

void AudioPlayer::write(int identity, const char* pcm, int len)
{
    if (!pcm || len <= 0 || identity != m_identity || m_stopped || m_paused || !m_soundEnabled
        || !m_outputReady)
        return;
    std::lock_guard<std::mutex> lock(m_lock);
    const int max = int(m_maxBytes.load());
    if (max <= 0)
        return;
    m_received += len;
    if (len >= max) {
        m_pcm.resize(0);
        m_pcm.append(pcm + (len - max), max);
        return;
    }
    const int excess = m_pcm.size() + len - max;
    if (excess > 0)
        m_pcm.remove(0, excess);
    m_pcm.append(pcm, len);
}

qint64 AudioPlayer::takePcm(char* out, qint64 maxlen)
{
    if (maxlen <= 0)
        return 0;
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_pcm.isEmpty()) {
        const int n = int(std::min<qint64>(maxlen, m_pcm.size()));
        std::memcpy(out, m_pcm.constData(), size_t(n));
        m_lastChunk.resize(n); // own bytes, no sharing with m_pcm
        std::memcpy(m_lastChunk.data(), out, size_t(n));
        m_pcm.remove(0, n);
        return n;
    }
    if (!m_lastChunk.isEmpty()) {
        // Repeat the last sound rather than leave a gap.
        const int n = int(std::min<qint64>(maxlen, m_lastChunk.size()));
        std::memcpy(out, m_lastChunk.constData(), size_t(n));
        return n;
    }
    return -1;
}

qint64 AudioPlayer::bufferedBytes() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_pcm.size();
}

void AudioPlayer::clearBuffers()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_pcm.resize(0);
    m_lastChunk.clear();
}

void AudioPlayer::setPause(bool pause)
{
    m_paused = pause;
    if (pause) {
        if (m_output) {
            m_output->suspend();
            std::lock_guard<std::mutex> lock(m_lock);
            m_pcm.resize(0);
        }
        return;
    }
    if (m_output)
        m_output->resume();
    else
        onStartPlay(m_identity);
}

void AudioPlayer::stop(int identity)
{
    if (identity != m_identity)
        return;
    m_device->close();
    if (QAudioOutput* output = std::exchange(m_output, nullptr)) {
        m_stopped = true;
        m_outputReady = false;
        output->stop();
        clearBuffers();
        // A start that comes in while it goes stands.
        delete output;
    }
}

void AudioPlayer::applyVolume(double volume)
{
    if (m_output)
        m_output->setVolume(volume);
}

void AudioPlayer::setVolume(double volume)
{
    m_volume = volume;
    applyVolume(volume);
}

void AudioPlayer::onVolumeChanged(int volume)
{
    setVolume(volume * 0.01);
}

void AudioPlayer::setVolumeEnable(bool enable)
{
    m_soundEnabled = enable;
    applyVolume(enable ? m_volume : 0.0);
    emit volumeEnable(enable);
}
