// The debug log's port for a test that reads what reaches it. ctest runs
// the tests that take it one at a time (RESOURCE_LOCK debuglog_port, see
// coravel_add_test); a port held by another process fails the test at once,
// with one message that names it, instead of waiting or skipping.
#ifndef DEBUGLOGPORT_H
#define DEBUGLOGPORT_H

#include "common/DebugLog.h"

#include <QByteArray>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace DebugLogPort {

// A UDP socket bound to 127.0.0.1:3000, or -1 with the reason in error.
inline int bind(QByteArray* error)
{
    const QByteArray where = "127.0.0.1:" + QByteArray::number(kDebugLogPort);
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *error = "socket for " + where + ": " + QByteArray(std::strerror(errno));
        return -1;
    }
    // Room for a burst from several threads; the forced size needs
    // privileges, the plain one is capped by the system.
    int size = 8 * 1024 * 1024;
    if (setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &size, sizeof(size)) != 0)
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof(size));
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(kDebugLogPort);
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof(at)) != 0) {
        const int cause = errno;
        ::close(fd);
        *error = cause == EADDRINUSE
            ? where + " (the debug log's port) is held by another process; these tests read it, close that reader"
            : "bind " + where + ": " + QByteArray(std::strerror(cause));
        return -1;
    }
    return fd;
}

// The port this process's debug log sends from (0 before its first line):
// other programs on the machine log to the same port, so a reader that
// counts lines keeps those from here alone.
inline quint16 ownSenderPort()
{
    const int fd = debugLogSocket();
    sockaddr_in from{};
    socklen_t size = sizeof(from);
    if (fd < 0 || getsockname(fd, reinterpret_cast<sockaddr*>(&from), &size) != 0)
        return 0;
    return ntohs(from.sin_port);
}

} // namespace DebugLogPort

#endif // DEBUGLOGPORT_H
