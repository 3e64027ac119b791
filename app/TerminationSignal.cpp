#include "app/TerminationSignal.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int g_pipe[2] = {-1, -1}; // written by the handler, read on the GUI thread

} // namespace

TerminationSignal::TerminationSignal(QObject* parent) : QObject(parent)
{
    if (g_pipe[0] >= 0 || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignal::quit);
    struct sigaction action = {};
    action.sa_handler = &TerminationSignal::onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
}

TerminationSignal::~TerminationSignal()
{
    if (!m_notifier)
        return;
    ::signal(SIGTERM, SIG_DFL);
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void TerminationSignal::onSignal(int)
{
    const char byte = 1;
    // Async-signal-safe; a full pipe holds a quit already.
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
}

void TerminationSignal::quit()
{
    char buffer[16];
    while (::read(g_pipe[0], buffer, sizeof(buffer)) > 0) {
    }
    QCoreApplication::quit();
}
