#include "app/CommandLine.h"
#include "app/Coravel.h"
#include "app/QuitDeadline.h"
#include "app/StandaloneStart.h"
#include "app/TerminationSignal.h"
#include "common/HeapRelease.h"
#include "common/ProgramFont.h"
#include "device/DeviceManager.h"
#include "platform/common/SwitchesEnd.h"

#include "qaxfactory.h"
#include "qaxservermain.h"

#include <QApplication>

#include <vector>

int main(int argc, char* argv[])
{
    // Read once, before Qt starts: help, the version and a refused line
    // need no display. Qt's own options are set aside as Qt takes them.
    CommandLine line;
    if (!QAxFactory::isServer()) {
        line = CommandLine::parse(CommandLine::withoutQtOptions(CommandLine::argumentsOf(argc, argv)));
        if (line.action != CommandLine::Start)
            return line.answer();
    }
    fixHeapThresholds();
    const bool dpiFixed = ProgramFont::fixDotsPerInch();
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true);
    // Names the user's configuration folder, whatever link started us.
    QCoreApplication::setApplicationName(QStringLiteral("coravel"));
    // Qt takes its options wherever they stand, "--" or not: it gets only
    // what comes before "--", in an argv of its own that it may reorder.
    int qtArgc = platformargs::switchesEnd(argc, argv);
    std::vector<char*> qtArgv(argv, argv + qtArgc);
    qtArgv.push_back(nullptr);
    QApplication app(qtArgc, qtArgv.data());
    ProgramFont::apply(dpiFixed);

    // Outlives the window, whose close begins it.
    QuitDeadline deadline;
    const TerminationSignal terminate(deadline);

    int result = 0;
    if (QAxFactory::isServer()) {
        // Started to serve: the host creates the controls through the factory.
        result = app.exec();
    } else {
        const StandaloneStart start = StandaloneStart::fromCommandLine(line);
        Coravel control(nullptr);
        deadline.beginAtClose(&control);
        start.open(control);
        result = app.exec();
    }
    // The window is gone; what the recordings queued still goes to the
    // disk, for what is left of the quit's time.
    DeviceManager::finishWritingFiles(deadline.waitMs());
    return result;
}
