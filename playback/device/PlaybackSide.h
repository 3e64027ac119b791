#ifndef PLAYBACKSIDE_H
#define PLAYBACKSIDE_H

// Makes the playback side's process-wide objects once, on the GUI thread:
// the playback sound output, Global with its event bridge and VexanetImpl,
// and hands VexanetImpl to the device layer as the first receiver of the
// library's statuses and replies. Call it before DeviceManager::init (the
// control does so when it is made). They live until the application object
// goes.
void startPlaybackSide();

#endif // PLAYBACKSIDE_H
