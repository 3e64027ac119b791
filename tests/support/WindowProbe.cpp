// Preloaded into the program by tests (LD_PRELOAD). Once the program's event
// loop runs, it writes the visible top-level widgets ("class width height",
// one a line) to the file named by CORAVEL_WINDOW_PROBE and ends the loop,
// so that a test sees what a user would see without the program running on.
// With CORAVEL_WINDOW_PROBE_STAYS the program runs on, for the test to end.
#include <QApplication>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <QWidget>

namespace {

void report()
{
    // Only the program's own event loop counts: a processEvents() call
    // before the window is shown would see too little.
    if (QThread::currentThread()->loopLevel() == 0) {
        QTimer::singleShot(0, report);
        return;
    }
    QFile out(QString::fromLocal8Bit(qgetenv("CORAVEL_WINDOW_PROBE")));
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible())
                out.write(QByteArray(w->metaObject()->className()) + ' '
                          + QByteArray::number(w->width()) + ' '
                          + QByteArray::number(w->height()) + '\n');
        }
        out.write("end\n");
    }
    if (!qEnvironmentVariableIsSet("CORAVEL_WINDOW_PROBE_STAYS"))
        QCoreApplication::exit(0);
}

void start()
{
    if (qEnvironmentVariableIsSet("CORAVEL_WINDOW_PROBE"))
        QTimer::singleShot(0, report);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(start)
