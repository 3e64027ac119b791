// The recorder's clock: its time zone, date format, time and daylight-saving
// rule; the time reply (2505) and write (2525). The clock is kept as a skew
// from the machine's clock, so it runs on between a write and the next read.
#ifndef VEXANET_CLOCK_H
#define VEXANET_CLOCK_H

#include "Domain.h"
#include "SimProfile.h"

#include <functional>
#include <string>

namespace vexanet {

class Clock : public Domain {
public:
    // The machine's clock: seconds since 1970 UTC.
    using Now = std::function<long long()>;
    explicit Clock(const SimProfile& profile, Now now = Now());

    int timeConfig(const Request& r, Replies& out);
    // Refuses (-1) the whole write when one value is out of range.
    int writeTimeConfig(const Request& r, Replies& out);

    void restore(Recovery kind) override;

    // Minutes east of UTC of zone 0..33.
    static int zoneMinutes(int zone);

private:
    void reset();
    long long utcNow() const;

    const SimClock m_profileClock;
    Now m_now;
    long long m_skew = 0; // recorder's UTC minus the machine's, seconds
    int m_zone = 13;
    int m_format = 0;
    int m_dstEnable = 0;
    int m_dstOffset = -60; // minutes; negative: the clock goes forward
    std::string m_dstStart = "3:5:7:2:0";
    std::string m_dstEnd = "10:5:7:3:0";
};

} // namespace vexanet

#endif
