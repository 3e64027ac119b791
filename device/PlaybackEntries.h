#ifndef PLAYBACKENTRIES_H
#define PLAYBACKENTRIES_H

// The playback side's entries for the device library's statuses and
// replies. DeviceManager's callbacks hand every status and reply here first,
// on the library's thread, before they post their own events. Register the
// one instance with DeviceManager::setPlaybackEntries on the GUI thread
// before DeviceManager::init; it must outlive every DeviceManager. An entry
// only copies and posts; it returns at once while the playback side closes.
class PlaybackEntries {
public:
    virtual ~PlaybackEntries() = default;
    virtual void statusEntry(int loginHandle, int status, const void* data, void* user) = 0;
    virtual void replyEntry(int loginHandle, int type, const char* text, void* user) = 0;
};

#endif // PLAYBACKENTRIES_H
