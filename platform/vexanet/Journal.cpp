/*
 * Numbers each recorded call and keeps the newest in a deque; readers get copies of them, by
 * number or by code, under the lock that record() appends under.
 */
#include "Journal.h"

namespace vexanet {

void Journal::record(int loginHandle, int call, int code, const char* body, size_t length, int result)
{
    JournalEntry e;
    e.loginHandle = loginHandle;
    e.call = call;
    e.code = code;
    e.result = result;
    e.timeUs = std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now() - m_start)
                   .count();
    e.hasBody = body != nullptr;
    if (body)
        e.body.assign(body, length);
    std::lock_guard<std::mutex> lock(m_mutex);
    // Numbered and appended under one lock, so the numbers in the deque run without a gap and
    // entry() can use them as an index.
    e.seq = m_next++;
    m_entries.push_back(std::move(e));
    if (m_entries.size() > kKeep)
        m_entries.pop_front();
}

int64_t Journal::count() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_next;
}

bool Journal::entry(int64_t seq, JournalEntry* out) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // After 5000 records the deque holds 904 to 4999: 903 and 5000 fail, 904 is at index 0.
    if (m_entries.empty() || seq < m_entries.front().seq || seq >= m_next)
        return false;
    *out = m_entries[static_cast<size_t>(seq - m_entries.front().seq)];
    return true;
}

bool Journal::last(int code, JournalEntry* out) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        if (it->code == code) {
            *out = *it;
            return true;
        }
    }
    return false;
}

} // namespace vexanet
