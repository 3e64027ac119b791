// The recorder's disks: the list (3500), the format of one disk (3501),
// which passes through its states over the next lists, and what to do
// when they are full (3502 and 3503).
#ifndef VEXANET_DISKS_H
#define VEXANET_DISKS_H

#include "Domain.h"
#include "SimProfile.h"

#include <vector>

namespace vexanet {

class Disks : public Domain {
public:
    explicit Disks(const SimProfile& profile);

    // Every bay, the empty ones with a total of 0. A disk being formatted
    // moves one state further with each list.
    int list(const Request& r, Replies& out);
    // Refuses (-1) an unknown or empty bay, a mark of another list and a
    // disk already being formatted.
    int format(const Request& r, Replies& out);
    int policy(const Request& r, Replies& out);
    int writePolicy(const Request& r, Replies& out);

    // The disks keep their data; only the policy goes back.
    void restore(Recovery kind) override;

private:
    struct Disk {
        SimDisk bay;
        int formats = 0;  // formats done: each one gives a new mark
        int phase = -1;   // step of a format under way, -1 none
        bool fails = false;
    };
    static int markOf(int index, const Disk& d);
    void advance(Disk& d);

    const int m_profilePolicy;
    std::vector<Disk> m_disks;
    int m_policy;
};

} // namespace vexanet

#endif
