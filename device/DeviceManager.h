#ifndef DEVICEMANAGER_H
#define DEVICEMANAGER_H

#include <memory>

class QObject;
class LiveControl;
class DeviceRegistry;
class PtzControl;
class PlaybackEntries;

// The live side's device layer: owns the stream controller, the registry
// and the command sender; starts and stops both libraries and turns their
// status and reply callbacks into events posted to the receiver.
class DeviceManager {
public:
    explicit DeviceManager(QObject* receiver);
    // Unregisters the callbacks and shuts both libraries down (their threads
    // end) before it deletes what the callbacks reach.
    ~DeviceManager();

    // The one process-wide instance (null while no login was started).
    static DeviceManager* instance();
    static void setInstance(DeviceManager* manager);

    void init();

    LiveControl* liveControl() const { return m_liveControl.get(); }
    DeviceRegistry* registry() const { return m_registry.get(); }
    PtzControl* ptzControl() const { return m_ptzControl.get(); }
    QObject* receiver() const { return m_receiver; }

    // The playback side's entries, set once on the GUI thread before init;
    // null until then.
    static void setPlaybackEntries(PlaybackEntries* entries);
    static PlaybackEntries* playbackEntries();

    // The process quits: the files the device library still writes (ended
    // recordings on a slow disk) get at most timeoutMs in all, said on
    // stderr; each one then cut is named there too.
    static void finishWritingFiles(int timeoutMs);
    // From any thread, not a signal handler: a finishWritingFiles under
    // way waits no more, nor does a later one; each file is cut then.
    static void cutWritingFiles();

    static int statusCallback(int loginHandle, int status, const void* data, void* user);
    static int auxResponseCallback(int loginHandle, int type, const char* text, void* user);
    static void playLogCallback(int level, const char* text);

private:
    std::unique_ptr<LiveControl> m_liveControl;
    std::unique_ptr<DeviceRegistry> m_registry;
    std::unique_ptr<PtzControl> m_ptzControl;
    QObject* m_receiver = nullptr;
};

#endif // DEVICEMANAGER_H
