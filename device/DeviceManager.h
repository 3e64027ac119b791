#ifndef DEVICEMANAGER_H
#define DEVICEMANAGER_H

class QObject;
class LiveControl;
class DeviceRegistry;
class PtzControl;

// The live side's device layer: owns the stream controller, the registry
// and the command sender; starts and stops both libraries and turns their
// status and reply callbacks into events posted to the receiver.
class DeviceManager {
public:
    explicit DeviceManager(QObject* receiver);
    ~DeviceManager();

    // The one process-wide instance (null while no login was started).
    static DeviceManager* instance();
    static void setInstance(DeviceManager* manager);

    void init();

    LiveControl* liveControl() const { return m_liveControl; }
    DeviceRegistry* registry() const { return m_registry; }
    PtzControl* ptzControl() const { return m_ptzControl; }
    QObject* receiver() const { return m_receiver; }

    // Requests by command code; the answer arrives as a reply event.
    static int getConfig(int loginHandle, int command);
    static int request(int loginHandle, int command, const char* body);

    static int statusCallback(int loginHandle, int status, const void* data, void* user);
    static int auxResponseCallback(int loginHandle, int type, const char* text, void* user);
    static void playLogCallback(int level, const char* text);

private:
    LiveControl* m_liveControl = nullptr;
    DeviceRegistry* m_registry = nullptr;
    PtzControl* m_ptzControl = nullptr;
    QObject* m_receiver = nullptr;
};

#endif // DEVICEMANAGER_H
