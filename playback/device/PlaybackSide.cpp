#include "playback/device/PlaybackSide.h"

#include "device/AudioPlayer.h"
#include "device/DeviceManager.h"
#include "playback/device/Global.h"
#include "playback/device/VexanetImpl.h"

#include <QCoreApplication>

namespace {

void stopPlaybackSide()
{
    DeviceManager::setPlaybackEntries(nullptr);
    VexanetImpl::setInstance(nullptr);
    Global::setInstance(nullptr);
}

} // namespace

void startPlaybackSide()
{
    if (VexanetImpl::instance())
        return;
    // The sound output and the bridge belong to the GUI thread.
    AudioPlayer* audio = AudioPlayer::instance();
    Global::setInstance(std::make_shared<Global>());
    VexanetImpl::setInstance(std::make_shared<VexanetImpl>(audio));
    DeviceManager::setPlaybackEntries(VexanetImpl::instance().get());
    // Before the sound output's own routine, which runs later: the layer
    // writes into it.
    qAddPostRoutine(stopPlaybackSide);
}
