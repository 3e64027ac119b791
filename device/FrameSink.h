#ifndef FRAMESINK_H
#define FRAMESINK_H

// What a live stream hands its decoded pictures to (a renderer). Called on
// decoder threads; implementations copy and return quickly.
class FrameSink {
public:
    virtual ~FrameSink() = default;
    virtual void inputFrame(const unsigned char* data, int len, int width, int height) = 0;
};

#endif // FRAMESINK_H
