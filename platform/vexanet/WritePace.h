// A slow disk, for the profile's fault: each write of n bytes takes n / rate
// seconds, one after the other.
#ifndef VEXANET_WRITEPACE_H
#define VEXANET_WRITEPACE_H

#include <algorithm>
#include <chrono>
#include <cstddef>

namespace vexanet {

class WritePace {
public:
    using Clock = std::chrono::steady_clock;

    // 0 or less: no pace.
    explicit WritePace(int bytesPerSecond) : m_rate(bytesPerSecond) {}

    bool on() const { return m_rate > 0; }
    // When a write of that many bytes, asked for now, is done.
    Clock::time_point take(size_t bytes)
    {
        const auto takes = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(double(bytes) / double(m_rate)));
        m_free = std::max(m_free, Clock::now()) + takes;
        return m_free;
    }

private:
    int m_rate;
    Clock::time_point m_free; // the disk is done with what it was given
};

} // namespace vexanet

#endif
