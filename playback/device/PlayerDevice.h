#ifndef PLAYERDEVICE_H
#define PLAYERDEVICE_H

#include "playback/device/ArchiveRecord.h"
#include "playback/device/DeviceBlock.h"
#include "playback/device/RecordFileQuery.h"
#include "playback/device/RecordFilters.h"
#include "playback/device/StreamInfo.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class PlaybackRenderer;
class PlayerDevice;
using PlayerDevicePtr = std::shared_ptr<PlayerDevice>;

// One device of the playback side: the logged-in recorder or one of its
// channels (kind 1), or a device reached directly (0) or through the cloud
// (2). Always held through PlayerDevicePtr; Global keeps the one object of
// each id, which the device layer's maps and threads share.
//
// Threads: the device layer's data callbacks read the flags and ports and
// write the decoder ports and the audio format on library threads, and
// onReplayProgress runs on the decoder thread; those fields are atomic or
// locked. Everything else belongs to the GUI thread.
class PlayerDevice : public QObject {
    Q_OBJECT
public:
    enum Kind { Direct = 0, Recorder = 1, Cloud = 2, RecorderLike = 3 };
    enum ReplayState { NeverStarted = -1, Playing = 0, Paused = 1, Stopped = 7 };

    // The way to make one: the last owner may let go of it on a library
    // thread, and a QObject is deleted on its own thread.
    static PlayerDevicePtr create();
    explicit PlayerDevice(QObject* parent = nullptr);
    ~PlayerDevice() override;

    // Identity and connection.
    std::string id;
    std::string name;
    std::string recordName; // the live side's record name
    DeviceBlock block;
    int32_t kind = Direct;
    std::string cloudUser;     // settings: cloud/user, cloud/password
    std::string cloudPassword;
    std::string capabilityString; // reply 1020's SystemConfigString

    // State from statuses (GUI thread).
    bool online = false;
    bool loginReported = true;

    // Login and streams, shared with the data callbacks.
    std::atomic<int64_t> loginId{0};
    std::atomic<bool> sharedLogin{false};
    std::atomic<int64_t> streamHandle{-1}; // live handle, 0 a replay, -1 nothing open
    std::atomic<int64_t> livePort{-1};
    std::atomic<int64_t> replayPort{-1};
    std::atomic<bool> liveStreamOpen{false};
    std::atomic<bool> replayOpen{false};
    std::atomic<bool> firstFrame{false};
    std::atomic<int32_t> renderIndex{-1};
    std::atomic<int32_t> speed{0}; // 0 normal, 2..32 fast, -2..-32 slow
    std::atomic<int32_t> traceCounter{0};

    // Replay (GUI thread, but the position from the decoder thread).
    std::atomic<int32_t> replayState{NeverStarted}; // written by the window
    int32_t streamIndex = 1;
    int32_t streamOption = 0;
    std::atomic<double> replayPosition{0}; // ms of the last decoded frame
    double replayBase = 0;                  // ms since the epoch the position counts from
    std::atomic<bool> aboutToFinish{false};
    int32_t restartRenderIndex = -1;
    std::string replayStartText; // "yyyyMMddHHmmss"

    // Search.
    int32_t searchSource = 0;
    int32_t searchRecordType = 0;
    int32_t searchMedia = 0;
    int32_t searchStream = 0;
    std::string queryDayText; // "yyyyMMdd"
    RecordFilters filters;
    std::unique_ptr<RecordFileQuery> fileQuery;

    // A recorder's channel.
    QPointer<PlayerDevice> parentDevice; // the recorder; not owned
    int32_t channelIndex = -1; // 0-based
    QString channelName;

    QString displayName() const;
    bool isLoggedIn() const { return loginId.load() > 0; }
    bool isNvr() const;
    bool isNvrChannel() const;
    // A channel gets no capability reply of its own: it reads its recorder's.
    std::string capabilities() const;

    // The cell that draws this device; not owned. Once setRenderer returns,
    // no picture reaches the previous one.
    void setRenderer(PlaybackRenderer* renderer);
    PlaybackRenderer* renderer() const;
    // Hands a decoded picture to the renderer; false without one.
    bool feedRenderer(const unsigned char* data, int len, int width, int height);

    int login();
    int logout();

    std::vector<ArchiveRecordPtr> records() const;
    void addRecord(ArchiveRecordPtr r);
    void clearRecords();
    void setCurrentRecord(ArchiveRecordPtr r, int index);
    ArchiveRecordPtr currentRecord() const;
    int currentRecordIndex() const;
    bool nextRecord();
    bool isReplayAtEnd() const;

    std::map<std::string, PlayerDevicePtr> channels() const { return m_channels; }
    void addChannel(PlayerDevicePtr child);
    void removeChannel(const std::string& channelId) { m_channels.erase(channelId); }
    void setName(QString text) { channelName = text; }
    std::string monthDays(const char* yyyyMM) const;
    void setMonthDays(const char* yyyyMM, const char* days);

    int startRealPlay(int index);
    int stopRealPlay();
    int openReplayFile(int index, const char* fileName);
    int openReplayAt(int index, const char* time);
    int restartReplay();
    int closeReplay();
    // value: a number, or for a seek on a recorder channel the address of
    // the time text, hence pointer-sized.
    int controlReplay(int cmd, intptr_t value);
    int clearRender();
    void closeAll();

    // From a stream header (library thread) or with no new format (GUI
    // thread): the format is kept and applied to the playback sound output
    // on the GUI thread.
    void startAudio(const AudioStreamInfo* info);
    AudioStreamInfo audioFormat() const;
    void stopAudio();
    void setAudioPause(bool pause);
    int capture(const char* path);
    void onReplayProgress(double t);

    int queryLocalRecords();
    int queryDay();
    int queryMonth(const char* yyyyMM);
    int searchRecordFiles(const char* startTime, const char* endTime, const char* mediaType,
                          const char* streamIndexText, int page);

private:
    PlayerDevicePtr canonical() const;
    void applyAudioFormat();

    mutable std::mutex m_rendererLock; // guards m_renderer; held while a picture is handed over
    PlaybackRenderer* m_renderer = nullptr;

    mutable std::mutex m_mutex; // guards the record list, the current record and its index
    std::vector<ArchiveRecordPtr> m_records;
    ArchiveRecordPtr m_current;
    int m_currentIndex = -1;

    mutable std::mutex m_audioLock; // guards m_audio
    AudioStreamInfo m_audio{};

    std::map<std::string, PlayerDevicePtr> m_channels;
    std::map<std::string, std::string> m_monthCache;
};

#endif // PLAYERDEVICE_H
