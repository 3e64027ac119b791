#ifndef DEVICEREGISTRY_H
#define DEVICEREGISTRY_H

#include <QMap>
#include <QMutex>
#include <QString>

struct DeviceRecord;

// Every device the live side knows, by key: the address for the recorder,
// "<address>_<n>" for its channel n. Records are created here and never
// freed while the process runs; a key added again after its removal gets
// its old record back once that is idle.
class DeviceRegistry {
public:
    DeviceRegistry();
    ~DeviceRegistry();

    static QString channelKey(const char* address, int channelNo);

    int initRecord(DeviceRecord* rec);
    int addDevice(const DeviceRecord* src, DeviceRecord** out);
    int addChannels(DeviceRecord* nvr);
    int insert(const QString& key, DeviceRecord* rec);
    int removeDevice(const QString& key);
    int findDevice(const QString& key, DeviceRecord** out);
    int findByChannel(const char* address, int channelNo, DeviceRecord** out);
    int findByLoginHandle(int handle, DeviceRecord** out);
    int getDeviceMap(QMap<QString, DeviceRecord*>* out);

private:
    QMap<QString, DeviceRecord*> m_devices; // guarded by m_lock
    QMutex m_lock;
};

#endif // DEVICEREGISTRY_H
