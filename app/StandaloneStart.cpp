/*
 * Turns the parsed arguments into an address and a login, then takes the control through a fixed
 * order: standalone mode, InitCoravel, the login if one is wanted, and last the showing.
 */
#include "app/StandaloneStart.h"

#include "app/CommandLine.h"
#include "app/Coravel.h"
#include "app/StandaloneWindow.h"
#include "common/AppSettings.h"

StandaloneStart StandaloneStart::fromCommandLine(const CommandLine& line)
{
    const QStringList& args = line.arguments;
    StandaloneStart start;
    // Each count is tested by itself: an address alone still logs in, with the default user and
    // password.
    start.user = args.size() > 1 ? args[1] : AppSettings::defaultUser();
    start.password = args.size() > 2 ? args[2] : AppSettings::defaultPassword();
    if (args.isEmpty()) {
        start.url = AppSettings::defaultRecorderAddress();
        return start;
    }
    // The scheme is added here, so the argument is the address without one.
    start.url = QStringLiteral("http://") + args[0];
    start.login = true;
    return start;
}

StandaloneStart StandaloneStart::fromArguments(int argc, const char* const argv[])
{
    return fromCommandLine(CommandLine::parse(CommandLine::argumentsOf(argc, argv)));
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
