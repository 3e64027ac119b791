#include "app/Coravel.h"
#include "app/StandaloneStart.h"
#include "common/HeapRelease.h"
#include "common/ProgramFont.h"

#include "qaxfactory.h"
#include "qaxservermain.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    fixHeapThresholds();
    const bool dpiFixed = ProgramFont::fixDotsPerInch();
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true);
    // Names the user's configuration folder, whatever link started us.
    QCoreApplication::setApplicationName(QStringLiteral("coravel"));
    QApplication app(argc, argv);
    ProgramFont::apply(dpiFixed);

    // Started to serve: the host creates the controls through the factory.
    if (QAxFactory::isServer())
        return app.exec();

    const StandaloneStart start = StandaloneStart::fromArguments(argc, argv);
    int result = 0;
    {
        Coravel control(nullptr);
        start.open(control);
        result = app.exec();
    }
    return result;
}
