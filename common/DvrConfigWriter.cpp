/*
 * Refuses a write without a valid handle or body, and passes the rest to DeviceRequests through
 * one object created at first use.
 */
#include "common/DvrConfigWriter.h"

#include "common/DebugLog.h"
#include "device/DeviceRequests.h"

#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <cstring>

namespace {
QMutex g_createLock; // guards the creation of g_instance
std::atomic<DvrConfigWriter*> g_instance{nullptr};
}

DvrConfigWriter* DvrConfigWriter::instance()
{
    // Pairs with the release store below, so a thread that sees the pointer also sees the finished
    // object.
    DvrConfigWriter* writer = g_instance.load(std::memory_order_acquire);
    if (!writer) {
        QMutexLocker lock(&g_createLock);
        // Another thread may have created the writer before this one got the lock; without a
        // second look there could be two.
        writer = g_instance.load(std::memory_order_relaxed);
        if (!writer) {
            writer = new DvrConfigWriter; // lives as long as the process
            g_instance.store(writer, std::memory_order_release);
        }
    }
    return writer;
}

int DvrConfigWriter::setVXLocDVRConfig(int loginHandle, int command, const char* xml)
{
    if (loginHandle < 0 || !xml) {
        debugLog(0, "setVXLocDVRConfig failed (cmd = %d)", command);
        return -1;
    }
    debugLog(0, "setVXLocDVRConfig cmd = %d", command);
    return DeviceRequests::setConfig(loginHandle, command, xml, int(std::strlen(xml)));
}
