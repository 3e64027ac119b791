#ifndef PLAYBACKRECEIVER_H
#define PLAYBACKRECEIVER_H

#include <memory>

class PlayerDevice;
class QObject;

// The window that follows the playback side's devices (RecordWnd): it gets
// the re-posted playback events, the device signals Global emits through it
// and the release of a device that leaves. GUI thread only.
class PlaybackReceiver {
public:
    virtual ~PlaybackReceiver() = default;
    // Where the handled events are re-posted; its destruction ends the link.
    virtual QObject* eventTarget() = 0;
    virtual void emitDevDataChange() = 0;
    virtual void emitDevDataChange(std::shared_ptr<PlayerDevice> oldDev, std::shared_ptr<PlayerDevice> dev) = 0;
    virtual void emitDevStatusChange() = 0;
    virtual void emitDevStatusChange(const char* id) = 0;
    virtual void releaseDevice(std::shared_ptr<PlayerDevice> dev) = 0;
};

#endif // PLAYBACKRECEIVER_H
