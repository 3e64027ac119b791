/*
 * Forwards each static request through one replaceable pointer, g_calls, to an object whose base
 * methods call the device library. The pointer starts at g_library, so requests work before
 * setCalls is ever used. Return codes come back unchanged. Pointer and hook are plain globals
 * without a lock.
 */
#include "device/DeviceRequests.h"

#include "vexanet.h"

#include <QThread>

namespace {
DeviceRequests::Calls g_library;
DeviceRequests::Calls* g_calls = &g_library;
DeviceRequests::PauseHook g_pauseHook;
}

DeviceRequests::Calls::~Calls() = default;

int DeviceRequests::Calls::getConfig(int loginHandle, int command)
{
    // Whatever the library stores here is dropped; the caller sees only the return code.
    int result = 0;
    return VX_GetConfig(loginHandle, command, 0, "", 0, &result);
}

int DeviceRequests::Calls::request(int loginHandle, int command, const char* body)
{
    // A null body goes out as an empty text, whereas setConfig passes its xml on untouched.
    return VX_Request(loginHandle, command, 0, body ? body : "");
}

int DeviceRequests::Calls::setConfig(int loginHandle, int command, const char* xml, int len)
{
    return VX_SetConfig(loginHandle, command, 0, xml, len);
}

int DeviceRequests::Calls::fullRecovery(int loginHandle)
{
    return VX_FullRecovery(loginHandle);
}

int DeviceRequests::getConfig(int loginHandle, int command)
{
    return g_calls->getConfig(loginHandle, command);
}

int DeviceRequests::request(int loginHandle, int command, const char* body)
{
    return g_calls->request(loginHandle, command, body);
}

int DeviceRequests::setConfig(int loginHandle, int command, const char* xml, int len)
{
    return g_calls->setConfig(loginHandle, command, xml, len);
}

int DeviceRequests::fullRecovery(int loginHandle)
{
    return g_calls->fullRecovery(loginHandle);
}

void DeviceRequests::pause(int ms)
{
    if (g_pauseHook) {
        g_pauseHook(ms);
        return;
    }
    // ms must not be negative, since the cast would make it a huge wait.
    QThread::msleep(static_cast<unsigned long>(ms));
}

void DeviceRequests::setCalls(Calls* calls)
{
    g_calls = calls ? calls : &g_library;
}

void DeviceRequests::setPauseHook(PauseHook hook)
{
    g_pauseHook = std::move(hook);
}
