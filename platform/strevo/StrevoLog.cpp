/*
 * Filters log lines by level and passes them as finished text to a callback, both kept in atomics
 * so threads need no lock.
 */
#include "StrevoLog.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace strevo {

namespace {
std::atomic<SV_LogCallback> g_callback{nullptr};
std::atomic<int> g_maxLevel{0};
} // namespace

void StrevoLog::set(SV_LogCallback cb, int maxLevel)
{
    // Stored first, so a writer that sees the new callback also sees its level.
    g_maxLevel.store(maxLevel);
    g_callback.store(cb);
}

void StrevoLog::write(int level, const char* format, ...)
{
    const SV_LogCallback cb = g_callback.load();
    if (!cb || level > g_maxLevel.load())
        return;
    // Longer lines are cut to 511 characters.
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    cb(level, line);
}

} // namespace strevo
