#include "Maintenance.h"

namespace vexanet {

int Maintenance::simpleRecovery(const Request&, Replies&)
{
    m_restore(Recovery::Simple);
    return 0;
}

int Maintenance::fullRecovery(const Request&, Replies& out)
{
    m_restore(Recovery::Full);
    // The full recovery has no command code of its own to answer with.
    out.none();
    return 0;
}

} // namespace vexanet
