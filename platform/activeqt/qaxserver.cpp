// The module's start routine: the process entry of a server executable.
#include "qaxfactory.h"
#include "qaxidl.h"

#include <QRegularExpression>

#include <cstdio>
#include <cstring>
#include <strings.h>

int qAxUserMain(int argc, char* argv[]);

namespace {

bool isSwitch(const char* arg, const char* name)
{
    // Only '-' starts a switch here: a leading '/' is a path on this platform.
    // The letter case does not matter, as with the module elsewhere.
    if (!arg || arg[0] != '-')
        return false;
    return strcasecmp(arg + 1, name) == 0;
}

int dumpIdlAndExit(int argc, char* argv[], int at)
{
    if (at + 1 >= argc) {
        std::fprintf(stderr, "-dumpidl needs an output file name\n");
        return 1;
    }
    const char* file = argv[at + 1];
    QString version = QStringLiteral("1.0");
    if (at + 2 < argc && isSwitch(argv[at + 2], "version")) {
        if (at + 3 >= argc) {
            std::fprintf(stderr, "-version needs a version number\n");
            return 1;
        }
        version = QString::fromLocal8Bit(argv[at + 3]);
        // A type library version is "major.minor" and nothing else.
        static const QRegularExpression form(QStringLiteral("^[0-9]{1,5}\\.[0-9]{1,5}$"));
        if (!form.match(version).hasMatch()) {
            std::fprintf(stderr, "-version: \"%s\" is not of the form major.minor\n", argv[at + 3]);
            return 1;
        }
    }
    QString error;
    if (!qAxDumpIdl(qAxFactory(), QString::fromLocal8Bit(file), version, &error)) {
        std::fprintf(stderr, "-dumpidl: %s: %s\n", file, qPrintable(error));
        return 2;
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (isSwitch(argv[i], "regserver") || isSwitch(argv[i], "unregserver")) {
            std::fprintf(stderr,
                         "%s: this platform has no COM registry; nothing was %s.\n"
                         "Start the program without switches to use it as a window.\n",
                         argv[0], isSwitch(argv[i], "regserver") ? "registered" : "unregistered");
            return 1;
        }
        if (isSwitch(argv[i], "dumpidl"))
            return dumpIdlAndExit(argc, argv, i);
        if (isSwitch(argv[i], "activex") || isSwitch(argv[i], "embedding"))
            QAxFactory::setServer(true);
    }
    // A server makes its factory before anything can ask it for a class.
    if (QAxFactory::isServer())
        qAxFactory();
    return qAxUserMain(argc, argv);
}
