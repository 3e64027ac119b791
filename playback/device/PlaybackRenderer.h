#ifndef PLAYBACKRENDERER_H
#define PLAYBACKRENDERER_H

// What a playback device draws into and drives: a cell of the playback
// grid. inputFrame runs on decoder threads (copy and return quickly); the
// others on the GUI thread.
class PlaybackRenderer {
public:
    virtual ~PlaybackRenderer() = default;
    // A decoded picture: the 16-byte block, then planar YUV 4:2:0.
    virtual void inputFrame(const unsigned char* data, int len, int width, int height) = 0;
    // No stream: nothing accepted or drawn, the picture black.
    virtual void setStopped(bool on) = 0;
    virtual void setPaused(bool on) = 0;
    // The watch for pictures that stop coming (wait animation, time-out).
    virtual void setFrameWatch(bool on) = 0;
    // The next drawn picture is handed out for the path.
    virtual bool capture(const char* path) = 0;
};

#endif // PLAYBACKRENDERER_H
