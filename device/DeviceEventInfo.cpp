/*
 * Releases the heap payloads of status and reply events, contents before struct, accepting null.
 */
#include "device/DeviceEventInfo.h"

void freeStatusInfo(STATUS_EVENT_INFO* info)
{
    if (!info)
        return;
    delete[] static_cast<char*>(info->data);
    delete info;
}

void freeReplyInfo(AUX_RESPONSE_INFO* info)
{
    if (!info)
        return;
    delete[] info->text;
    delete info;
}
