#include "playback/RecordWnd.h"

#include "device/AudioPlayer.h"
#include "playback/device/Global.h"
#include "playback/device/VexanetImpl.h"

RecordWnd::RecordWnd(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("RecordWnd"));
    init();
}

RecordWnd::~RecordWnd() = default;

void RecordWnd::init()
{
    setContentsMargins(0, 0, 0, 0);
    if (std::shared_ptr<Global> global = Global::instance())
        global->setReceiver(this);
    if (std::shared_ptr<VexanetImpl> impl = VexanetImpl::instance())
        impl->init();
}

// The playback events arrive here after the bridge applied them to the
// devices; the window's panels react to them.
void RecordWnd::customEvent(QEvent* e)
{
    QWidget::customEvent(e);
}

void RecordWnd::stopReplay(PlayerDevicePtr dev)
{
    if (!dev)
        return;
    dev->replayState = PlayerDevice::Stopped;
    dev->closeReplay();
    dev->replayOpen = false;
}

void RecordWnd::resetPlayback()
{
    std::shared_ptr<VexanetImpl> impl = VexanetImpl::instance();
    for (int index = 0; impl && index < kCellCount; ++index) {
        PlayerDevicePtr dev = impl->findByRenderIndex(index);
        if (!dev || !dev->replayOpen)
            continue;
        dev->closeReplay();
        dev->replayState = PlayerDevice::Stopped;
        dev->speed = 0;
        dev->replayOpen = false;
        dev->firstFrame = false;
        dev->renderIndex = -1;
    }
    AudioPlayer::instance()->stop(0);
}

void RecordWnd::shutdown()
{
    if (std::shared_ptr<Global> global = Global::instance())
        global->stopAll();
    if (std::shared_ptr<VexanetImpl> impl = VexanetImpl::instance())
        impl->uninit();
    if (std::shared_ptr<Global> global = Global::instance())
        global->setReceiver(nullptr);
}

void RecordWnd::repaintRenders() {}

void RecordWnd::expandDeviceTree() {}

void RecordWnd::releaseDevice(const char* devId)
{
    std::shared_ptr<Global> global = Global::instance();
    releaseDevice(global ? global->findDevice(devId) : PlayerDevicePtr());
}

void RecordWnd::releaseDevice(PlayerDevicePtr dev)
{
    if (!dev)
        return;
    dev->setName(QString());
    if (dev->replayOpen) {
        dev->speed = 0;
        stopReplay(dev);
    }
}
