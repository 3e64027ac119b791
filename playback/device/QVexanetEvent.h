#ifndef QVEXANETEVENT_H
#define QVEXANETEVENT_H

#include <QByteArray>
#include <QEvent>

#include <atomic>

// The playback side's event: a device status (2100), a device reply (2102)
// or a task command (2104), posted to VexanetTask and, with its handler's
// result, re-posted to the window. Always made with new and posted; Qt
// deletes it after delivery. It owns copies of everything it carries: the
// status or reply text as bytes, the device id of a task command.
class QVexanetEvent : public QEvent {
public:
    enum EventType { Status = 2100, Reply = 2102, Reserved = 2103, TaskCommand = 2104 };

    struct Fields {
        int code = 0;     // task code (2104)
        int result = 0;   // the handler's result, in the re-posted copy
        int loginId = 0;  // login handle (2100, 2102)
        QByteArray deviceId; // device id (2104)
        int argument = 0; // status code, reply type word, first task argument
        int extra = 0;    // second task argument
        QByteArray text;  // status or reply text
        bool hasText = false;
    };

    QVexanetEvent(int type, Fields fields);
    ~QVexanetEvent() override;

    int eventType() const
    {
        received();
        return int(type());
    }
    const Fields& fields() const { return received(); }
    // The text as a handler takes it: null when there was none.
    const char* text() const { return received().hasText ? m_fields.text.constData() : nullptr; }
    const char* deviceId() const
    {
        return received().deviceId.isNull() ? nullptr : m_fields.deviceId.constData();
    }
    // The copy for the window, carrying the handler's result.
    QVexanetEvent* copyWithResult(int result) const;

private:
    // Qt's queue orders the hand-over from the posting thread, but a thread
    // sanitizer cannot see that inside a Qt not built for it; this release
    // and acquire pair states it.
    const Fields& received() const
    {
        (void)m_posted.load(std::memory_order_acquire);
        return m_fields;
    }

    Fields m_fields;
    std::atomic<bool> m_posted{false};
};

#endif // QVEXANETEVENT_H
