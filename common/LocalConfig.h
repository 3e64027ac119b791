#ifndef LOCALCONFIG_H
#define LOCALCONFIG_H

#include <cstdint>

// The local settings: folders (UTF-8, zero-terminated), patrol interval in
// seconds and the snapshot picture type (0 JPG, 1 BMP, 2 raw frame).
struct SYSCNF_LOCAL_CONFIG_INFO {
    char manualRecordPath[300];
    char screenshotPath[300];
    char recordBackupPath[300];
    int32_t patrolInterval;
    int32_t pictureType;
};
static_assert(sizeof(SYSCNF_LOCAL_CONFIG_INFO) == 908, "local settings layout");

// The defaults: the default folder three times, 10 seconds, JPG.
void initLocalConfig(SYSCNF_LOCAL_CONFIG_INFO* info);

// Zeroes out, then copies the control's local settings when the control
// exists. Always 0.
int copyLocalConfig(SYSCNF_LOCAL_CONFIG_INFO* out);

#endif // LOCALCONFIG_H
