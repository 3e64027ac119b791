#ifndef TERMINATIONSIGNAL_H
#define TERMINATIONSIGNAL_H

#include <QObject>

class QSocketNotifier;

// SIGTERM quits the event loop as closing the window does, so that the
// program ends its session and waits for the files still being written
// rather than dying with them. The handler only writes to a pipe; the
// quit happens on the GUI thread.
class TerminationSignal : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignal(QObject* parent = nullptr);
    ~TerminationSignal() override;

private:
    static void onSignal(int number);
    void quit();

    QSocketNotifier* m_notifier = nullptr;
};

#endif // TERMINATIONSIGNAL_H
