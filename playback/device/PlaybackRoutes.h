#ifndef PLAYBACKROUTES_H
#define PLAYBACKROUTES_H

#include "playback/device/PlayerDevice.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

// The device layer's routing from library handles and decoder ports to
// playback devices and their cells. Live handles and login ids come from
// separate counters and may be equal, so each has a map of its own; a
// stream's cell is the key of the cell map in both directions. Every map
// is guarded by one leaf lock, held only for the map access itself. Keys
// are the library's 32-bit handles and ports, sign-extended.
class PlaybackRoutes {
public:
    void setPort(int64_t port, const std::string& deviceId);
    std::string portDevice(int64_t port) const; // empty when none
    void erasePort(int64_t port);

    void setLogin(int64_t loginId, PlayerDevicePtr dev);
    PlayerDevicePtr login(int64_t loginId) const;
    // Only when the entry is that device's.
    void eraseLogin(int64_t loginId, const PlayerDevice* dev);

    PlayerDevicePtr cell(int64_t index) const;

    // A stream of a cell: by its live handle, or by the login of its replay.
    void openLive(int64_t handle, int64_t index, PlayerDevicePtr dev);
    void openReplay(int64_t loginId, int64_t index, PlayerDevicePtr dev);
    PlayerDevicePtr liveDevice(int64_t handle) const;
    PlayerDevicePtr replayDevice(int64_t loginId) const;
    bool hasLive(int64_t handle) const;
    bool hasReplay(int64_t loginId) const;
    // The stream and its cell entry, when the cell still shows dev.
    void closeLive(int64_t handle, const PlayerDevice* dev);
    void closeReplay(int64_t loginId, const PlayerDevice* dev);

private:
    void eraseCell(int64_t index, const PlayerDevice* dev);

    mutable std::mutex m_mutex; // guards the five maps
    std::map<int64_t, std::string> m_ports;         // decoder port -> device id
    std::map<int64_t, PlayerDevicePtr> m_logins;    // login id -> device
    std::map<int64_t, PlayerDevicePtr> m_cells;     // cell -> device
    std::map<int64_t, int64_t> m_live;              // live handle -> cell
    std::map<int64_t, int64_t> m_replays;           // login id of a replay -> cell
};

#endif // PLAYBACKROUTES_H
