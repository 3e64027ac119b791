#ifndef GLOBAL_H
#define GLOBAL_H

#include "common/LocalConfig.h"
#include "playback/device/PlayerDevice.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <map>
#include <memory>
#include <mutex>
#include <string>

class PlaybackReceiver;
class VexanetTask;

// The playback side's one process-wide object: its devices by id, the
// folders of captures and downloads, its copy of the local settings, the
// window that follows it and the event bridge it owns. Made on the GUI
// thread at start-up (startPlaybackSide) before the device library's
// callbacks are registered; lives to the end of the process.
class Global {
public:
    Global();
    ~Global();
    Global(const Global&) = delete;
    Global& operator=(const Global&) = delete;

    // The one object; empty before start-up. Any thread.
    static std::shared_ptr<Global> instance();
    static void setInstance(std::shared_ptr<Global> global);

    bool init();
    bool setSettings(const SYSCNF_LOCAL_CONFIG_INFO* info);
    bool applyPaths();
    const SYSCNF_LOCAL_CONFIG_INFO* settings() const { return m_settings.get(); }
    QString snapshotFolder() const { return m_snapshotFolder; }
    QString recordFolder() const { return m_recordFolder; }

    void setReceiver(PlaybackReceiver* receiver);
    PlaybackReceiver* receiver() const;
    VexanetTask* task() const { return m_task.get(); }
    void postTaskCommand(int code, const char* devId, int a, int b);

    void addOrUpdateDevice(PlayerDevicePtr dev, bool notify);
    void addChannels(PlayerDevicePtr nvr);
    // Also on decoder threads: the pointer keeps the device alive.
    PlayerDevicePtr findDevice(const char* id) const;
    PlayerDevicePtr findChannelByIndex(int index) const;
    std::map<std::string, PlayerDevicePtr> devices() const;
    std::map<std::string, PlayerDevicePtr> channelDevices() const;
    void removeDevice(PlayerDevicePtr dev);
    void stopAll();
    void notifyDevStatusChange(const char* id);
    void notifyDevStatusChange();

private:
    QString m_snapshotFolder;
    QString m_recordFolder;
    std::unique_ptr<VexanetTask> m_task;
    std::unique_ptr<SYSCNF_LOCAL_CONFIG_INFO> m_settings;
    // The window; its event target tells whether it still exists.
    PlaybackReceiver* m_receiver = nullptr;
    QPointer<QObject> m_receiverObject;

    mutable std::mutex m_mutex; // guards the two maps (decoder threads read them)
    std::map<std::string, PlayerDevicePtr> m_devices;
    std::map<std::string, PlayerDevicePtr> m_channels;
};

#endif // GLOBAL_H
