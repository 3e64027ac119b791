/*
 * vexanet: the device-network library.
 *
 * Everything the client says to a recorder goes through these calls. The
 * library reports back through callbacks that always run on its own threads,
 * never on the caller's thread and never while the caller is inside one of
 * these calls.
 *
 * Results: 0 success unless a call says otherwise; negative values are errors.
 */
#ifndef VEXANET_H
#define VEXANET_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define VX_API __attribute__((visibility("default")))
#else
#define VX_API
#endif

/* Data types of the live and replay data callbacks. */
#define VX_DATA_VIDEO 0
#define VX_DATA_AUDIO 1
#define VX_DATA_HEADER 2

/* Frame flags of RealFrameInfo.frameFlag for video data. */
#define VX_FRAME_P 0
#define VX_FRAME_KEY 1

/* Status codes reported through the status callback (see VX_Login for the
   order of a login's statuses and of its reconnects). */
#define VX_STATUS_CONNECTING 1       /* a login, or an attempt to reconnect */
#define VX_STATUS_CONNECT_FAILED 2   /* refused, or a connection lost */
#define VX_STATUS_CONNECT_TIMEOUT 3  /* nobody answers at the address */
#define VX_STATUS_LOGIN_OK 4         /* online, again after a reconnect */
#define VX_STATUS_WRONG_PASSWORD 5
#define VX_STATUS_PTZ_ANSWER 21
#define VX_STATUS_BLOCK 23 /* data is a VX_STATUS_BLOCK_SIZE byte block */
#define VX_STATUS_REFUSED 31
#define VX_STATUS_CHANNEL_COUNT 50
#define VX_STATUS_CHANNEL_STATES 51
#define VX_STATUS_DOWNLOAD_POS 55
#define VX_STATUS_LOGIN_ENDED 57 /* the recorder ended the login */
/* A live recording ended by itself: a write failed (disk full, I/O error),
   its file was removed, or its disk is too slow for the stream. On the live
   stream's login; data is the live handle as decimal text.
   VX_StopSaveRealData then returns -1. */
#define VX_STATUS_SAVE_FAILED 60
/* A live recording whose end was asked (VX_StopSaveRealData, or its stream
   stopped) has its file closed: data is "HANDLE RESULT", the live handle
   and 0 when the recording is whole, -1 when not, as decimal texts. */
#define VX_STATUS_SAVE_ENDED 61
#define VX_STATUS_DOWNLOAD_END 80

#define VX_STATUS_BLOCK_SIZE 168

/* Reply type word: command code in the low 24 bits, signed result on top. */
#define VX_REPLY_TYPE(code, result) \
    ((int)(((uint32_t)(code) & 0xFFFFFFu) | ((uint32_t)(uint8_t)(int8_t)(result) << 24)))
#define VX_REPLY_CODE(type) ((int)((uint32_t)(type) & 0xFFFFFFu))
#define VX_REPLY_RESULT(type) ((int)((int32_t)(type) >> 24))

/* Reply codes of replays and downloads. */
#define VX_REPLY_REPLAY_OPENED 3002 /* VX_PlayBackByTime's answer */
#define VX_REPLY_REPLAY_END 3010
#define VX_REPLY_DOWNLOAD 3013 /* a download refused or ended by the recorder */

/* Results in a reply's type word. */
#define VX_RESULT_NO_RIGHT (-12)
#define VX_RESULT_CONNECTION_LIMIT (-14) /* 3002, 3013: too many at once */
#define VX_RESULT_NO_VIDEO (-15)         /* 3013: nothing recorded in the span */
#define VX_RESULT_DOWNLOAD_DONE (-16)    /* 3013: written to its end */
#define VX_RESULT_STILL_RUNNING (-101)   /* 3013: still under way */

/* The stream header: the first block of every live stream (data type 2). */
#define VX_STREAM_HEADER_SIZE 1360
#define VX_HEADER_VIDEO_PRESENT 32 /* u16, non-zero: video part is valid */
#define VX_HEADER_AUDIO_PRESENT 34 /* u16, non-zero: audio part is valid */
#define VX_HEADER_VIDEO_PART 36
#define VX_HEADER_VIDEO_PART_SIZE 536
#define VX_HEADER_AUDIO_PART 572
#define VX_HEADER_AUDIO_PART_SIZE 276
#define VX_HEADER_AUDIO_RATE 828     /* i32 samples per second */
#define VX_HEADER_AUDIO_BITS 832     /* i32 bits per decoded sample */
#define VX_HEADER_AUDIO_CHANNELS 836 /* i32 */

/* Codec identifiers inside the header parts (first u32 of each part). */
#define VX_CODEC_H264 0x34363248u  /* "H264" */
#define VX_CODEC_ALAW 0x57414C41u  /* "ALAW" G.711 A-law */
#define VX_CODEC_PCM16 0x36314D50u /* "PM16" signed 16-bit little endian */

/*
 * Video part (536 bytes at VX_HEADER_VIDEO_PART):
 *   +0 u32 codec, +4 i32 width, +8 i32 height, +12 i32 frames per second,
 *   +16 i32 length of the codec configuration, +20 configuration bytes
 *   (H.264: Annex B SPS and PPS), at most 516 bytes.
 * Audio part (276 bytes at VX_HEADER_AUDIO_PART):
 *   +0 u32 codec, +4 i32 bytes per packet, +256 i32 rate, +260 i32 bits,
 *   +264 i32 channels (the same three values as VX_HEADER_AUDIO_*).
 */
#define VX_VIDEO_CONFIG_MAX 516

/* Every live video frame longer than 16 bytes ends in this trailer. */
#define VX_TRAILER_MARKER 0x1A2B3C4Du
typedef struct VX_FRAME_TRAILER {
    uint32_t marker;   /* VX_TRAILER_MARKER */
    uint32_t frameNo;  /* running frame number, informative */
    uint32_t sequenceA;
    uint32_t sequenceB; /* A differs from B while the sender lost data */
} VX_FRAME_TRAILER;

/* Frame block handed to the live and replay data callbacks. */
typedef struct RealFrameInfo {
    uint32_t frameFlag; /* VX_FRAME_KEY or VX_FRAME_P */
    uint32_t reserved;
    double timestamp; /* milliseconds */
    void* user;       /* the RealPlayRequest user pointer (live) or the
                         replay callback's user value (replay) */
} RealFrameInfo;

/* Request block of VX_RealPlayEx / VX_RealPlay. */
typedef struct RealPlayRequest {
    int32_t rtspPort;
    int32_t mode;            /* 1 */
    int32_t channelSelector; /* recorder channel: 0x20000 | stream << 8 | ch-1;
                                a plain device: the stream, 0 main, 1 sub */
    void* user;
} RealPlayRequest;

#define VX_SELECT_NVR_CHANNEL 0x20000
#define VX_SELECTOR(stream, channelIndex) \
    (VX_SELECT_NVR_CHANNEL | ((stream) << 8) | (channelIndex))

typedef void (*VX_LogCallback)(int level, const char* text);
typedef int (*VX_StatusCallback)(int loginHandle, int status, const void* data, void* user);
typedef int (*VX_AuxResponseCallback)(int loginHandle, int type, const char* text, void* user);
/* Live and replay data: handle is the live handle (live) or the login
   handle (replay and download). */
typedef int (*VX_DataCallback)(int handle, int dataType, const unsigned char* data, int len,
                               RealFrameInfo* info);

/* Start and stop. VX_Init may follow VX_Cleanup again in the same process. */
VX_API int VX_Init(void);
VX_API int VX_Cleanup(void);
VX_API int VX_SetLogCallback(VX_LogCallback cb, int level);
VX_API int VX_SetStartupOption(int option);

/* Callbacks. A null callback unregisters: when the call returns, no call of
   the old callback runs any more and none follows. */
VX_API int VX_SetStatusCallback(VX_StatusCallback cb, void* user);
VX_API int VX_SetAuxResponseCallback(VX_AuxResponseCallback cb, void* user);
VX_API int VX_SetReplayDataCallback(VX_DataCallback cb, void* user);

/* Login: a positive handle, never reused within a process; 0 when refused at
   once. The outcome arrives as statuses 1 then 4 (50, 51 follow) or 2/3/5/31.

   A login that was online and is lost (57: the recorder ended it; 2: its
   connection broke) is kept with its handle until VX_Logout, and the library
   logs it in again by itself: every few seconds an attempt, status 1, and for
   each that fails 2 (3 when nobody answers at the address any more); once the
   recorder takes it, status 4 on the same handle, then 50 and 51 as at the
   first login. A password the recorder refuses then gives 5 and 31, and the
   login stays ended, with no further attempt, until VX_Logout.
   While a login is away every request on it fails (-1; VX_RealPlayEx 0). Its
   live handles stay (VX_StopRealPlay works on them) and deliver again after
   the return: the stream header first, then frames from a key frame. A
   recording of such a stream (VX_StartSaveRealData) closes its file, whole,
   at the loss (one without a picture yet stays open) and goes on into a new
   file from the first key frame after the return, with no status 60; a
   file that cannot be closed whole there (its last fragment or its folder
   lost) ends the recording with status 60, as a failed write does. A
   replay on the login ends with reply 3010 and -1, a download with reply
   3013 and -1 (its file closed whole); both may be started again once the
   login is back. Nothing of a login is reported after VX_Logout.
   VX_Logout never waits for a disk: the login's recordings end as at
   VX_StopRealPlay, their downloads as at VX_StopDownload. */
VX_API int VX_Login(const char* address, int port, const char* user, const char* password,
                    int reserved);
VX_API int VX_Logout(int loginHandle);

/* Requests by command code; the answer arrives through the reply callback
   with the same code in its type word. A request the recorder refuses
   returns a negative result, which its reply carries as well. */
VX_API int VX_GetConfig(int loginHandle, int command, int channel, const char* param,
                        int paramLen, int* result);
VX_API int VX_Request(int loginHandle, int command, int channel, const char* body);
VX_API int VX_SetConfig(int loginHandle, int command, int channel, const char* xml, int len);
/* The recorder back to its factory settings; no reply follows. It restarts:
   every login is lost with status 57 and reconnects once it is back. */
VX_API int VX_FullRecovery(int loginHandle);
/* PTZ and other text commands; answers to queries come as status 21. */
VX_API int VX_TextCommand(int loginHandle, const char* text);

/* Live streams. The stream header arrives first, after the call returned. */
VX_API int VX_RealPlayEx(int loginHandle, const char* url, const char* user,
                         const char* password, VX_DataCallback cb, RealPlayRequest* request);
VX_API int VX_RealPlay(int loginHandle, VX_DataCallback cb, RealPlayRequest* request);
/* A recording of the stream ends as at VX_StopSaveRealData (status 61
   follows on the login); the call does not wait for its file. */
VX_API int VX_StopRealPlay(int realHandle);
/* The next frame of that stream is a key frame. */
VX_API int VX_ForceKeyFrame(int loginHandle, int stream, int channelIndex, int reserved);
/* Writes the live stream into a file that the library names inside folder
   (yyyyMMddHHmmss.mp4, a taken name gets _1, _2, ...; an existing file is
   never opened): the first by the local time of the call, each next one
   (after a bound, after the login returns) by that of its first picture;
   maxSeconds and maxMegabytes bound one file. -1 when the
   file cannot be made (or its disk is full). The file is written by a
   thread of the library's own, never the caller's or the stream's; a disk
   too slow for the stream ends the recording (VX_STATUS_SAVE_FAILED at
   once), and what the stream gave until then is still written.
   VX_StopSaveRealData ends the recording at once and returns 0; the file
   is closed once what the stream gave is written, and status 61 then
   tells the result: 0 when the recording is whole (stopped before its
   first picture, the file holds its header alone), -1 when it is not (a
   write failed meanwhile, or not even its header could be written: no
   file is left). The call returns -1 when there is none, or when it had
   ended by itself (status 60). A new recording may start on the stream
   at once. */
VX_API int VX_StartSaveRealData(int realHandle, const char* folder, int maxSeconds,
                                int maxMegabytes);
VX_API int VX_StopSaveRealData(int realHandle);

/* Recordings. The searches answer as replies: the month 3016, the day 3017
   (or 3001), the file list (VX_Request 1021) 1021. A replay by time sends
   its stream header and frames through the replay data callback, with the
   login handle as handle and time stamps in milliseconds after local
   midnight of the replayed day; it is answered by reply 3002 and ends with
   reply 3010. */
VX_API int VX_QueryRecordMonth(int loginHandle, int channelNo, const char* yyyyMM);
VX_API int VX_QueryRecordDay(int loginHandle, int channelNo, const char* yyyyMMdd);
VX_API int VX_PlayBackByTime(int loginHandle, int channelNo, const char* startTime,
                             int recordTypeMask);
VX_API int VX_PlayBackByName(int loginHandle, const char* fileName);
VX_API int VX_PlayBackControl(int loginHandle, int command, int value);
/* Replay of a recorder channel: 1 resume, 2 pause, 3 stop (no data of the
   replay follows once it returned), 4 fast (value 0 or 2..32), 5 slow
   (0 or -2..-32), 6 seek (value2: the time text "yyyyMMddHHmmss"),
   7 one frame, then paused. value2 is pointer-sized for the seek text. */
VX_API int VX_PlayBackControlEx(int loginHandle, int channelNo, int command, int value,
                                intptr_t value2);
/* A download writes exactly filePath, which the call creates, exclusively,
   before it returns: a path that exists (a dangling link too) or cannot be
   made gives -1 at once, so that two callers of one name never share a
   file. A failed write or the file removed ends it with reply 3013 and the
   result -1. */
VX_API int VX_DownloadByTime(int loginHandle, int channelNo, const char* start,
                             const char* end, const char* filePath);
/* Returns at once, the file closed: what reached the disk whole stays,
   what is queued and the write under way are given up. */
VX_API int VX_StopDownload(int loginHandle, int channelNo);
/* Files still being written: a recording that ended hands what it queued
   to its writer, which closes the file once it is all on the disk, after
   VX_Cleanup too. VX_GetWritingFileCount tells how many there are;
   VX_FinishWritingFiles waits for them at most timeoutMs, then cuts each
   one still written back to what reached the disk whole, whichever write
   the cut falls on, and calls cut with its path, on the caller's thread;
   removed is 1 when nothing of it had reached the disk whole and the file
   is gone. Returns how many were cut or removed. VX_CutWritingFiles, from any thread (not from a signal
   handler), ends a wait of VX_FinishWritingFiles under way at once, so that
   it cuts then, and a later one cuts without waiting. */
typedef void (*VX_FileCallback)(const char* path, int removed, void* user);
VX_API int VX_GetWritingFileCount(void);
VX_API int VX_FinishWritingFiles(int timeoutMs, VX_FileCallback cut, void* user);
VX_API void VX_CutWritingFiles(void);

/* Length in seconds of a recording file on the local disk; negative on error. */
VX_API int VX_GetRecordTimeFromFile(const char* path);

/* Cloud access. */
VX_API int VX_CloudLogin(const char* user, const char* password, const char* host, int port,
                         const char* reserved1, const char* reserved2);
VX_API int VX_CloudLogout(void);
VX_API int VX_CloudRealPlay(const char* deviceId, int stream, int streamField);
VX_API int VX_CloudStopRealPlay(const char* deviceId);

#ifdef __cplusplus
}
#endif

#endif /* VEXANET_H */
