/*
 * strevo: the stream-decoding library.
 *
 * A port is one decoder with its own thread and a bounded input queue.
 * Order on a port: SV_GetPort; SV_OpenStream for the video part and/or the
 * audio part of a stream header; SV_SetDecodeCallback; SV_Play; data input.
 * Closing: SV_SetDecodeCallback(port, NULL, NULL); SV_Stop; SV_FreePort.
 *
 * Results: 0 success, negative errors.
 */
#ifndef STREVO_H
#define STREVO_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define SV_API __attribute__((visibility("default")))
#else
#define SV_API
#endif

#define SV_OK 0
#define SV_ERR_PORT (-1)      /* no such port, or not open / not playing */
#define SV_ERR_ARG (-2)       /* bad argument */
#define SV_ERR_CODEC (-3)     /* header part not understood */
#define SV_ERR_NO_PICTURE (-4) /* nothing decoded yet */
#define SV_ERR_FILE (-5)      /* file could not be written */
#define SV_ERR_INPUT_FULL (-33)

#define SV_STREAM_VIDEO 0
#define SV_STREAM_AUDIO 1

/* SV_CapturePicture formats. */
#define SV_CAPTURE_RAW 0
#define SV_CAPTURE_JPEG 1
#define SV_CAPTURE_BMP 2

/*
 * A decoded video picture as the decode callback receives it:
 *   SV_PICTURE_PREFIX bytes (SV_PICTURE_BLOCK), then the Y plane
 *   (width * height), then the V plane, then the U plane (each
 *   (width / 2) * (height / 2)): planar YUV 4:2:0 in Y, V, U order.
 * Sound arrives as signed 16-bit little-endian PCM.
 */
#define SV_PICTURE_PREFIX 16
#define SV_PICTURE_MAGIC 0x31565559u /* "YUV1" */
typedef struct SV_PICTURE_BLOCK {
    uint32_t magic;
    int32_t width;
    int32_t height;
    uint32_t frameNo;
} SV_PICTURE_BLOCK;

typedef struct DecodeFrameInfo {
    int32_t width;     /* +0 */
    int32_t height;    /* +4 */
    int32_t stamp;     /* +8 input timestamp */
    int32_t sampleRate; /* +12 sound only */
    int32_t channels;  /* +16 sound only */
    int32_t nIsVideo;  /* +20 0 sound (PCM), non-zero a picture */
} DecodeFrameInfo;

typedef void (*SV_LogCallback)(int level, const char* text);
typedef void (*SV_DecodeCallback)(int port, const unsigned char* data, int len,
                                  DecodeFrameInfo* info, void* user);

SV_API int SV_Init(void);
SV_API int SV_Cleanup(void);
SV_API int SV_SetLogCallback(SV_LogCallback cb, int level);

/* A free port, 1 or more; below 1 when none is left. */
SV_API int SV_GetPort(void);
SV_API int SV_FreePort(int port);
/* part: the 536-byte video part or the 276-byte audio part of a stream
   header; kind SV_STREAM_VIDEO or SV_STREAM_AUDIO; queueDepth bounds the
   input queue in frames. A second header re-opens that part of the port.
   The replay side's 316-byte video and 56-byte audio blocks, which carry
   the part's first 32 bytes at +4, are taken too (H.264 parameter sets
   then come in band). Input is taken from the first open on, decoded from
   SV_Play on, and refused again after SV_Stop. */
SV_API int SV_OpenStream(int port, const unsigned char* part, int len, int kind,
                         int queueDepth);
/* A null callback detaches; once the call returns, no call of the old
   callback is running. */
SV_API int SV_SetDecodeCallback(int port, SV_DecodeCallback cb, void* user);
SV_API int SV_Play(int port, int reserved);
/* Returns when no decode callback of the port runs any more; pending input
   is dropped. Called from inside the port's own callback, it ends the
   decoding after that call. SV_Play starts the port again. */
SV_API int SV_Stop(int port);
/* One access unit; a trailing VX frame trailer is not decoded. */
SV_API int SV_InputVideoData(int port, const unsigned char* data, int len, int frameFlag,
                             int64_t timestamp);
SV_API int SV_InputAudioData(int port, const unsigned char* data, int len, int64_t timestamp);
/* Replay pacing: 0 real time (pictures are delivered as their timestamps,
   in milliseconds, fall due; a jump of the stamps restarts the clock),
   1 as fast as decoded. A port starts with 1, as live streams want. */
SV_API int SV_SetSpeed(int port, int flag);
/* Writes the latest decoded picture. path names the file, or a folder
   (ending in '/' or existing) in which the library names the file. An
   existing file is never replaced: the next free name with _1, _2, ...
   before the extension is written instead. SV_ERR_FILE when the file cannot
   be written whole; nothing of it is left then. */
SV_API int SV_CapturePicture(int port, const char* path, int format);
/* yuv: a picture as the decode callback delivers it (prefix block and
   planes); rgb: width * height * 3 bytes; bits: 24. */
SV_API int SV_YuvToRgb24(int width, int height, const unsigned char* yuv, unsigned char* rgb,
                         int bits);

#ifdef __cplusplus
}
#endif

#endif /* STREVO_H */
