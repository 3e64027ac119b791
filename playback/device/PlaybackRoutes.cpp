/*
 * Finds the playback device behind a decoder port, a login or a stream. A stream is resolved in
 * two steps, from handle or login to cell and from cell to device, both under one lock so that no
 * half-changed state is seen. Lookups return copies, and a returned device pointer keeps the
 * device alive after its entry is gone. Closing a stream names the device, so that a late close
 * cannot remove a successor.
 */
#include "playback/device/PlaybackRoutes.h"

void PlaybackRoutes::setPort(int64_t port, const std::string& deviceId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_ports[port] = deviceId;
}

std::string PlaybackRoutes::portDevice(int64_t port) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_ports.find(port);
    return it == m_ports.end() ? std::string() : it->second;
}

void PlaybackRoutes::erasePort(int64_t port)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_ports.erase(port);
}

void PlaybackRoutes::setLogin(int64_t loginId, PlayerDevicePtr dev)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_logins[loginId] = std::move(dev);
}

PlayerDevicePtr PlaybackRoutes::login(int64_t loginId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_logins.find(loginId);
    return it == m_logins.end() ? PlayerDevicePtr() : it->second;
}

void PlaybackRoutes::eraseLogin(int64_t loginId, const PlayerDevice* dev)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_logins.find(loginId);
    // If the login id has meanwhile been stored for another device, that newer entry stays.
    if (it != m_logins.end() && it->second.get() == dev)
        m_logins.erase(it);
}

PlayerDevicePtr PlaybackRoutes::cell(int64_t index) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_cells.find(index);
    return it == m_cells.end() ? PlayerDevicePtr() : it->second;
}

void PlaybackRoutes::openLive(int64_t handle, int64_t index, PlayerDevicePtr dev)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Both entries are written under the same lock, so a reader never finds a new handle whose
    // cell is not yet filled.
    m_live[handle] = index;
    m_cells[index] = std::move(dev);
}

void PlaybackRoutes::openReplay(int64_t loginId, int64_t index, PlayerDevicePtr dev)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_replays[loginId] = index;
    m_cells[index] = std::move(dev);
}

PlayerDevicePtr PlaybackRoutes::liveDevice(int64_t handle) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_live.find(handle);
    // An empty pointer means either that the handle is unknown or that its cell no longer has a
    // device.
    if (it == m_live.end())
        return PlayerDevicePtr();
    auto c = m_cells.find(it->second);
    return c == m_cells.end() ? PlayerDevicePtr() : c->second;
}

PlayerDevicePtr PlaybackRoutes::replayDevice(int64_t loginId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_replays.find(loginId);
    if (it == m_replays.end())
        return PlayerDevicePtr();
    auto c = m_cells.find(it->second);
    return c == m_cells.end() ? PlayerDevicePtr() : c->second;
}

bool PlaybackRoutes::hasLive(int64_t handle) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Answers for the handle alone, whether or not its cell still has a device.
    return m_live.count(handle) != 0;
}

bool PlaybackRoutes::hasReplay(int64_t loginId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_replays.count(loginId) != 0;
}

// The caller must already hold m_mutex; locking it here again would deadlock. Example: cell 2 has
// passed from device A to device B, so closing A's stream finds B there and leaves the cell alone.
void PlaybackRoutes::eraseCell(int64_t index, const PlayerDevice* dev)
{
    auto c = m_cells.find(index);
    if (c != m_cells.end() && c->second.get() == dev)
        m_cells.erase(c);
}

void PlaybackRoutes::closeLive(int64_t handle, const PlayerDevice* dev)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_live.find(handle);
    if (it == m_live.end())
        return;
    // The cell number is read through the iterator, so this has to come before the erase that
    // invalidates it.
    eraseCell(it->second, dev);
    m_live.erase(it);
}

void PlaybackRoutes::closeReplay(int64_t loginId, const PlayerDevice* dev)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_replays.find(loginId);
    if (it == m_replays.end())
        return;
    eraseCell(it->second, dev);
    m_replays.erase(it);
}
