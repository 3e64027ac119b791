/*
 * Frees a payload that no handler has taken, as payload() clears the deleter.
 */
#include "common/KorvanaEvent.h"

KorvanaEvent::~KorvanaEvent()
{
    received();
    if (m_deleter && m_param1)
        m_deleter(m_param1);
}
