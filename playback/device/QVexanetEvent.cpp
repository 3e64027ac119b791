/*
 * Fills the event and marks it posted as its last step; copyWithResult clones the fields under the
 * same type with a new result.
 */
#include "playback/device/QVexanetEvent.h"

QVexanetEvent::QVexanetEvent(int type, Fields fields)
    : QEvent(QEvent::Type(type)), m_fields(std::move(fields))
{
    m_posted.store(true, std::memory_order_release);
}

QVexanetEvent::~QVexanetEvent() = default;

QVexanetEvent* QVexanetEvent::copyWithResult(int result) const
{
    Fields copy = received();
    copy.result = result;
    return new QVexanetEvent(int(type()), std::move(copy));
}
