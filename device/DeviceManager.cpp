/*
 * Starts and shuts down the two libraries and carries their callbacks over into Qt events. init()
 * sets the log callbacks, initialises both libraries, then registers the status and reply
 * callbacks with the receiver as their user pointer. Both of these callbacks first hand the raw
 * arguments to the playback entries, if set, then copy the data to the heap and post it, so the
 * receiver handles it later on its own thread. The playback entries pointer is atomic because the
 * callbacks read it without a lock.
 */
#include "device/DeviceManager.h"

#include "common/DebugLog.h"
#include "common/KorvanaEvent.h"
#include "device/DeviceEventInfo.h"
#include "device/DeviceRegistry.h"
#include "device/LiveControl.h"
#include "device/PlaybackEntries.h"
#include "device/PtzControl.h"
#include "platform/common/EscapedControls.h"

#include "strevo.h"
#include "vexanet.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>

#include <atomic>
#include <cstdio>
#include <cstring>

Q_LOGGING_CATEGORY(lcPlayer, "korvana.player")

namespace {

std::atomic<DeviceManager*> g_manager{nullptr};
std::atomic<PlaybackEntries*> g_playbackEntries{nullptr};

void ignoreLibraryLog(int, const char*) {}

// The payload travels in the event as an integer; the cast must name the type that was posted, or
// the wrong delete would run.
void deleteStatusPayload(quintptr payload)
{
    freeStatusInfo(reinterpret_cast<STATUS_EVENT_INFO*>(payload));
}

void deleteReplyPayload(quintptr payload)
{
    freeReplyInfo(reinterpret_cast<AUX_RESPONSE_INFO*>(payload));
}

// Null stays null, so a missing text differs from an empty one. The terminator is copied too:
// "abc" takes 4 bytes. The array form of new matches the delete[] in the free functions.
char* copyText(const char* text)
{
    if (!text)
        return nullptr;
    const size_t n = std::strlen(text);
    char* copy = new char[n + 1];
    std::memcpy(copy, text, n + 1);
    return copy;
}

} // namespace

DeviceManager::DeviceManager(QObject* receiver)
    : m_receiver(receiver)
{
    m_liveControl = std::make_unique<LiveControl>();
    m_registry = std::make_unique<DeviceRegistry>();
    m_ptzControl = std::make_unique<PtzControl>();
}

DeviceManager::~DeviceManager()
{
    // Callbacks and library threads reach the records, the live sound output
    // and the receiver: stop them all before any of it goes away.
    VX_SetStatusCallback(nullptr, m_receiver);
    VX_SetAuxResponseCallback(nullptr, m_receiver);
    VX_Cleanup();
    SV_Cleanup();
    // Reset by hand to fix the order: left to the members' own destruction, the registry would go
    // before the live control.
    m_liveControl.reset();
    m_registry.reset();
    m_ptzControl.reset();
    // Clears the global only if it still points here, so another manager set meanwhile stays. The
    // exchange needs a local variable because it overwrites it on failure.
    DeviceManager* self = this;
    g_manager.compare_exchange_strong(self, nullptr);
}

void DeviceManager::finishWritingFiles(int timeoutMs)
{
    const int count = VX_GetWritingFileCount();
    if (count <= 0)
        return;
    // The wait is rounded up to whole seconds: 1500 ms prints as 2.
    std::fprintf(stderr, "coravel: %d %s still being written; waiting for %s at most %d s\n", count,
                 count == 1 ? "file is" : "files are", count == 1 ? "it" : "them", (timeoutMs + 999) / 1000);
    VX_FinishWritingFiles(
        timeoutMs,
        [](const char* path, int removed, void*) {
            const QByteArray shown = platformtext::escapedControls(QFile::decodeName(path)).toLocal8Bit();
            std::fprintf(stderr, removed ? "coravel: removed, nothing reached the disk: %s\n"
                                         : "coravel: cut back to what reached the disk: %s\n",
                         shown.constData());
        },
        nullptr);
}

void DeviceManager::cutWritingFiles()
{
    VX_CutWritingFiles();
}

DeviceManager* DeviceManager::instance()
{
    return g_manager.load();
}

void DeviceManager::setInstance(DeviceManager* manager)
{
    g_manager = manager;
}

void DeviceManager::init()
{
    // Set before the libraries are initialised, so that whatever they log while starting already
    // goes to these functions.
    VX_SetLogCallback(&ignoreLibraryLog, 100);
    SV_SetLogCallback(&DeviceManager::playLogCallback, 100);
    VX_Init();
    SV_Init();
    VX_SetStatusCallback(&DeviceManager::statusCallback, m_receiver);
    VX_SetAuxResponseCallback(&DeviceManager::auxResponseCallback, m_receiver);
    VX_SetStartupOption(1);
}

void DeviceManager::setPlaybackEntries(PlaybackEntries* entries)
{
    g_playbackEntries = entries;
}

PlaybackEntries* DeviceManager::playbackEntries()
{
    return g_playbackEntries.load();
}

int DeviceManager::statusCallback(int loginHandle, int status, const void* data, void* user)
{
    // Runs on the calling thread with the library's own pointer, even when there is no receiver.
    if (PlaybackEntries* entries = g_playbackEntries.load())
        entries->statusEntry(loginHandle, status, data, user);

    auto* info = new STATUS_EVENT_INFO{};
    info->loginHandle = loginHandle;
    info->status = status;
    info->receiver = static_cast<QObject*>(user);
    if (data) {
        // The block is binary and may hold zero bytes, so its fixed size is copied instead of
        // measuring it as text.
        if (status == VX_STATUS_BLOCK) {
            char* block = new char[VX_STATUS_BLOCK_SIZE];
            std::memcpy(block, data, VX_STATUS_BLOCK_SIZE);
            info->data = block;
        } else {
            info->data = copyText(static_cast<const char*>(data));
        }
    }
    QObject* receiver = info->receiver;
    // With no receiver no event will carry the payload, so it is freed here.
    if (!receiver) {
        freeStatusInfo(info);
        return 0;
    }
    // The payload is not touched once the event is made: its release store
    // is what shows the thread sanitizer the hand-over.
    QCoreApplication::postEvent(receiver,
                                new KorvanaEvent(KorvanaEvent::DeviceStatus,
                                                 reinterpret_cast<quintptr>(info), 0,
                                                 &deleteStatusPayload));
    return 0;
}

int DeviceManager::auxResponseCallback(int loginHandle, int type, const char* text, void* user)
{
    if (PlaybackEntries* entries = g_playbackEntries.load())
        entries->replyEntry(loginHandle, type, text, user);

    // The body stays out of the log: some replies carry passwords.
    debugLog(0, "nType = %d", type);

    auto* info = new AUX_RESPONSE_INFO{};
    info->loginHandle = loginHandle;
    // Kept packed; replyCode() and replyResult() split it later. For example 0xFF0003FC gives code
    // 1020 and result -1.
    info->type = type;
    info->text = copyText(text);
    info->receiver = static_cast<QObject*>(user);
    QObject* receiver = info->receiver;
    if (!receiver) {
        freeReplyInfo(info);
        return 0;
    }
    // postEvent takes ownership of the event and may be called from any thread.
    QCoreApplication::postEvent(receiver,
                                new KorvanaEvent(KorvanaEvent::DeviceReply,
                                                 reinterpret_cast<quintptr>(info), 0,
                                                 &deleteReplyPayload));
    return 0;
}

void DeviceManager::playLogCallback(int level, const char* text)
{
    const char* message = text ? text : "";
    // The text is passed as an argument, not as the format, so a percent sign in it prints as it
    // is.
    debugLog(level, "%s", message);
    switch (level) {
    case 0:
        qCCritical(lcPlayer, "%s", message);
        break;
    case 1:
        qCWarning(lcPlayer, "%s", message);
        break;
    case 2:
        qCInfo(lcPlayer, "%s", message);
        break;
    default:
        qCDebug(lcPlayer, "%s", message);
        break;
    }
}
