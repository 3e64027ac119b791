#ifndef VEXANETIMPL_H
#define VEXANETIMPL_H

#include "device/PlaybackEntries.h"
#include "playback/device/PlaybackRoutes.h"
#include "playback/device/PlayerDevice.h"

#include <atomic>
#include <cstdint>
#include <memory>

class AudioPlayer;
struct RealFrameInfo;
struct DecodeFrameInfo;

// The playback side's door to the device and decoding libraries: logins
// by device kind, replays and their controls, live streams, record
// searches, and the three data callbacks that carry replayed and live data
// into the playback side's own decoder ports and decoded pictures into the
// devices' cells. It also takes the device library's statuses and replies
// first (PlaybackEntries) and posts them to the event bridge.
//
// Threads: the operations run on the GUI thread, the data and status
// entries on the libraries' threads. Between uninit and the next init
// every entry a library thread can reach returns at once.
class VexanetImpl : public PlaybackEntries {
public:
    enum Command { kPause = 1, kResume = 2, kFast = 3, kSlow = 4, kSeek = 5, kSingleFrame = 6, kStop = 7 };

    explicit VexanetImpl(AudioPlayer* playbackAudio);
    ~VexanetImpl() override;

    // The one object; empty before start-up. Any thread.
    static std::shared_ptr<VexanetImpl> instance();
    static void setInstance(std::shared_ptr<VexanetImpl> impl);

    int init();
    int uninit();
    bool isClosing() const { return m_closing.load(); }

    int statusCallback(int loginId, int status, const void* data, void* user);
    int auxResponseCallback(int loginId, int type, const char* text, void* user);
    void statusEntry(int loginHandle, int status, const void* data, void* user) override;
    void replyEntry(int loginHandle, int type, const char* text, void* user) override;

    int deviceLogin(PlayerDevicePtr dev);
    int deviceLogout(PlayerDevicePtr dev);
    void attachLogin(int loginId, PlayerDevicePtr dev);
    void detachLogin(PlayerDevicePtr dev);
    PlayerDevicePtr findByLoginId(int loginId) const;
    PlayerDevicePtr findByRenderIndex(int renderIndex) const;

    int openReplay(int renderIndex, PlayerDevicePtr dev, const char* text);
    int closeReplay(int renderIndex, PlayerDevicePtr dev);
    // value: a number, or for a seek on a recorder channel the address of
    // the time text "yyyyMMddHHmmss".
    int ControlReplay(PlayerDevicePtr dev, int cmd, intptr_t value);
    int startRealPlay(int renderIndex, PlayerDevicePtr dev);
    int stopRealPlay(PlayerDevicePtr dev);

    int queryDay(PlayerDevicePtr channel);
    int queryMonth(PlayerDevicePtr channel, const char* yyyyMM);
    int queryLocalRecords(PlayerDevicePtr dev);
    int sendXmlCommand(PlayerDevicePtr dev, int cmd, const char* xml);
    int GetRecordTimeFromFile(const char* path);
    int savePicture(int width, int height, const char* yuv, unsigned char* rgb, int bits);

    // How video goes into a decoder port (SV_InputVideoData); tests put a
    // full decoder in its place. Null restores the library's.
    using VideoInput = int (*)(int port, const unsigned char* data, int len, int frameFlag, int64_t stamp);
    static void setVideoInput(VideoInput input);
    // How the data callbacks pause between attempts; tests count the pauses
    // in place of sleeping. Null restores the real sleep.
    using Pause = void (*)(int ms);
    static void setPause(Pause pause);

    static int RealData_CB(int handle, int dataType, const unsigned char* data, int len, RealFrameInfo* frame);
    static int ReplayData_CB(int loginId, int dataType, const unsigned char* data, int len,
                             RealFrameInfo* frame);
    static void DecDataCB(int port, const unsigned char* data, int len, DecodeFrameInfo* info, void* layer);

private:
    struct Stream; // live or replay, in the data callbacks

    int onData(const Stream& s, int dataType, const unsigned char* data, int len, RealFrameInfo* frame);
    int openPort(const Stream& s, PlayerDevice& dev, const unsigned char* header, int len);
    int inputVideo(const Stream& s, PlayerDevice& dev, const unsigned char* data, int len,
                   RealFrameInfo* frame);
    int inputAudio(const Stream& s, PlayerDevice& dev, const unsigned char* data, int len,
                   RealFrameInfo* frame);
    void onDecoded(int port, const unsigned char* data, int len, DecodeFrameInfo* info);
    void releasePort(std::atomic<int64_t>& port);
    void releaseReplay(PlayerDevice& dev);
    void releaseLive(PlayerDevice& dev);
    static void trace(const PlayerDevice& dev, const char* format, int a, int b);
    static void pause50ms();

    std::atomic<bool> m_closing{false};
    std::atomic<int> m_liveStarting{0}; // live streams being opened
    std::atomic<int> m_decoding{0};     // decode callbacks inside the layer
    std::atomic<AudioPlayer*> m_audio;
    PlaybackRoutes m_routes;
};

#endif // VEXANETIMPL_H
