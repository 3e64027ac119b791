#ifndef LIVECONTROL_H
#define LIVECONTROL_H

#include <QMutex>

struct DeviceRecord;
struct RealFrameInfo;
struct DecodeFrameInfo;
class AudioPlayer;
class FrameSink;

// Runs the live streams of device records: login and logout, streams fed
// into decoder ports and decoded pictures handed to the attached renderers,
// recording, snapshots, live sound. Stream state lives in the records.
class LiveControl {
public:
    LiveControl();
    ~LiveControl();

    int login(DeviceRecord* dev);
    int logout(DeviceRecord* dev);
    int startRealPlay(DeviceRecord* dev, FrameSink* renderer, int stream);
    int stopRealPlay(DeviceRecord* dev, FrameSink* renderer, int stream);
    int switchStream(DeviceRecord* dev, FrameSink* renderer, int stream);
    int moveRender(DeviceRecord* dev, FrameSink* from, FrameSink* to, int stream);
    int startRecord(DeviceRecord* dev, int stream, const char* path);
    int stopRecord(DeviceRecord* dev, int stream);
    int capturePicture(DeviceRecord* dev, int stream, int pictureType, const char* path);
    int forceKeyFrame(DeviceRecord* dev);
    int setAudioFormat(DeviceRecord* dev);
    void startSound();
    void stopSound();

    AudioPlayer* audioPlayer() const { return m_audio; }

    static int onRealData(int realHandle, int dataType, const unsigned char* data, int len,
                          RealFrameInfo* info);
    static void onDecodedFrame(int port, const unsigned char* data, int len,
                               DecodeFrameInfo* info, void* user);
    static int checkFrameTrailer(const unsigned char* frame, int len, unsigned frameFlag,
                                 DeviceRecord* dev);

private:
    AudioPlayer* m_audio = nullptr;
};

#endif // LIVECONTROL_H
