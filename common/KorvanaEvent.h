#ifndef KORVANAEVENT_H
#define KORVANAEVENT_H

#include <QEvent>

#include <atomic>

// The program's own event, always made with new and posted. A payload
// pointer travels in the first parameter, which is pointer-wide for that
// reason; the receiving handler owns the payload.
//
// A poster that passes a deleter makes the event own the payload until a
// handler asks for it with payload(): from then on the handler owns it. An
// event dropped unhandled (ignored while the control closes, or discarded
// with its receiver) frees the payload itself, so it is freed exactly once.
class KorvanaEvent : public QEvent {
public:
    enum Type {
        TabClicked = 1001,
        SplitCount = 1003,
        TileClicked = 1004,
        FullScreen = 1005,
        DeviceStatus = 1006,
        DeviceReply = 1010,
        ConfigTabHover = 1012,
        ConfigPageHover = 1013,
        PatrolTick = 1014,
    };

    using PayloadDeleter = void (*)(quintptr payload);

    KorvanaEvent(int type, quintptr param1, quintptr param2, PayloadDeleter deleter = nullptr)
        : QEvent(QEvent::Type(type)), m_type(type), m_param1(param1), m_param2(param2),
          m_deleter(deleter)
    {
        m_posted.store(true, std::memory_order_release);
    }
    ~KorvanaEvent() override;

    int eventType() const
    {
        received();
        return m_type;
    }
    quintptr param1() const
    {
        received();
        return m_param1;
    }
    quintptr param2() const
    {
        received();
        return m_param2;
    }

    // Hands the payload to the caller, who frees it from now on.
    template <typename T>
    T* payload() const
    {
        received();
        m_deleter = nullptr;
        return reinterpret_cast<T*>(m_param1);
    }

private:
    // Qt's event queue orders the hand-over from the posting thread, but a
    // thread sanitizer cannot see that inside a Qt not built for it; this
    // release and acquire pair states it.
    void received() const { (void)m_posted.load(std::memory_order_acquire); }

    int m_type;
    quintptr m_param1;
    quintptr m_param2;
    mutable PayloadDeleter m_deleter;
    std::atomic<bool> m_posted{false};
};

#endif // KORVANAEVENT_H
