/*
 * Turns device events delivered to a QObject into lists that a test can read afterwards. Each
 * payload is copied into a Status or Reply entry, in order of arrival, and then freed, so the
 * entries outlive it. The lookups search those lists from the oldest entry on.
 */
#ifndef EVENTCOLLECTOR_H
#define EVENTCOLLECTOR_H

#include "common/KorvanaEvent.h"
#include "device/DeviceEventInfo.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QThread>

// Stands in for the control: collects the device events it receives, with
// copies of their payloads, and frees each payload as the control does.
class EventCollector : public QObject {
public:
    struct Status {
        int loginHandle;
        int status;
        QByteArray data;
        bool hadData;
        QObject* receiver;
    };
    struct Reply {
        int loginHandle;
        int type;
        QByteArray text;
        bool hadText;
        QObject* receiver;
    };

    QList<Status> statuses;
    QList<Reply> replies;
    int offThreadEvents = 0;

    bool hasStatus(int status) const
    {
        for (const Status& s : statuses) {
            if (s.status == status)
                return true;
        }
        return false;
    }
    // Gives the oldest reply whose type reduces to code, or null. The pointer leads into replies,
    // so a later append can invalidate it.
    const Reply* reply(int code) const
    {
        for (const Reply& r : replies) {
            if (replyCode(r.type) == code)
                return &r;
        }
        return nullptr;
    }

protected:
    void customEvent(QEvent* event) override
    {
        if (QThread::currentThread() != thread())
            ++offThreadEvents;
        auto* ev = static_cast<KorvanaEvent*>(event);
        if (ev->eventType() == KorvanaEvent::DeviceStatus) {
            auto* info = ev->payload<STATUS_EVENT_INFO>();
            const char* data = static_cast<const char*>(info->data);
            // Status 23 is copied by length, 168 bytes, so a zero byte inside does not end it;
            // other data is read as text up to its terminator. Null data becomes an empty array,
            // which hadData tells apart from an empty text.
            statuses.append({info->loginHandle, info->status,
                             info->status == 23 && data ? QByteArray(data, 168) : QByteArray(data),
                             data != nullptr, info->receiver});
            freeStatusInfo(info);
        } else if (ev->eventType() == KorvanaEvent::DeviceReply) {
            auto* info = ev->payload<AUX_RESPONSE_INFO>();
            replies.append({info->loginHandle, info->type, QByteArray(info->text),
                            info->text != nullptr, info->receiver});
            freeReplyInfo(info);
        }
    }
};

#endif // EVENTCOLLECTOR_H
