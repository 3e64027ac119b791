#ifndef DEBUGLOG_H
#define DEBUGLOG_H

// Sends one line "[Korvana]:MM-DD hh:mm:ss,<message>\n" as a UDP datagram to
// 127.0.0.1:3000 and to Qt's debug output (category "korvana"). The
// message's control characters are written as escapes (\n, \x1b), but for
// a line break that ends it, and it is cut to kDebugLogMessageMax bytes,
// never inside an escape. Safe on any thread; allocates nothing
// on its own path. Returns the bytes sent, or the failing socket call's
// result. The level is ignored. Never pass a password.
int debugLog(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));

constexpr int kDebugLogMessageMax = 10599;
constexpr int kDebugLogPort = 3000;

// Seams for tests: the clock that stamps the lines (null restores the system
// clock), and the socket in use (-1 while there is none).
using DebugLogClock = long long (*)();
void setDebugLogClock(DebugLogClock clock);
int debugLogSocket();

#endif // DEBUGLOG_H
