// Helpers shared by the control's tests: hand-made device payloads, a
// recorder of the control's requests and pauses, and a capture of the
// debug log's lines.
#ifndef CONTROLTESTSUPPORT_H
#define CONTROLTESTSUPPORT_H

#include "common/KorvanaEvent.h"
#include "device/DeviceEventInfo.h"
#include "device/DeviceRequests.h"

#include <QCoreApplication>
#include <QList>
#include <QMap>
#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QPair>
#include <QStringList>

#include <cstring>
#include <functional>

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

// Records what the control and its windows ask of the recorder and how long
// they pause; requests still reach the device library when passThrough is
// set, else each call answers with its code's result in results (0 when
// none is given).
class RequestRecorder : public DeviceRequests::Calls {
public:
    enum Call { Get, Request, Set, FullRecovery };
    struct Sent {
        Call call;
        int handle;
        int code; // 0 for the full recovery
        QByteArray body;
    };

    explicit RequestRecorder(bool passThrough = false) : m_passThrough(passThrough)
    {
        DeviceRequests::setCalls(this);
        DeviceRequests::setPauseHook([this](int ms) {
            pauses.append(ms);
            m_steps.append(-ms);
        });
    }
    RequestRecorder(const RequestRecorder&) = delete;
    RequestRecorder& operator=(const RequestRecorder&) = delete;
    ~RequestRecorder() override
    {
        DeviceRequests::setCalls(nullptr);
        DeviceRequests::setPauseHook(nullptr);
    }

    int getConfig(int handle, int command) override
    {
        note({Get, handle, command, QByteArray()});
        return m_passThrough ? Calls::getConfig(handle, command) : results.value(command);
    }
    int request(int handle, int command, const char* body) override
    {
        note({Request, handle, command, QByteArray(body)});
        return m_passThrough ? Calls::request(handle, command, body) : resultOf(sent.last());
    }
    int setConfig(int handle, int command, const char* xml, int len) override
    {
        note({Set, handle, command, QByteArray(xml, len)});
        return m_passThrough ? Calls::setConfig(handle, command, xml, len) : results.value(command);
    }
    int fullRecovery(int handle) override
    {
        note({FullRecovery, handle, 0, QByteArray()});
        return m_passThrough ? Calls::fullRecovery(handle) : results.value(0);
    }

    // The codes of every call, in order.
    QList<int> commands() const
    {
        QList<int> out;
        for (const auto& r : requests)
            out.append(r.second);
        return out;
    }
    // Pauses as negative numbers among the codes: the order of both.
    QList<int> commandsAndPauses() const { return m_steps; }
    void clear()
    {
        requests.clear();
        pauses.clear();
        sent.clear();
        m_steps.clear();
    }

    QList<QPair<int, int>> requests; // (login handle, code) of every call
    QList<int> pauses;
    QList<Sent> sent;
    QMap<int, int> results; // code to the result a call answers with
    // When set, answers each request call in place of results.
    std::function<int(const Sent&)> answer;
    // When set, sees each call as it is made: what the caller has done before it.
    std::function<void(const Sent&)> onSend;

private:
    int resultOf(const Sent& s) const { return answer ? answer(s) : results.value(s.code); }
    void note(const Sent& s)
    {
        requests.append(qMakePair(s.handle, s.code));
        sent.append(s);
        m_steps.append(s.code);
        if (onSend)
            onSend(s);
    }

    bool m_passThrough;
    QList<int> m_steps;
};

// Captures the debug log's lines through its Qt output (the category is
// switched on whatever the environment's logging rules say), and those of
// more of the program's categories when named. The library's threads log
// too, so the lines are kept under a lock.
class LogCapture {
public:
    explicit LogCapture(const char* alsoCategory = nullptr)
        : LogCapture(alsoCategory ? QList<QByteArray>{alsoCategory} : QList<QByteArray>{})
    {
    }
    explicit LogCapture(const QList<QByteArray>& alsoCategories)
    {
        QMutexLocker lock(&s_mutex);
        s_lines.clear();
        s_also = alsoCategories;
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
    // A copy of the lines captured so far.
    static QStringList lines()
    {
        QMutexLocker lock(&s_mutex);
        return s_lines;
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
        if (captured(category->categoryName()))
            category->setEnabled(QtDebugMsg, true);
    }
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (context.category && captured(context.category)) {
            QMutexLocker lock(&s_mutex);
            s_lines.append(message);
        } else if (s_previousHandler) {
            s_previousHandler(type, context, message);
        }
    }
    static bool captured(const char* category)
    {
        return qstrcmp(category, "korvana") == 0 || s_also.contains(QByteArray(category));
    }
    static inline QMutex s_mutex; // guards s_lines
    static inline QStringList s_lines;
    static inline QList<QByteArray> s_also; // written before the filter is installed
    static inline QLoggingCategory::CategoryFilter s_previousFilter = nullptr;
    static inline QtMessageHandler s_previousHandler = nullptr;
};

#endif // CONTROLTESTSUPPORT_H
