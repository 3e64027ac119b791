// The device statuses of one login that reach the control, by code.
#ifndef DEVICESTATUSES_H
#define DEVICESTATUSES_H

#include "common/KorvanaEvent.h"
#include "device/DeviceEventInfo.h"

#include <QEvent>
#include <QList>
#include <QObject>

class DeviceStatuses : public QObject {
public:
    // Only the recorder's own login: the playback side logs its first
    // channel in as well.
    DeviceStatuses(QObject* control, int loginHandle) : m_handle(loginHandle) { control->installEventFilter(this); }
    int count(int status) const { return m_seen.count(status); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Type(KorvanaEvent::DeviceStatus)) {
            auto* info = reinterpret_cast<const STATUS_EVENT_INFO*>(static_cast<KorvanaEvent*>(event)->param1());
            if (info && info->loginHandle == m_handle)
                m_seen.append(info->status);
        }
        return false;
    }

private:
    const int m_handle;
    QList<int> m_seen;
};

#endif // DEVICESTATUSES_H
