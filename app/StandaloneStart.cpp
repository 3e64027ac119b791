#include "app/StandaloneStart.h"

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
    start.size = QSize(800, 600);
    return start;
}
