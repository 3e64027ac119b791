#include "app/CommandLine.h"
#include "app/Coravel.h"
#include "app/StandaloneStart.h"
#include "common/HeapRelease.h"
#include "common/ProgramFont.h"

#include "qaxfactory.h"
#include "qaxservermain.h"

#include <QApplication>

#include <vector>

namespace {

QStringList argumentsOf(int from, int to, char* argv[])
{
    QStringList args;
    for (int i = from; i < to; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return args;
}

} // namespace

int main(int argc, char* argv[])
{
    // Help, the version and a refused line need no display: answered
    // before Qt starts, with Qt's own options set aside as Qt will take them.
    if (!QAxFactory::isServer()) {
        const CommandLine early =
            CommandLine::parse(CommandLine::withoutQtOptions(argumentsOf(1, argc, argv)));
        if (early.action != CommandLine::Start)
            return early.answer();
    }
    fixHeapThresholds();
    const bool dpiFixed = ProgramFont::fixDotsPerInch();
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true);
    // Names the user's configuration folder, whatever link started us.
    QCoreApplication::setApplicationName(QStringLiteral("coravel"));
    // Qt takes its options wherever they stand, "--" or not: it gets only
    // what comes before "--", in an argv of its own that it may reorder.
    const int switchesEnd = CommandLine::switchesEnd(argc, argv);
    std::vector<char*> qtArgv(argv, argv + switchesEnd);
    qtArgv.push_back(nullptr);
    int qtArgc = switchesEnd;
    QApplication app(qtArgc, qtArgv.data());
    ProgramFont::apply(dpiFixed);

    // Started to serve: the host creates the controls through the factory.
    if (QAxFactory::isServer())
        return app.exec();

    // Read once Qt has taken its own options (-platform, -style, ...).
    const CommandLine line = CommandLine::parse(argumentsOf(1, qtArgc, qtArgv.data())
                                                + argumentsOf(switchesEnd, argc, argv));
    if (line.action != CommandLine::Start)
        return line.answer();
    const StandaloneStart start = StandaloneStart::fromCommandLine(line);
    int result = 0;
    {
        Coravel control(nullptr);
        start.open(control);
        result = app.exec();
    }
    return result;
}
