/*
 * Keeps the playback side's devices, folders and settings, and passes changes on to the window
 * that follows them. Devices sit in one map and recorder channels in another, both keyed by id.
 * The mutex covers only the map access, because the window and PlayerDevice call back into this
 * object and std::mutex cannot be locked twice by one thread. A device must stay in its map until
 * its streams are closed, since PlayerDevice finds its own shared object through findDevice.
 */
#include "playback/device/Global.h"

#include "common/AppSettings.h"
#include "device/DeviceRecord.h"
#include "playback/device/PlaybackReceiver.h"
#include "playback/device/VexanetTask.h"

#include <QDir>

#include <cstring>

namespace {

std::shared_ptr<Global> g_global; // read with std::atomic_load: decoder threads look devices up

// A settings folder as the folder to write into: UTF-8, ending in "/".
QString folderOf(const char* setting)
{
    QString folder = QString::fromUtf8(setting);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace

// Below the default local folder, never the working folder: that is the
// application folder once the playback window has opened.
Global::Global()
    : m_snapshotFolder(AppSettings::defaultLocalFolder() + QStringLiteral("snapshot/")),
      m_recordFolder(AppSettings::defaultLocalFolder() + QStringLiteral("record/")),
      m_task(std::make_unique<VexanetTask>())
{
}

Global::~Global() = default;

std::shared_ptr<Global> Global::instance()
{
    return std::atomic_load(&g_global);
}

void Global::setInstance(std::shared_ptr<Global> global)
{
    std::atomic_store(&g_global, std::move(global));
}

bool Global::init()
{
    m_task->start();
    m_settings = std::make_unique<SYSCNF_LOCAL_CONFIG_INFO>();
    copyLocalConfig(m_settings.get());
    return applyPaths();
}

bool Global::setSettings(const SYSCNF_LOCAL_CONFIG_INFO* info)
{
    // A null argument leaves the settings and folders as they were.
    if (!info)
        return false;
    if (!m_settings)
        m_settings = std::make_unique<SYSCNF_LOCAL_CONFIG_INFO>();
    std::memcpy(m_settings.get(), info, sizeof(*info));
    return applyPaths();
}

bool Global::applyPaths()
{
    if (m_settings) {
        // The texts are zero-terminated inside their fields.
        char shots[sizeof(m_settings->screenshotPath) + 1] = {0};
        char records[sizeof(m_settings->recordBackupPath) + 1] = {0};
        // The buffers are one byte longer than the fields and start zeroed, so even a text that
        // fills its field to the last byte ends in a zero.
        std::memcpy(shots, m_settings->screenshotPath, sizeof(m_settings->screenshotPath));
        std::memcpy(records, m_settings->recordBackupPath, sizeof(m_settings->recordBackupPath));
        // An empty path keeps the folder in use so far, at first the default one.
        if (shots[0])
            m_snapshotFolder = folderOf(shots);
        if (records[0])
            m_recordFolder = folderOf(records);
    }
    // mkpath also succeeds for a folder that exists. If the snapshot folder cannot be made, the
    // record folder is not tried.
    return QDir().mkpath(m_snapshotFolder) && QDir().mkpath(m_recordFolder);
}

void Global::setReceiver(PlaybackReceiver* receiver)
{
    m_receiver = receiver;
    // The QPointer turns null when the window's event target is destroyed. receiver() tests it
    // before giving out the raw pointer, which would otherwise dangle.
    m_receiverObject = receiver ? receiver->eventTarget() : nullptr;
    m_task->setReceiver(m_receiverObject);
}

PlaybackReceiver* Global::receiver() const
{
    return m_receiverObject ? m_receiver : nullptr;
}

void Global::postTaskCommand(int code, const char* devId, int a, int b)
{
    m_task->postTaskCommand(code, devId, a, b);
}

// A new id stores dev itself; a known id only copies dev's data into the stored object. The notify
// flag matters only for a new device, as an update is announced either way.
void Global::addOrUpdateDevice(PlayerDevicePtr dev, bool notify)
{
    if (!dev)
        return;
    PlayerDevicePtr old;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_devices.find(dev->id);
        if (it != m_devices.end())
            old = it->second;
        else
            m_devices[dev->id] = dev;
    }
    PlaybackReceiver* window = receiver();
    if (!old) {
        if (notify && window)
            window->emitDevDataChange(dev, PlayerDevicePtr());
        return;
    }
    // Announced before the copy below, while old still has the previous values and the window can
    // compare the two.
    if (window)
        window->emitDevDataChange(old, dev);
    // The known object stays the one everybody shares; it takes the data.
    copyField(old->block.serial, dev->block.serial);
    old->kind = dev->kind;
    copyField(old->block.address, dev->block.address);
    copyField(old->block.user, dev->block.user);
    copyField(old->block.password, dev->block.password);
    old->block.loginPort = dev->block.loginPort;
    old->block.mediaPort = dev->block.mediaPort;
    old->name = dev->name;
    old->recordName = dev->recordName;
    old->id = dev->id;
}

void Global::addChannels(PlayerDevicePtr nvr)
{
    if (!nvr)
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& c : nvr->channels())
            m_channels.insert(c); // an id already there keeps its object
    }
    if (PlaybackReceiver* window = receiver())
        window->emitDevDataChange();
}

PlayerDevicePtr Global::findDevice(const char* id) const
{
    if (!id)
        return PlayerDevicePtr();
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_devices.find(id);
    // Devices are searched before channels, so a device wins when both maps hold the id.
    if (it != m_devices.end() && it->second)
        return it->second;
    auto c = m_channels.find(id);
    return c != m_channels.end() ? c->second : PlayerDevicePtr();
}

PlayerDevicePtr Global::findChannelByIndex(int index) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The map runs in id order: if several channels have the same index, the one with the lowest
    // id is returned.
    for (const auto& c : m_channels) {
        if (c.second && c.second->channelIndex == index)
            return c.second;
    }
    return PlayerDevicePtr();
}

std::map<std::string, PlayerDevicePtr> Global::devices() const
{
    // The caller gets a copy and can walk it without the lock, even while devices are being
    // removed.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_devices;
}

std::map<std::string, PlayerDevicePtr> Global::channelDevices() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_channels;
}

void Global::removeDevice(PlayerDevicePtr dev)
{
    if (!dev)
        return;
    if (PlaybackReceiver* window = receiver())
        window->releaseDevice(dev);
    // closeAll runs before the erase because it needs to find the device by id, and before the
    // lock because it calls removeDevice for the channels.
    dev->closeAll();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_channels.erase(dev->id);
    m_devices.erase(dev->id);
}

void Global::stopAll()
{
    // Both loops walk copies, since a recorder's closeAll erases its channels from the live maps.
    // The event bridge stops only after the devices are closed.
    for (const auto& c : channelDevices())
        c.second->closeAll();
    for (const auto& d : devices())
        d.second->closeAll();
    m_task->stop();
    m_settings.reset();
}

void Global::notifyDevStatusChange(const char* id)
{
    if (PlaybackReceiver* window = receiver())
        window->emitDevStatusChange(id);
}

void Global::notifyDevStatusChange()
{
    if (PlaybackReceiver* window = receiver())
        window->emitDevStatusChange();
}
