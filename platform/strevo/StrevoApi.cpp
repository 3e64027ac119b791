// Placeholder entry points until the decoder is in place: no port is free.
#include "strevo.h"

extern "C" {
int SV_Init(void) { return 0; }
int SV_Cleanup(void) { return 0; }
int SV_SetLogCallback(SV_LogCallback, int) { return 0; }
int SV_GetPort(void) { return 0; }
int SV_FreePort(int) { return SV_ERR_PORT; }
int SV_OpenStream(int, const unsigned char*, int, int, int) { return SV_ERR_PORT; }
int SV_SetDecodeCallback(int, SV_DecodeCallback, void*) { return SV_ERR_PORT; }
int SV_Play(int, int) { return SV_ERR_PORT; }
int SV_Stop(int) { return SV_ERR_PORT; }
int SV_InputVideoData(int, const unsigned char*, int, int, int64_t) { return SV_ERR_PORT; }
int SV_InputAudioData(int, const unsigned char*, int, int64_t) { return SV_ERR_PORT; }
int SV_SetSpeed(int, int) { return SV_ERR_PORT; }
int SV_CapturePicture(int, const char*, int) { return SV_ERR_PORT; }
int SV_YuvToRgb24(int, int, const unsigned char*, unsigned char*, int) { return SV_ERR_ARG; }
}
