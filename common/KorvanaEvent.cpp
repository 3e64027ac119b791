#include "common/KorvanaEvent.h"

KorvanaEvent::~KorvanaEvent()
{
    if (m_deleter && m_param1)
        m_deleter(m_param1);
}
