#include "common/DebugLog.h"

#include "platform/common/EscapedControls.h"

#include <QLoggingCategory>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>

// Off unless switched on by the logging rules: it allocates, and the log
// runs on the libraries' data threads.
Q_LOGGING_CATEGORY(lcKorvana, "korvana", QtInfoMsg)

namespace {

// Guards g_socket: its creation, every send on it and its closing, so that
// no thread sends on a socket another thread is closing.
std::mutex g_socketLock;
int g_socket = -1;

std::atomic<DebugLogClock> g_clock{nullptr};

constexpr int kPrefixMax = 64;
constexpr int kLineMax = kPrefixMax + kDebugLogMessageMax + 2;

int formatLine(char* line, const char* message)
{
    const DebugLogClock clock = g_clock.load();
    const time_t now = clock ? time_t(clock()) : time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    int n = snprintf(line, kLineMax, "[Korvana]:%02d-%02d %02d:%02d:%02d,%s\n", local.tm_mon + 1,
                     local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, message);
    return n < kLineMax ? n : kLineMax - 1;
}

int sendLine(const char* line, int len)
{
    std::lock_guard<std::mutex> lock(g_socketLock);
    if (g_socket < 0) {
        g_socket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (g_socket < 0)
            return -1;
    }
    sockaddr_in to;
    std::memset(&to, 0, sizeof(to));
    to.sin_family = AF_INET;
    to.sin_port = htons(kDebugLogPort);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ssize_t sent = sendto(g_socket, line, size_t(len), MSG_NOSIGNAL,
                          reinterpret_cast<const sockaddr*>(&to), sizeof(to));
    if (sent == len)
        return int(sent);
    shutdown(g_socket, SHUT_RDWR);
    int rc = close(g_socket);
    g_socket = -1;
    return rc;
}

} // namespace

int debugLog(int level, const char* format, ...)
{
    (void)level;
    // Thread-local so that a data thread neither allocates nor holds a
    // large stack frame for each line.
    thread_local char message[kDebugLogMessageMax + 1];
    thread_local char escaped[kDebugLogMessageMax + 1];
    thread_local char line[kLineMax];

    std::memset(message, 0, sizeof(message));
    va_list args;
    va_start(args, format);
    vsnprintf(message, sizeof(message), format ? format : "", args);
    va_end(args);

    // What the message carries from outside (a user name, a reply) can
    // neither start a line of its own nor drive the listener's terminal.
    // A final line break of the message itself stays, as its format wrote it.
    size_t size = std::strlen(message);
    const bool ownBreak = size > 0 && message[size - 1] == '\n';
    size = platformtext::escapeControlsUtf8(message, size - (ownBreak ? 1 : 0), escaped, sizeof(escaped));
    if (ownBreak && size + 1 < sizeof(escaped)) {
        escaped[size] = '\n';
        escaped[size + 1] = 0;
    }

    int len = formatLine(line, escaped);
    if (lcKorvana().isDebugEnabled())
        qCDebug(lcKorvana, "%.*s", len > 0 ? len - 1 : 0, line);
    return sendLine(line, len);
}

void setDebugLogClock(DebugLogClock clock)
{
    g_clock.store(clock);
}

int debugLogSocket()
{
    std::lock_guard<std::mutex> lock(g_socketLock);
    return g_socket;
}
