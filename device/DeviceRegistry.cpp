#include "device/DeviceRegistry.h"

#include "device/DeviceRecord.h"

#include <QHash>
#include <QMultiMap>
#include <QMutexLocker>

#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// Tiles, device-list items and the playback side keep record pointers
// after a key was removed and after the registry itself is gone, so no
// record is freed while the process runs; the pool frees them at exit. A
// key removed and added again (every logout and login) gets its old record
// back once no registry lists it and no stream uses it, so that records do
// not pile up; a holder of the old pointer then sees the key's new record.
class RecordPool {
public:
    // A record for key: its retired one when that is idle, else a new one.
    // The caller resets it.
    DeviceRecord* make(const QString& key)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (auto it = m_retired.find(key); it != m_retired.end() && it.key() == key; ++it) {
            DeviceRecord* rec = it.value();
            if (isIdle(*rec)) {
                m_retired.erase(it);
                ++m_listed[rec];
                return rec;
            }
        }
        m_records.push_back(std::make_unique<DeviceRecord>());
        DeviceRecord* rec = m_records.back().get();
        m_listed[rec] = 1;
        return rec;
    }

    // A registry lists rec (again) under some key.
    void listed(DeviceRecord* rec)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto it = m_listed.find(rec);
        if (it == m_listed.end())
            return;
        if (it.value()++ == 0) {
            for (auto r = m_retired.begin(); r != m_retired.end();) {
                if (r.value() == rec)
                    r = m_retired.erase(r);
                else
                    ++r;
            }
        }
    }

    // A registry no longer lists rec under key; once no registry lists it,
    // it waits there for the key to come back. Records not made here are
    // left alone.
    void unlisted(const QString& key, DeviceRecord* rec)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto it = m_listed.find(rec);
        if (it == m_listed.end() || it.value() <= 0)
            return;
        if (--it.value() == 0)
            m_retired.insert(key, rec);
    }

private:
    // No stream of the record runs or is being started or stopped. The
    // renderer lists change only on the GUI thread, where records are made.
    static bool isIdle(const DeviceRecord& rec)
    {
        for (const StreamSlot& slot : rec.streamSlots) {
            if (slot.realHandle != 0 || slot.playerPort != 0 || slot.inUse || slot.recording
                || slot.playerRunning || slot.feeders != 0 || slot.starting
                || !slot.renderers.isEmpty())
                return false;
        }
        return true;
    }

    // Guards the three containers below.
    std::mutex m_lock;
    std::vector<std::unique_ptr<DeviceRecord>> m_records;
    QHash<DeviceRecord*, int> m_listed;          // registry entries per record
    QMultiMap<QString, DeviceRecord*> m_retired; // listed nowhere, by last key
};

RecordPool& recordPool()
{
    static RecordPool pool;
    return pool;
}

constexpr int kMaxChannels = 128; // one state character each in channelStates

void resetSlot(StreamSlot& slot)
{
    slot.realHandle = 0;
    slot.renderers.clear();
    slot.playerPort = 0;
    slot.inUse = 0;
    slot.recording = 0;
    slot.soundOn = 0;
    std::memset(slot.header.bytes, 0, sizeof(slot.header.bytes));
    slot.playerRunning = 0;
    slot.feeders = 0;
    slot.starting = 0;
    slot.headerValid = 0;
}

void resetRecord(DeviceRecord* rec)
{
    rec->kind = 0;
    rec->clearTexts();
    rec->rtspPort = 554;
    rec->devicePort = 8091;
    rec->channelCount = 0;
    rec->channelNumber = 0;
    rec->loginHandle = 0;
    rec->onlineState = 0;
    for (StreamSlot& slot : rec->streamSlots)
        resetSlot(slot);
    rec->useVxp = 0;
    rec->hasAudio = 0;
    rec->audioSampleRate = 0;
    rec->audioBits = 0;
    rec->audioChannels = 0;
    rec->accessProtocol = 0;
    rec->lastSequence = 0;
    rec->lastSequenceCopy = 0;
    rec->lastGapTick = 0;
    rec->gapClockStarted = 0;
    rec->multipleIp = 0;
    rec->nvrGb28181 = 0;
    rec->alarmInGb28181 = 0;
    rec->ptzOrbitLocusLocate = 0;
    rec->iotPtzControl = 0;
    rec->agingDataReset = 0;
    rec->dateFormatV2 = 0;
}

} // namespace

DeviceRegistry::DeviceRegistry() = default;

// The records stay: others may still hold them (see RecordPool).
DeviceRegistry::~DeviceRegistry()
{
    for (auto it = m_devices.cbegin(); it != m_devices.cend(); ++it)
        recordPool().unlisted(it.key(), it.value());
}

QString DeviceRegistry::channelKey(const char* address, int channelNo)
{
    return QStringLiteral("%1_%2").arg(QString::fromLatin1(address ? address : "")).arg(channelNo);
}

int DeviceRegistry::initRecord(DeviceRecord* rec)
{
    QMutexLocker lock(&m_lock);
    if (rec)
        resetRecord(rec);
    return 0;
}

int DeviceRegistry::addDevice(const DeviceRecord* src, DeviceRecord** out)
{
    if (out)
        *out = nullptr;
    if (!src)
        return -1;
    if (src->address[0] == 0)
        return -2;

    QMutexLocker lock(&m_lock);
    const QString key = QString::fromLatin1(src->address);
    if (m_devices.contains(key))
        return -3;

    DeviceRecord* rec = recordPool().make(key);
    resetRecord(rec);
    rec->kind = src->kind;
    copyField(rec->address, src->address);
    copyField(rec->deviceId, src->deviceId);
    copyField(rec->user, src->user);
    copyField(rec->password, src->password);
    copyField(rec->name, src->name[0] ? src->name : "Default");
    copyField(rec->displayName, src->displayName[0] ? src->displayName : src->address);
    rec->devicePort = rec->isRecorderKind() ? 555 : 8091;
    m_devices.insert(key, rec);
    if (out)
        *out = rec;
    return 0;
}

int DeviceRegistry::addChannels(DeviceRecord* nvr)
{
    if (!nvr || nvr->kind != 1)
        return -1;
    const int count = nvr->channelCount;
    if (count < 0 || count > kMaxChannels)
        return -1;

    QMutexLocker lock(&m_lock);
    for (int n = 1; n <= count; ++n) {
        const QString key = channelKey(nvr->address, n);
        if (m_devices.contains(key))
            continue;
        DeviceRecord* rec = recordPool().make(key);
        resetRecord(rec);
        rec->kind = nvr->kind;
        copyField(rec->address, nvr->address);
        copyField(rec->deviceId, nvr->deviceId);
        copyField(rec->user, nvr->user);
        copyField(rec->password, nvr->password);
        copyField(rec->name, nvr->name);
        char display[16];
        snprintf(display, sizeof(display), "CH_%02d", n);
        copyField(rec->displayName, display);
        rec->channelNumber = n;
        rec->loginHandle = nvr->loginHandle.load();
        m_devices.insert(key, rec);
    }
    return 0;
}

int DeviceRegistry::insert(const QString& key, DeviceRecord* rec)
{
    if (!rec)
        return -1;
    QMutexLocker lock(&m_lock);
    if (m_devices.value(key))
        return -2;
    m_devices.insert(key, rec);
    recordPool().listed(rec);
    return 0;
}

int DeviceRegistry::removeDevice(const QString& key)
{
    QMutexLocker lock(&m_lock);
    if (DeviceRecord* rec = m_devices.take(key))
        recordPool().unlisted(key, rec);
    return 0;
}

int DeviceRegistry::findDevice(const QString& key, DeviceRecord** out)
{
    QMutexLocker lock(&m_lock);
    if (out)
        *out = m_devices.value(key, nullptr);
    return 0;
}

int DeviceRegistry::findByChannel(const char* address, int channelNo, DeviceRecord** out)
{
    if (out)
        *out = nullptr;
    if (!address || channelNo < 0)
        return -2;
    QMutexLocker lock(&m_lock);
    for (DeviceRecord* rec : qAsConst(m_devices)) {
        if (rec->channelNumber == channelNo
            && std::strncmp(rec->address, address, sizeof(rec->address)) == 0) {
            if (out)
                *out = rec;
            return 0;
        }
    }
    return -1;
}

int DeviceRegistry::findByLoginHandle(int handle, DeviceRecord** out)
{
    if (out)
        *out = nullptr;
    QMutexLocker lock(&m_lock);
    for (DeviceRecord* rec : qAsConst(m_devices)) {
        if (rec->loginHandle == handle && !rec->isRecorderChannel()) {
            if (out)
                *out = rec;
            return 0;
        }
    }
    return -1;
}

int DeviceRegistry::getDeviceMap(QMap<QString, DeviceRecord*>* out)
{
    QMutexLocker lock(&m_lock);
    if (out)
        *out = m_devices;
    return 0;
}
