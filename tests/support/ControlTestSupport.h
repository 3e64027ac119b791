// Helpers shared by the control's tests: hand-made device payloads, a
// recorder of the control's requests and pauses, and a capture of the
// debug log's lines.
#ifndef CONTROLTESTSUPPORT_H
#define CONTROLTESTSUPPORT_H

#include "app/DeviceRequests.h"
#include "common/KorvanaEvent.h"
#include "device/DeviceEventInfo.h"
#include "device/DeviceManager.h"

#include <QCoreApplication>
#include <QList>
#include <QLoggingCategory>
#include <QPair>
#include <QStringList>

#include <cstring>

inline char* heapText(const char* text)
{
    if (!text)
        return nullptr;
    const size_t n = std::strlen(text) + 1;
    char* copy = new char[n];
    std::memcpy(copy, text, n);
    return copy;
}

// Posts a status event as the library's callback would.
inline void postStatus(QObject* control, int loginHandle, int status, const char* text = nullptr)
{
    auto* info = new STATUS_EVENT_INFO{loginHandle, status, heapText(text), control};
    QCoreApplication::postEvent(control, new KorvanaEvent(KorvanaEvent::DeviceStatus,
                                                          quintptr(info), 0));
}

inline int replyType(int code, int result)
{
    return int((uint32_t(code) & 0xFFFFFFu) | (uint32_t(uint8_t(int8_t(result))) << 24));
}

inline void postReply(QObject* control, int loginHandle, int type, const char* text = nullptr)
{
    auto* info = new AUX_RESPONSE_INFO{loginHandle, type, heapText(text), control};
    QCoreApplication::postEvent(control, new KorvanaEvent(KorvanaEvent::DeviceReply,
                                                          quintptr(info), 0));
}

inline void deliver(QObject* control)
{
    QCoreApplication::sendPostedEvents(control, 0);
}

// Records what the control asks of the recorder and how long it pauses;
// requests still reach the device layer when passThrough is set.
class RequestRecorder {
public:
    explicit RequestRecorder(bool passThrough = false)
    {
        DeviceRequests::setGetConfigHook([this, passThrough](int handle, int command) {
            requests.append(qMakePair(handle, command));
            return passThrough ? DeviceManager::getConfig(handle, command) : 0;
        });
        DeviceRequests::setPauseHook([this](int ms) { pauses.append(ms); });
    }
    RequestRecorder(const RequestRecorder&) = delete;
    RequestRecorder& operator=(const RequestRecorder&) = delete;
    ~RequestRecorder()
    {
        DeviceRequests::setGetConfigHook(nullptr);
        DeviceRequests::setPauseHook(nullptr);
    }
    QList<int> commands() const
    {
        QList<int> out;
        for (const auto& r : requests)
            out.append(r.second);
        return out;
    }

    QList<QPair<int, int>> requests;
    QList<int> pauses;
};

// Captures the debug log's lines through its Qt output (the category is
// switched on whatever the environment's logging rules say).
class LogCapture {
public:
    LogCapture()
    {
        lines().clear();
        s_previousFilter = QLoggingCategory::installFilter(&LogCapture::filter);
        s_previousHandler = qInstallMessageHandler(&LogCapture::handler);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    ~LogCapture()
    {
        qInstallMessageHandler(s_previousHandler);
        QLoggingCategory::installFilter(s_previousFilter);
    }
    static QStringList& lines()
    {
        static QStringList captured;
        return captured;
    }
    bool contains(const QString& text) const
    {
        for (const QString& line : lines()) {
            if (line.contains(text))
                return true;
        }
        return false;
    }

private:
    static void filter(QLoggingCategory* category)
    {
        if (s_previousFilter)
            s_previousFilter(category);
        if (qstrcmp(category->categoryName(), "korvana") == 0)
            category->setEnabled(QtDebugMsg, true);
    }
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (context.category && qstrcmp(context.category, "korvana") == 0)
            lines().append(message);
        else if (s_previousHandler)
            s_previousHandler(type, context, message);
    }
    static inline QLoggingCategory::CategoryFilter s_previousFilter = nullptr;
    static inline QtMessageHandler s_previousHandler = nullptr;
};

#endif // CONTROLTESTSUPPORT_H
