// What the recorder says it can do: the capability text of reply 1020.
#ifndef VEXANET_CAPABILITIES_H
#define VEXANET_CAPABILITIES_H

#include "Domain.h"
#include "SimProfile.h"

#include <string>

namespace vexanet {

class Capabilities : public Domain {
public:
    explicit Capabilities(const SimProfile& profile) : m_text(profile.capabilities) {}

    int reply(const Request& r, Replies& out);

private:
    const std::string m_text; // fixed by the recorder's firmware
};

} // namespace vexanet

#endif
