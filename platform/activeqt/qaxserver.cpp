// The module's start routine: the process entry of a server executable.
#include "qaxfactory.h"
#include "qaxidl.h"

#include "EscapedControls.h"
#include "SwitchesEnd.h"

#include <QRegularExpression>

#include <cstdio>
#include <strings.h>

int qAxUserMain(int argc, char* argv[]);

namespace {

// Every line the module prints begins with the program's name, as a
// command-line tool's do, whatever link or path started it.
const char kName[] = "coravel";

bool isSwitch(const char* arg, const char* name)
{
    // Only '-' starts a switch here: a leading '/' is a path on this platform.
    // The letter case does not matter, as with the module elsewhere.
    if (!arg || arg[0] != '-')
        return false;
    return strcasecmp(arg + 1, name) == 0;
}

// A text from the command line or the system as the terminal may show it:
// its control characters escaped.
QByteArray printable(const QString& text)
{
    return platformtext::escapedControls(text).toLocal8Bit();
}

QByteArray printable(const char* text)
{
    return printable(QString::fromLocal8Bit(text));
}

void say(const QByteArray& line)
{
    std::fprintf(stderr, "%s: %s\n", kName, line.constData());
}

// A command line the switch cannot take: what is wrong and the usage, and
// status 2, as the program answers every line it refuses.
int refuse(const QByteArray& line)
{
    say(line);
    const QByteArray usage = qAxFactory()->usage().toLocal8Bit();
    if (!usage.isEmpty())
        std::fprintf(stderr, "\n%s", usage.constData());
    return 2;
}

// The switch's arguments are those before end: nothing after "--" is one.
int dumpIdlAndExit(int end, char* argv[], int at)
{
    if (at + 1 >= end)
        return refuse("-dumpidl needs an output file name");
    const char* file = argv[at + 1];
    QString version = QStringLiteral("1.0");
    if (at + 2 < end && isSwitch(argv[at + 2], "version")) {
        if (at + 3 >= end)
            return refuse("-version needs a version number");
        version = QString::fromLocal8Bit(argv[at + 3]);
        // A type library version is "major.minor" and nothing else.
        static const QRegularExpression form(QStringLiteral("^[0-9]{1,5}\\.[0-9]{1,5}$"));
        if (!form.match(version).hasMatch())
            return refuse("-version: \"" + printable(argv[at + 3]) + "\" is not of the form major.minor");
    }
    QString error;
    if (!qAxDumpIdl(qAxFactory(), QString::fromLocal8Bit(file), version, &error)) {
        say("-dumpidl: " + printable(file) + ": " + printable(error));
        return 2;
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // The usage and the version win over every switch: the program prints
    // them, without a display.
    if (platformargs::asksHelpOrVersion(argc, argv))
        return qAxUserMain(argc, argv);
    // "--" ends the switches: what follows is the program's own.
    const int end = platformargs::switchesEnd(argc, argv);
    for (int i = 1; i < end; ++i) {
        if (isSwitch(argv[i], "regserver") || isSwitch(argv[i], "unregserver")) {
            say(QByteArray("this platform has no COM registry; nothing was ")
                + (isSwitch(argv[i], "regserver") ? "registered" : "unregistered") + ".");
            say("start the program without switches to use it as a window.");
            return 1;
        }
        if (isSwitch(argv[i], "dumpidl"))
            return dumpIdlAndExit(end, argv, i);
        if (isSwitch(argv[i], "activex") || isSwitch(argv[i], "embedding"))
            QAxFactory::setServer(true);
    }
    // A server makes its factory before anything can ask it for a class.
    if (QAxFactory::isServer())
        qAxFactory();
    return qAxUserMain(argc, argv);
}
