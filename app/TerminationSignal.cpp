#include "app/TerminationSignal.h"

#include "app/QuitDeadline.h"
#include "device/DeviceManager.h"

#include <QCoreApplication>

#include <cerrno>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// What the handler writes: one byte a signal.
constexpr char kAsked = 'q';
// The kernel's own SIGHUP: the terminal hung up. It follows the SIGHUP
// that the terminal's shell hands on to its job, so it never cuts.
constexpr char kHungUp = 'h';
constexpr char kStop = 0; // from the destructor: the reader ends

int g_pipe[2] = {-1, -1}; // written by the handler, read by the reader thread
struct sigaction g_before[std::size(kSignals)];

} // namespace

TerminationSignal::Cut TerminationSignal::defaultCut()
{
    return &DeviceManager::cutWritingFiles;
}

TerminationSignal::TerminationSignal(QuitDeadline& deadline, Cut cut, QObject* parent)
    : QObject(parent), m_deadline(deadline), m_cut(std::move(cut))
{
    // One at a time: the handler knows one pipe.
    if (g_pipe[0] >= 0 || ::pipe2(g_pipe, O_CLOEXEC) != 0)
        return;
    // A full pipe holds enough signals already; the handler never waits.
    ::fcntl(g_pipe[1], F_SETFL, O_NONBLOCK);
    m_installed = true;
    m_reader = std::thread([this] { readSignals(); });
    struct sigaction action = {};
    action.sa_sigaction = &TerminationSignal::onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_SIGINFO;
    for (size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &action, &g_before[i]);
    // Past a closed terminal or pipe the quit's lines fail and it goes on,
    // to the exit: what is said after this object's end too.
    ::signal(SIGPIPE, SIG_IGN);
}

TerminationSignal::~TerminationSignal()
{
    if (!m_installed)
        return;
    for (size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &g_before[i], nullptr);
    const char stop = kStop;
    while (::write(g_pipe[1], &stop, 1) < 0 && errno == EAGAIN)
        std::this_thread::yield(); // the reader empties the pipe
    m_reader.join();
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void TerminationSignal::onSignal(int number, siginfo_t* info, void*)
{
    const int saved = errno;
    const char byte = number == SIGHUP && info && info->si_code == SI_KERNEL ? kHungUp : kAsked;
    // Async-signal-safe; a full pipe holds a quit already.
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

void TerminationSignal::readSignals()
{
    for (;;) {
        char byte = kStop;
        const ssize_t n = ::read(g_pipe[0], &byte, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || byte == kStop)
            return;
        if (m_deadline.begin())
            QMetaObject::invokeMethod(this, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
        else if (byte == kAsked && m_cut)
            m_cut();
    }
}
