// The SV_* entry points: argument checks and the port table; the work is
// in DecoderPort.
#include "strevo.h"

#include "PictureLayout.h"
#include "PictureWriter.h"
#include "PortTable.h"
#include "StrevoLog.h"

#include <cstring>

using strevo::PortTable;

namespace {

// Detaching the callback comes before stop, the closing order strevo.h asks for, so the host hears
// nothing more while the port winds down. The reference held here goes on return; the object
// itself lives on while another shared_ptr holds it. A null pointer does nothing.
void stopAndFree(std::shared_ptr<strevo::DecoderPort> port)
{
    if (!port)
        return;
    port->setCallback(nullptr, nullptr);
    port->stop();
}

} // namespace

extern "C" {

int SV_Init(void)
{
    return SV_OK;
}

int SV_Cleanup(void)
{
    // Each pointer is moved out of the returned list, so the list keeps no second reference while
    // its port is being stopped.
    for (auto& port : PortTable::instance().takeAll())
        stopAndFree(std::move(port));
    return SV_OK;
}

int SV_SetLogCallback(SV_LogCallback cb, int level)
{
    strevo::StrevoLog::set(cb, level);
    return SV_OK;
}

int SV_GetPort(void)
{
    const int port = PortTable::instance().acquire();
    // Port numbers start at 1, so a lower value means failure. It is logged as an error and still
    // returned for the caller to test.
    if (port < 1)
        strevo::StrevoLog::write(1, "no free port left");
    return port;
}

int SV_FreePort(int port)
{
    auto p = PortTable::instance().take(port);
    if (!p)
        return SV_ERR_PORT;
    stopAndFree(std::move(p));
    return SV_OK;
}

// Like the other calls on a port, looks the number up first and passes the port's own result back
// unchanged.
int SV_OpenStream(int port, const unsigned char* part, int len, int kind, int queueDepth)
{
    auto p = PortTable::instance().find(port);
    if (!p)
        return SV_ERR_PORT;
    return p->openStream(part, len, kind, queueDepth);
}

int SV_SetDecodeCallback(int port, SV_DecodeCallback cb, void* user)
{
    auto p = PortTable::instance().find(port);
    if (!p)
        return SV_ERR_PORT;
    return p->setCallback(cb, user);
}

// The second argument is the reserved one of strevo.h and is ignored.
int SV_Play(int port, int)
{
    auto p = PortTable::instance().find(port);
    if (!p)
        return SV_ERR_PORT;
    return p->play();
}

int SV_Stop(int port)
{
    auto p = PortTable::instance().find(port);
    if (!p)
        return SV_ERR_PORT;
    return p->stop();
}

int SV_InputVideoData(int port, const unsigned char* data, int len, int frameFlag, int64_t timestamp)
{
    auto p = PortTable::instance().find(port);
    if (!p)
        return SV_ERR_PORT;
    return p->inputVideo(data, len, frameFlag, timestamp);
}

int SV_InputAudioData(int port, const unsigned char* data, int len, int64_t timestamp)
{
    auto p = PortTable::instance().find(port);
    if (!p)
        return SV_ERR_PORT;
    return p->inputAudio(data, len, timestamp);
}

int SV_SetSpeed(int port, int flag)
{
    auto p = PortTable::instance().find(port);
    if (!p)
        return SV_ERR_PORT;
    return p->setSpeed(flag);
}

int SV_CapturePicture(int port, const char* path, int format)
{
    auto p = PortTable::instance().find(port);
    if (!p)
        return SV_ERR_PORT;
    return p->capture(path, format);
}

int SV_YuvToRgb24(int width, int height, const unsigned char* yuv, unsigned char* rgb, int bits)
{
    // Checked before anything is read: only 24-bit output exists, and the size must be one the
    // picture layout accepts.
    if (bits != 24 || !yuv || !rgb || !strevo::PictureLayout::validSize(width, height))
        return SV_ERR_ARG;
    // A delivered picture names its own size; a mismatch would read past it.
    SV_PICTURE_BLOCK block;
    // Copied out because yuv is a plain byte pointer with no promised alignment. The buffer must
    // hold at least these 16 bytes.
    std::memcpy(&block, yuv, sizeof block);
    // A 640x480 picture passed as 1920x1080 is refused here. Without the magic there is no size to
    // compare, and the caller's width and height are used.
    if (block.magic == SV_PICTURE_MAGIC && (block.width != width || block.height != height))
        return SV_ERR_ARG;
    return strevo::PictureWriter::toRgb24(yuv, width, height, rgb);
}

} // extern "C"
