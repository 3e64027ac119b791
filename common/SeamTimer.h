#ifndef SEAMTIMER_H
#define SEAMTIMER_H

#include <QObject>
#include <QTimer>

class ManualTimerClock;

// A window's timer whose time tests can drive: a QTimer, unless a
// ManualTimerClock is installed when it is started, which then decides when
// it fires. GUI thread only.
class SeamTimer : public QObject {
    Q_OBJECT
public:
    explicit SeamTimer(QObject* parent = nullptr);
    ~SeamTimer() override;

    void start(int ms);
    void stop();
    bool isActive() const;
    int interval() const { return m_interval; }
    void setSingleShot(bool singleShot) { m_singleShot = singleShot; }
    bool isSingleShot() const { return m_singleShot; }
    // The accuracy of the real timer; a manual clock fires it exactly.
    void setTimerType(Qt::TimerType type) { m_timer.setTimerType(type); }

signals:
    void timeout();

private:
    friend class ManualTimerClock;
    void fire();

    QTimer m_timer;
    int m_interval = 0;
    bool m_singleShot = false;
    ManualTimerClock* m_clock = nullptr; // the clock it runs on, if any
};

#endif // SEAMTIMER_H
