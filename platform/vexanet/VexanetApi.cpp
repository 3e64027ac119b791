// Placeholder entry points until the simulated recorder is in place: every
// call fails, so that the program builds and starts without a recorder.
#include "vexanet.h"

extern "C" {
int VX_Init(void) { return 0; }
int VX_Cleanup(void) { return 0; }
int VX_SetLogCallback(VX_LogCallback, int) { return 0; }
int VX_SetStartupOption(int) { return 0; }
int VX_SetStatusCallback(VX_StatusCallback, void*) { return 0; }
int VX_SetAuxResponseCallback(VX_AuxResponseCallback, void*) { return 0; }
int VX_SetReplayDataCallback(VX_DataCallback, void*) { return 0; }
int VX_Login(const char*, int, const char*, const char*, int) { return 0; }
int VX_Logout(int) { return -1; }
int VX_GetConfig(int, int, int, const char*, int, int*) { return -1; }
int VX_Request(int, int, int, const char*) { return -1; }
int VX_SetConfig(int, int, int, const char*, int) { return -1; }
int VX_TextCommand(int, const char*) { return -1; }
int VX_RealPlayEx(int, const char*, const char*, const char*, VX_DataCallback, RealPlayRequest*) { return 0; }
int VX_RealPlay(int, VX_DataCallback, RealPlayRequest*) { return 0; }
int VX_StopRealPlay(int) { return -1; }
int VX_ForceKeyFrame(int, int, int, int) { return -1; }
int VX_StartSaveRealData(int, const char*, int, int) { return -1; }
int VX_StopSaveRealData(int) { return -1; }
int VX_QueryRecordMonth(int, int, const char*) { return -1; }
int VX_QueryRecordDay(int, int, const char*) { return -1; }
int VX_PlayBackByTime(int, int, const char*, int) { return -1; }
int VX_PlayBackByName(int, const char*) { return -1; }
int VX_PlayBackControl(int, int, int) { return -1; }
int VX_PlayBackControlEx(int, int, int, int, int) { return -1; }
int VX_DownloadByTime(int, int, const char*, const char*, const char*) { return -1; }
int VX_StopDownload(int, int) { return -1; }
int VX_GetRecordTimeFromFile(const char*) { return -1; }
int VX_CloudLogin(const char*, const char*, const char*, int, const char*, const char*) { return 0; }
int VX_CloudLogout(void) { return -1; }
int VX_CloudRealPlay(const char*, int, int) { return -1; }
int VX_CloudStopRealPlay(const char*) { return -1; }
}
