// A test's wait on a condition that another thread makes true, for tests
// without an event loop to spin (QTRY_VERIFY's).
#ifndef WAITUNTIL_H
#define WAITUNTIL_H

#include <QElapsedTimer>
#include <QThread>

#include <functional>

namespace {

// True once condition() is, false when it is not within ms.
inline bool waitUntil(const std::function<bool()>& condition, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > ms)
            return false;
        QThread::msleep(1);
    }
    return true;
}

} // namespace

#endif // WAITUNTIL_H
