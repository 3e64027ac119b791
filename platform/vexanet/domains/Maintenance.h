// The recorder's maintenance: its automatic reboot (3020 and 3025), the
// simple recovery (3022) and the full recovery, which take the other
// domains back to the profile's state.
#ifndef VEXANET_MAINTENANCE_H
#define VEXANET_MAINTENANCE_H

#include "Domain.h"

#include <functional>
#include <string>

namespace vexanet {

class Maintenance : public Domain {
public:
    using Restorer = std::function<void(Recovery)>;
    // restorer reaches every domain of the recorder.
    explicit Maintenance(Restorer restorer) : m_restore(std::move(restorer)) {}

    int rebootSchedule(const Request& r, Replies& out);
    // Refuses (-1) an Enable other than 0 and 1, a Day outside 0..8 and a
    // time that is no HH:mm.
    int writeRebootSchedule(const Request& r, Replies& out);
    int simpleRecovery(const Request& r, Replies& out);
    int fullRecovery(const Request& r, Replies& out);

    void restore(Recovery kind) override;

private:
    Restorer m_restore;
    // Day: 0 Sunday, 1..6 Monday to Saturday, 8 every day.
    int m_enable = 0;
    int m_day = 0;
    std::string m_time = "02:00";
};

} // namespace vexanet

#endif
