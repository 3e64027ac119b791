#include "app/Coravel.h"
#include "common/AppSettings.h"

#include "qaxfactory.h"
#include "qaxservermain.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true);
    QApplication app(argc, argv);

    if (QAxFactory::isServer())
        return app.exec();

    QString address = QStringLiteral("http://");
    if (argc > 1)
        address += QString::fromLocal8Bit(argv[1]);
    QString user = argc > 2 ? QString::fromLocal8Bit(argv[2]) : AppSettings::defaultUser();
    QString password = argc > 3 ? QString::fromLocal8Bit(argv[3]) : AppSettings::defaultPassword();

    int result = 0;
    {
        Coravel control(nullptr);
        if (argc <= 1) {
            control.InitCoravel(AppSettings::defaultRecorderAddress());
            control.show();
        } else {
            control.InitCoravel(address);
            control.LoginCoravel(user, password);
            control.resize(800, 600);
            control.show();
        }
        result = app.exec();
    }
    return result;
}
