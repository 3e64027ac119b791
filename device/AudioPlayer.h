#ifndef AUDIOPLAYER_H
#define AUDIOPLAYER_H

#include <QAudioFormat>
#include <QByteArray>
#include <QThread>

#include <atomic>
#include <mutex>

class QAudioOutput;
class Generator;

// Plays decoded PCM through the default audio output. Decoder threads
// append with write(); the output pulls through Generator on the GUI
// thread. Only calls that carry the player's identity are heard, so one
// source plays at a time. The thread is never started: the player works in
// its methods, its slots and the pulled device, all on the GUI thread
// except write().
class AudioPlayer : public QThread {
    Q_OBJECT
public:
    explicit AudioPlayer(QObject* parent = nullptr);
    ~AudioPlayer() override;

    // The process-wide playback player, made on the GUI thread on first use.
    static AudioPlayer* instance();

    void setIdentity(int identity);
    int identity() const { return m_identity; }
    bool setFormat(int sampleRate, int sampleSize, int channels);
    QAudioFormat format() const { return m_format; }

    // Any thread. Dropped unless the identity matches and the player plays.
    void write(int identity, const char* pcm, int len);

    void setPause(bool pause);
    void stop(int identity);
    void setVolume(double volume);
    double volume() const { return m_volume; } // the level the mute goes back to
    void setVolumeEnable(bool enable);
    bool isVolumeEnabled() const { return m_soundEnabled; }

    QAudioOutput* output() const { return m_output; }
    // Bytes written and not yet pulled; at most maxBufferedBytes().
    qint64 bufferedBytes() const;
    qint64 maxBufferedBytes() const { return m_maxBytes; }
    // Bytes write() accepted since the output was last opened.
    qint64 receivedBytes() const { return m_received; }

    // Generator::readData: the next PCM, or the last chunk again when none
    // came; -1 when there never was any.
    qint64 takePcm(char* out, qint64 maxlen);

signals:
    void startPlay(int identity);
    void volumeEnable(bool enable);

public slots:
    void onStartPlay(int identity);
    void onVolumeChanged(int volume);

private:
    void applyVolume(double volume);
    void clearBuffers();
    void releaseOutput();

    std::atomic<bool> m_stopped{true};
    std::atomic<bool> m_paused{false};
    std::atomic<bool> m_soundEnabled{true};
    std::atomic<int> m_identity{-1};
    double m_volume = 1.0;
    QAudioOutput* m_output = nullptr;
    std::atomic<bool> m_outputReady{false}; // m_output exists, for write()
    Generator* m_device = nullptr;
    QAudioFormat m_format;
    std::atomic<qint64> m_maxBytes{0};
    std::atomic<qint64> m_received{0};

    mutable std::mutex m_lock; // guards m_pcm and m_lastChunk
    QByteArray m_pcm;
    QByteArray m_lastChunk;
};

#endif // AUDIOPLAYER_H
