// The recorder's cloud password, with which its cloud service and the phone
// app reach it; the read (2515) and write (2535).
#ifndef VEXANET_CLOUD_H
#define VEXANET_CLOUD_H

#include "Domain.h"
#include "SimProfile.h"

#include <string>

namespace vexanet {

class Cloud : public Domain {
public:
    explicit Cloud(const SimProfile& profile)
        : m_profilePassword(profile.cloudPassword), m_password(profile.cloudPassword)
    {
    }

    int read(const Request& r, Replies& out);
    // Refused (-1) unless the new password has 8 to 16 ASCII letters and
    // digits, at least one of each.
    int write(const Request& r, Replies& out);

    // The simple recovery keeps it.
    void restore(Recovery kind) override;

private:
    const std::string m_profilePassword;
    std::string m_password;
};

} // namespace vexanet

#endif
