/*
 * Composes a text command in a stack buffer, then sends it under the record's login handle through
 * g_sender, or through the library when none is set. A command that fails to compose is never
 * sent.
 */
#include "device/PtzControl.h"

#include "device/DeviceRecord.h"

#include "vexanet.h"

#include <cstdio>

namespace {
PtzControl::Sender g_sender; // GUI thread only
}

void PtzControl::setSender(Sender sender)
{
    g_sender = std::move(sender);
}

int PtzControl::composeCommand(const DeviceRecord* dev, const char* text, char* out, size_t size)
{
    if (!dev || !text || !out || size == 0)
        return -1;
    int n;
    // The record counts channels from 1, the command from 0: channelNumber 3 goes out as channelid
    // 2.
    if (dev->isRecorderKind())
        n = snprintf(out, size, "<channelid>%d</channelid>\n%s", dev->channelNumber - 1, text);
    else
        n = snprintf(out, size, "%s", text);
    // A cut command would be broken XML; refuse it rather than send it.
    if (n < 0 || size_t(n) >= size) {
        // snprintf returns the uncut length, so with size 512 a 511-character command fits and 512
        // fails.
        out[0] = 0;
        return -1;
    }
    return 0;
}

int PtzControl::ptzControlEx(DeviceRecord* dev, const char* text)
{
    char command[kCommandMax];
    if (composeCommand(dev, text, command, sizeof(command)) != 0)
        return -1;
    if (g_sender)
        return g_sender(dev->loginHandle, command);
    return VX_TextCommand(dev->loginHandle, command);
}

int PtzControl::ptzControl(DeviceRecord* dev, const char* text)
{
    return ptzControlEx(dev, text);
}
