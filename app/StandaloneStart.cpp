#include "app/StandaloneStart.h"

#include "app/Coravel.h"
#include "app/StandaloneWindow.h"
#include "common/AppSettings.h"

StandaloneStart StandaloneStart::fromArguments(int argc, const char* const argv[])
{
    StandaloneStart start;
    start.user = argc > 2 ? QString::fromLocal8Bit(argv[2]) : AppSettings::defaultUser();
    start.password = argc > 3 ? QString::fromLocal8Bit(argv[3]) : AppSettings::defaultPassword();
    if (argc <= 1) {
        start.url = AppSettings::defaultRecorderAddress();
        return start;
    }
    start.url = QStringLiteral("http://") + QString::fromLocal8Bit(argv[1]);
    start.login = true;
    return start;
}

void StandaloneStart::open(Coravel& control) const
{
    control.setStandaloneWindow(true);
    control.InitCoravel(url);
    if (login) {
        control.LoginCoravel(user, password);
        // Sized before it is shown: the tool bar appears with the login.
        StandaloneWindow::growForLogin(&control);
    }
    control.show();
}
