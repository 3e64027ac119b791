/*
 * Passes each request and pause to its hook if one is set, else to the device layer or the
 * thread's sleep. The hooks are shared by the whole process and have no lock.
 */
#include "app/DeviceRequests.h"

#include "device/DeviceManager.h"

#include <QThread>

namespace {
DeviceRequests::GetConfigHook g_getConfigHook;
DeviceRequests::PauseHook g_pauseHook;
}

int DeviceRequests::getConfig(int loginHandle, int command)
{
    if (g_getConfigHook)
        return g_getConfigHook(loginHandle, command);
    return DeviceManager::getConfig(loginHandle, command);
}

void DeviceRequests::pause(int ms)
{
    if (g_pauseHook) {
        g_pauseHook(ms);
        return;
    }
    QThread::msleep(static_cast<unsigned long>(ms));
}

void DeviceRequests::setGetConfigHook(GetConfigHook hook)
{
    g_getConfigHook = std::move(hook);
}

void DeviceRequests::setPauseHook(PauseHook hook)
{
    g_pauseHook = std::move(hook);
}
