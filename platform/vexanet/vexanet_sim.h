/*
 * What the simulated recorder behind vexanet shows, so that tests of other
 * layers can check the pictures and sounds they decode.
 *
 * Picture of channel c (1-based), stream s (0 main, 1 sub):
 *   - size: main 1280 x 720, sub 352 x 288 (CIF), 25 frames a second, H.264;
 *     a loop of VXSIM_LOOP_FRAMES frames with a key frame every
 *     VXSIM_KEY_INTERVAL frames (the loop starts on one);
 *   - background flat grey (Y 48, U 128, V 128);
 *   - the channel number in large white digits in the centre;
 *   - a yellow bar moving left to right in the lower part (rows 80 % to
 *     92 % of the height), once across per loop;
 *   - the patch: a flat rectangle whose colour names the channel and the
 *     stream. Rectangle (x, y, width, height): main 64, 64, 128, 128;
 *     sub 16, 16, 48, 48. Its colour is vxsim_patch_rgb(); it is encoded from
 *     the YUV of vxsim_patch_yuv() (BT.601, limited range), so a decoded
 *     picture holds that YUV in the patch within the loss of the encoder
 *     (a few steps; compare away from the patch's edges).
 * With the profile's "pictures": "textured" the background is a textured
 * scene instead, different for every channel and stream, that pans to the
 * left once round per loop, with a little noise in every frame; digits, bar
 * and patch stay as above. Those streams are encoded as a camera's are
 * (CABAC, a bit rate held by a one-second buffer): about
 * VXSIM_TEXTURED_SUB_KBITS kbit/s for the sub stream and
 * VXSIM_TEXTURED_MAIN_KBITS for the main stream; replays (below) show the
 * same pictures. The loops of a process are encoded once, at the first play
 * of each channel and stream.
 * A requested key frame (VX_ForceKeyFrame) continues the loop from its next
 * key frame, so the bar may jump; a channel coming back online does the same.
 * Sound of a channel with audio: G.711 A-law, 8000 Hz, mono, 320 bytes
 * (40 ms) after every video frame; a tone of vxsim_tone_hz(c) Hz, sounding
 * for the first 200 ms of every second.
 */
#ifndef VEXANET_SIM_H
#define VEXANET_SIM_H

#ifdef __cplusplus
extern "C" {
#endif

#define VXSIM_MAIN_WIDTH 1280
#define VXSIM_MAIN_HEIGHT 720
#define VXSIM_SUB_WIDTH 352
#define VXSIM_SUB_HEIGHT 288
#define VXSIM_FPS 25
#define VXSIM_LOOP_FRAMES 100
#define VXSIM_KEY_INTERVAL 50
#define VXSIM_AUDIO_RATE 8000
#define VXSIM_AUDIO_PACKET 320
#define VXSIM_TEXTURED_SUB_KBITS 512
#define VXSIM_TEXTURED_MAIN_KBITS 2000

/* The patch rectangle of a stream (0 main, 1 sub). */
static inline void vxsim_patch_rect(int stream, int* x, int* y, int* w, int* h)
{
    if (stream == 0) {
        *x = 64; *y = 64; *w = 128; *h = 128;
    } else {
        *x = 16; *y = 16; *w = 48; *h = 48;
    }
}

/* The patch colour of a channel (1-based) and stream, each part 32..223. */
static inline void vxsim_patch_rgb(int channel, int stream, int* r, int* g, int* b)
{
    *r = 32 + (channel * 37 + stream * 101) % 192;
    *g = 32 + (channel * 71 + stream * 53) % 192;
    *b = 32 + (channel * 113 + stream * 29) % 192;
}

/* The same colour as BT.601 limited-range YUV, rounded. */
static inline void vxsim_patch_yuv(int channel, int stream, int* y, int* u, int* v)
{
    int r, g, b;
    vxsim_patch_rgb(channel, stream, &r, &g, &b);
    *y = (int)(16.0 + (65.481 * r + 128.553 * g + 24.966 * b) / 255.0 + 0.5);
    *u = (int)(128.0 + (-37.797 * r - 74.203 * g + 112.0 * b) / 255.0 + 0.5);
    *v = (int)(128.0 + (112.0 * r - 93.786 * g - 18.214 * b) / 255.0 + 0.5);
}

/* The tone of a channel's sound. */
static inline int vxsim_tone_hz(int channel)
{
    return 300 + 50 * ((channel - 1) % 16);
}

/*
 * Where the camera of a channel (1-based) points, for tests of the PTZ side
 * (the program never asks): pan 0..359 and tilt -90..90 degrees, zoom
 * 1..30, focus and iris 0..100. A direction or lens command moves one step
 * at once (pan and tilt by the command's speed, a lens by one), a preset
 * keeps the place it was set at and calling it goes back there. 0, or -1
 * without a recorder (before VX_Init) or for an unknown channel.
 */
typedef struct VXSIM_PTZ_POSITION {
    int pan;
    int tilt;
    int zoom;
    int focus;
    int iris;
} VXSIM_PTZ_POSITION;

#if defined(__GNUC__)
#define VXSIM_API __attribute__((visibility("default")))
#else
#define VXSIM_API
#endif

VXSIM_API int vxsim_ptz_position(int channel, VXSIM_PTZ_POSITION* out);

/*
 * Recordings (see the README's profile section for the schedule). A replay
 * shows the pictures of the channel's stream the profile names (the sub
 * stream by default) from the start of each recorded span on, so a span's
 * key frames lie every VXSIM_KEY_INTERVAL frames after its start; frames
 * are stamped with milliseconds after local midnight of the replayed day.
 *
 * The replay of a login: 0, or -1 when the login has none (an ended replay
 * is kept until the next one or the logout).
 */
typedef struct VXSIM_REPLAY_STATE {
    int channel;      /* 1-based */
    char start[16];   /* the start text as given, "yyyyMMddHHmmss" */
    char day[12];     /* "yyyyMMdd" being replayed */
    int mask;         /* record-type mask */
    int speed;        /* 0, 2..32 fast, -2..-32 slow */
    int paused;
    int lastControl;  /* command of the last VX_PlayBackControlEx, 0 none */
    int lastValue;    /* its value */
    char lastSeek[16]; /* the text of the last seek */
    int positionMs;   /* stamp of the last frame sent, -1 none yet */
    int frames;       /* video frames sent */
    int running;      /* 0 once ended or stopped */
    int stalled;      /* 1 once replayStallMs holds it: no frame follows */
} VXSIM_REPLAY_STATE;

VXSIM_API int vxsim_replay_state(int loginHandle, VXSIM_REPLAY_STATE* out);

/* The last search by month (kind 1) or day (kind 2); 0 none. The file
   list (1021) is a request of the journal. */
typedef struct VXSIM_RECORD_QUERY {
    int kind;
    int loginHandle;
    int channel;
    char text[16]; /* "yyyyMM" or "yyyyMMdd" */
} VXSIM_RECORD_QUERY;

VXSIM_API int vxsim_last_record_query(VXSIM_RECORD_QUERY* out);

/* Logins handed out since VX_Init; -1 without a recorder. */
VXSIM_API int vxsim_login_count(void);

/* A disk that takes nothing: while held (1), every write of every file the
   library writes waits, whatever VX_Init; 0 releases it. Tests show with it
   that no call waits for a file, and that the files end whole after. */
VXSIM_API void vxsim_hold_disk(int held);

/*
 * Whether the recorder answers: it is away while it restarts (the profile's
 * faults.restart, VX_FullRecovery) and back once its time away is over.
 * Times are microseconds of the steady clock (CLOCK_MONOTONIC, as
 * std::chrono::steady_clock and QElapsedTimer read it), -1 for never.
 * Counted since VX_Init; 0, or -1 without a recorder.
 */
typedef struct VXSIM_RECORDER_PHASE {
    int away;               /* 1 while it restarts */
    int restarts;           /* times it went away */
    int returns;            /* times it came back */
    long long lastAwayUs;   /* when it last went away */
    long long lastReturnUs; /* when it last came back */
} VXSIM_RECORDER_PHASE;

VXSIM_API int vxsim_recorder_phase(VXSIM_RECORDER_PHASE* out);

/*
 * The journal of the requests the recorder received since VX_Init, for
 * tests that compare what a screen sent with what it should have: every
 * get, request and set call, full recovery and text command, in order,
 * with the call's result. It keeps the newest VXSIM_JOURNAL_KEEP entries.
 */
#define VXSIM_CALL_GET 1           /* VX_GetConfig */
#define VXSIM_CALL_REQUEST 2       /* VX_Request */
#define VXSIM_CALL_SET 3           /* VX_SetConfig */
#define VXSIM_CALL_FULL_RECOVERY 4 /* VX_FullRecovery (code 0) */
#define VXSIM_CALL_TEXT 5          /* VX_TextCommand (code 0) */
#define VXSIM_JOURNAL_KEEP 4096

typedef struct VXSIM_REQUEST {
    long long seq;    /* 0 for the first request after VX_Init */
    int loginHandle;
    int call;         /* VXSIM_CALL_* */
    int code;         /* command code */
    int result;       /* what the call returned */
    long long timeUs; /* microseconds after VX_Init, steady clock */
    int hasBody;      /* 0 when the call passed a null text */
    int bodyLength;   /* bytes of the body the recorder took */
} VXSIM_REQUEST;

/* Requests recorded since VX_Init, those no longer kept included; 0 without
   a recorder. */
VXSIM_API long long vxsim_journal_count(void);
/* Entry seq into out (may be null), its body into body: at most bodySize - 1
   bytes and a terminating zero. 0, or -1 for an entry not (or no longer)
   kept. */
VXSIM_API int vxsim_journal_entry(long long seq, VXSIM_REQUEST* out, char* body, int bodySize);
/* The body of the newest request of a command code, copied as above: its
   whole length in bytes, or -1 when no request of that code was kept. */
VXSIM_API int vxsim_last_request_body(int code, char* body, int bodySize);

#ifdef __cplusplus
}
#endif

#endif /* VEXANET_SIM_H */
