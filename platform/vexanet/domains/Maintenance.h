// The recorder's maintenance: the simple recovery (3022) and the full
// recovery, which take the other domains back to the profile's state.
#ifndef VEXANET_MAINTENANCE_H
#define VEXANET_MAINTENANCE_H

#include "Domain.h"

#include <functional>

namespace vexanet {

class Maintenance : public Domain {
public:
    using Restorer = std::function<void(Recovery)>;
    // restorer reaches every domain of the recorder.
    explicit Maintenance(Restorer restorer) : m_restore(std::move(restorer)) {}

    int simpleRecovery(const Request& r, Replies& out);
    int fullRecovery(const Request& r, Replies& out);

private:
    Restorer m_restore;
};

} // namespace vexanet

#endif
