#ifndef TERMINATIONSIGNAL_H
#define TERMINATIONSIGNAL_H

#include <QObject>

#include <csignal>
#include <functional>
#include <thread>

class QuitDeadline;

// SIGTERM, SIGINT (Ctrl-C) and SIGHUP (a closed terminal) quit the event
// loop as closing the window does, so that the program ends its session and
// waits for the files still being written rather than dying with them. One
// of them while the quit runs (the window closes, or the wait) asks for the
// wait to end at once: the files still written are cut then.
//
// The handler only writes to a pipe; a thread of its own reads it, begins
// the quit's deadline and posts the quit to the GUI thread, or cuts.
class TerminationSignal : public QObject {
    Q_OBJECT
public:
    using Cut = std::function<void()>;

    // cut: what ends the quit's wait at once; any thread but the GUI's.
    explicit TerminationSignal(QuitDeadline& deadline, Cut cut = defaultCut(), QObject* parent = nullptr);
    ~TerminationSignal() override;

private:
    static Cut defaultCut();
    static void onSignal(int number, siginfo_t* info, void* context);
    void readSignals();

    QuitDeadline& m_deadline;
    Cut m_cut;
    std::thread m_reader;
    bool m_installed = false;
};

#endif // TERMINATIONSIGNAL_H
