#ifndef LIVECONTROL_H
#define LIVECONTROL_H

#include <QList>

#include <cstdint>
#include <memory>
#include <mutex>

struct DeviceRecord;
struct StreamSlot;
struct RealFrameInfo;
struct DecodeFrameInfo;
class AudioPlayer;
class FrameSink;

// Runs the live streams of device records: login and logout, streams fed
// into decoder ports and decoded pictures handed to the attached renderers,
// recording, snapshots, live sound. Stream state lives in the records.
//
// Threads: onRealData runs on the device library's threads, onDecodedFrame
// on the decoder threads, everything else on the GUI thread. A stop waits
// for data callbacks inside a port before it frees the port, and a renderer
// no longer receives pictures once stopRealPlay or switchStream returned.
class LiveControl {
public:
    // Milliseconds of a monotonic clock; tests inject their own.
    using Clock = uint64_t (*)();
    // How a key frame is asked for: (login handle, stream, channel index).
    using KeyFrameRequest = int (*)(int loginHandle, int stream, int channelIndex);

    LiveControl();
    ~LiveControl();

    int login(DeviceRecord* dev);
    int logout(DeviceRecord* dev);
    int startRealPlay(DeviceRecord* dev, FrameSink* renderer, int stream);
    int stopRealPlay(DeviceRecord* dev, FrameSink* renderer, int stream);
    int switchStream(DeviceRecord* dev, FrameSink* renderer, int stream);
    int moveRender(DeviceRecord* dev, FrameSink* from, FrameSink* to, int stream);
    // On 0 the slot records, and its recordFolder names the folder given.
    int startRecord(DeviceRecord* dev, int stream, const char* path);
    int stopRecord(DeviceRecord* dev, int stream);
    // The library ended the recording of the live stream `realHandle` by
    // itself (its writing failed): that slot's recording flag is cleared.
    // The record among `records` whose slot it was, with its stream; null
    // when no slot records with that handle.
    static DeviceRecord* endFailedRecording(const QList<DeviceRecord*>& records, int realHandle, int* stream);
    int capturePicture(DeviceRecord* dev, int stream, int pictureType, const char* path);
    int forceKeyFrame(DeviceRecord* dev);
    int setAudioFormat(DeviceRecord* dev);
    void startSound();
    void stopSound();

    AudioPlayer* audioPlayer() const { return m_audio.get(); }

    static int onRealData(int realHandle, int dataType, const unsigned char* data, int len,
                          RealFrameInfo* info);
    static void onDecodedFrame(int port, const unsigned char* data, int len,
                               DecodeFrameInfo* info, void* user);
    static int checkFrameTrailer(const unsigned char* frame, int len, unsigned frameFlag,
                                 DeviceRecord* dev);

    // Null restores the system's monotonic clock.
    static void setClock(Clock clock);
    static uint64_t now();
    // Null restores the device library's request.
    static void setKeyFrameRequest(KeyFrameRequest request);

private:
    static void shutSlot(StreamSlot& slot, bool stopLive);
    static bool openPlayer(DeviceRecord* dev, StreamSlot& slot, int port);
    static void refuseHeader(StreamSlot& slot, int port, int len);

    std::unique_ptr<AudioPlayer> m_audio;

    // The lock of a slot's renderer list: held while the list changes and
    // while onDecodedFrame hands a picture to the listed renderers; never
    // while a library function runs. One lock per stripe of slots, so that
    // the decoders of different streams do not wait for each other's copies.
    static std::mutex& renderersLock(const StreamSlot& slot);
    static constexpr int kRendererLockStripes = 64;
    static std::mutex s_renderersLocks[kRendererLockStripes];
};

#endif // LIVECONTROL_H
