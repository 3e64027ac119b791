#ifndef VEXANETTASK_H
#define VEXANETTASK_H

#include "playback/device/PlayerDevice.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <cstdint>
#include <string>

// The playback side's event bridge. The device library's status and reply
// callbacks (through VexanetImpl) and the device layer post QVexanetEvents
// to it from any thread; it handles them on the GUI thread, which owns it:
// it keeps the playback devices up to date, makes the recorder's channels,
// reads capability and record-search replies into the devices, and then
// re-posts a copy carrying its result to the receiver (the window).
// Owned by Global, which starts and stops it.
class VexanetTask : public QObject {
    Q_OBJECT
public:
    enum TaskCode { kTaskNone = 1, kTaskLocalRecords = 2, kTaskRecordEnd = 3 };
    // No recorder has more channels than a status 50 or 51 may make.
    static constexpr int kMaxChannels = 128;

    VexanetTask();
    ~VexanetTask() override;

    // Any thread; nothing is posted while stopped. Always 0.
    int postStatusEvent(int loginId, int status, const char* text);
    int postAuxResponse(int loginId, int type, const char* text);
    int postTaskCommand(int code, const char* devId, int a, int b);

    void setReceiver(QObject* receiver);
    void start();
    void stop();
    bool isStopped() const { return m_stopped.load(); }

    int onStatusEvent(int loginId, int status, const char* text);
    int onAUXResponse(int loginId, int type, const char* text);
    int onTaskCommand(int code, const char* devId, int a, int b);
    int parseCapability(int loginId, const char* xml);
    int parseRecordFiles(int loginId, const char* xml);
    int parseDayRecordMap(int loginId, const char* xml);
    int parseTimeSlices(int loginId, const char* xml);
    static int parseSliceTimes(QString day, QString slice, int64_t* start, int64_t* duration);
    int scanLocalRecords(const char* devId);

    // The id of a recorder's channel: the recorder's id, "_CH_" and the
    // two-digit channel number (index 0 is channel 01).
    static std::string makeChannelId(const std::string& nvrId, int index);

protected:
    void customEvent(QEvent* e) override;

private:
    void post(int type, int code, int loginId, const char* devId, int argument, int extra,
              const char* text);
    PlayerDevicePtr makeChannel(const PlayerDevicePtr& nvr, int index) const;
    void onChannelCount(const PlayerDevicePtr& nvr, const char* text);
    void onChannelStates(const PlayerDevicePtr& dev, const char* text);
    // The recorder's channels offline; true when one was online.
    static bool loseChannels(PlayerDevice& nvr);

    QPointer<QObject> m_receiver;
    // Written on the GUI thread, read by the posting threads.
    std::atomic<bool> m_stopped{false};
};

#endif // VEXANETTASK_H
