#ifndef RECORDWND_H
#define RECORDWND_H

#include "playback/device/PlaybackReceiver.h"
#include "playback/device/PlayerDevice.h"

#include <QWidget>

// The remote-playback window. What the playback page and the playback
// side's devices need of it: it becomes the receiver of the playback events
// and device signals when made and lets go of the device layer at its
// shutdown; it stops replays on reset and releases devices that leave.
class RecordWnd : public QWidget, public PlaybackReceiver {
    Q_OBJECT
public:
    static constexpr int kCellCount = 4;

    explicit RecordWnd(QWidget* parent);
    ~RecordWnd() override;

    void resetPlayback();
    void shutdown();
    void repaintRenders();
    void expandDeviceTree();
    void releaseDevice(const char* devId);
    void releaseDevice(PlayerDevicePtr dev) override;
    void stopReplay(PlayerDevicePtr dev);

    QObject* eventTarget() override { return this; }
    void emitDevDataChange() override { emit devDataChange(); }
    void emitDevDataChange(PlayerDevicePtr oldDev, PlayerDevicePtr dev) override { emit devDataChange(oldDev, dev); }
    void emitDevStatusChange() override { emit devStatusChange(); }
    void emitDevStatusChange(const char* id) override { emit devStatusChange(id); }

signals:
    void devDataChange();
    void devDataChange(PlayerDevicePtr old_dev, PlayerDevicePtr dev);
    void devStatusChange();
    void devStatusChange(const char* id);

protected:
    void customEvent(QEvent* e) override;

private:
    void init();
};

#endif // RECORDWND_H
