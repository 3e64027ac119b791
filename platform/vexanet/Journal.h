// Every request the recorder received, in order, for tests to read through
// vexanet_sim.h: login handle, call, code, body, time and the call's result.
// The oldest entries go once it holds kKeep of them.
#ifndef VEXANET_JOURNAL_H
#define VEXANET_JOURNAL_H

#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

namespace vexanet {

struct JournalEntry {
    int64_t seq = 0;
    int loginHandle = 0;
    int call = 0; // VXSIM_CALL_*
    int code = 0;
    int result = 0;
    int64_t timeUs = 0; // after the recorder started
    bool hasBody = false;
    std::string body;
};

class Journal {
public:
    static const size_t kKeep = 4096;

    Journal() : m_start(std::chrono::steady_clock::now()) {}

    void record(int loginHandle, int call, int code, const char* body, size_t length, int result);
    // Entries recorded so far, the dropped ones included.
    int64_t count() const;
    bool entry(int64_t seq, JournalEntry* out) const;
    // The newest entry of a command code.
    bool last(int code, JournalEntry* out) const;

private:
    const std::chrono::steady_clock::time_point m_start;
    mutable std::mutex m_mutex; // guards m_entries and m_next; a leaf lock
    std::deque<JournalEntry> m_entries;
    int64_t m_next = 0;
};

} // namespace vexanet

#endif
