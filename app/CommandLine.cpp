#include "app/CommandLine.h"

#include "common/LoginFields.h"
#include "common/TextHelpers.h"
#include "device/DeviceRecord.h"
#include "platform/common/EscapedControls.h"
#include "platform/common/SwitchesEnd.h"

#include "coravel_defaults.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

// Lines of at most 70 characters: the manual page shows them as they stand.
const char kUsage[] = R"(Usage: coravel [ADDRESS [USER [PASSWORD]]]
       coravel -activex | -embedding
       coravel -dumpidl FILE [-version MAJOR.MINOR]
       coravel -regserver | -unregserver
       coravel -h | --help | --version

The desktop client of a network video recorder: live view with PTZ
control, remote playback and download, the recorder's channels and
its configuration.

Without an address the login screen opens for the default recorder
(device/defaultAddress in coravel.ini). With an address the program
logs in at once:
  ADDRESS   the recorder's IPv4 address or host name, also written
            http://ADDRESS/; the login always uses the recorder's
            port 555, so no port is given
  USER      the user name; admin when not given
  PASSWORD  the password; the default device password
            (device/defaultPassword) when not given
An argument given empty still replaces its default.

Server switches (a leading "-", in any letter case, before any "--"):
  -activex, -embedding  serve the control to a host: no window of
                        its own; the process waits until it is ended
  -dumpidl FILE [-version MAJOR.MINOR]
                        write the control's interface description
                        (version 1.0 unless given) and exit
  -regserver, -unregserver
                        there is no registry on this platform: say
                        so and exit with status 1

Options:
  -h, --help  show this text and exit
  --version   show the version and exit
  --          ends the switches and options, Qt's own too: the
              arguments after it are address, user and password,
              also when they begin with "-"

Settings: coravel.ini beside the executable, then the user's own
~/.config/coravel/coravel.ini.
)";

bool isOption(const QString& arg)
{
    return arg.size() > 1 && arg.startsWith(QLatin1Char('-'));
}

// Qt's own options, exactly as QGuiApplication, QApplication and the X11
// platform take them out of the line: each with or without a value of its
// own, which only the style options take after "=" too. The line is read
// once, before Qt starts, so an option Qt leaves in must stay here too.
const char* const kQtOptionsWithValue[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "geometry",
    "qwindowicon", "icon", "qwindowtitle", "title", "session", "display", "name", "style",
    "stylesheet", "visual",
};
const char* const kQtOptionsWithInlineValue[] = {"style", "stylesheet"};
const char* const kQtFlags[] = {
    "reverse", "widgetcount", "nograb", "dograb", "testability",
};

// The option's name without its dashes and any "=value"; empty when the
// argument is no option.
QString optionName(const QString& arg, bool* inlineValue)
{
    *inlineValue = false;
    if (!isOption(arg) || platformargs::endsSwitches(arg))
        return QString();
    QString name = arg.mid(arg.startsWith(QLatin1String("--")) ? 2 : 1);
    const int eq = name.indexOf(QLatin1Char('='));
    if (eq >= 0) {
        *inlineValue = true;
        name.truncate(eq);
    }
    return name;
}

bool listed(const QString& name, const char* const* begin, const char* const* end)
{
    return std::any_of(begin, end, [&](const char* known) { return name == QLatin1String(known); });
}

// What the settings check too is measured against the record itself.
static_assert(sizeof(DeviceRecord::address) - 1 == LoginFields::kMaxBytes, "the address field");
static_assert(sizeof(DeviceRecord::user) - 1 == LoginFields::kMaxBytes, "the user field");
static_assert(sizeof(DeviceRecord::password) - 1 == LoginFields::kMaxBytes, "the password field");

// The user or password that the recorder's record cannot hold whole, or
// empty (the address is checked with its host).
QString tooLong(const QStringList& positional)
{
    const char* const what[] = {"the user", "the password"};
    for (int i = 1; i < positional.size() && i < 3; ++i) {
        if (!LoginFields::fits(positional[i]))
            return QStringLiteral("%1 is longer than %2 bytes (UTF-8), more than a login takes")
                .arg(QLatin1String(what[i - 1]))
                .arg(LoginFields::kMaxBytes);
    }
    return QString();
}

} // namespace

CommandLine CommandLine::parse(const QStringList& args)
{
    CommandLine line;
    const int end = platformargs::switchesEnd(args, 0, int(args.size()));
    const QStringList options = args.mid(0, end);
    // Help and the version win wherever they stand, as with other programs.
    for (const QString& arg : options) {
        if (arg == QLatin1String(platformargs::kHelpShort) || arg == QLatin1String(platformargs::kHelp)) {
            line.action = Help;
            return line;
        }
    }
    if (options.contains(QLatin1String(platformargs::kVersion))) {
        line.action = Version;
        return line;
    }
    QStringList positional;
    for (const QString& arg : options) {
        if (isOption(arg)) {
            line.action = Refused;
            line.error = QStringLiteral("unknown option ") + doubleQuoted(arg);
            return line;
        }
        positional << arg;
    }
    positional << args.mid(end + 1);
    if (!positional.isEmpty()) {
        QString host;
        if (!LoginFields::recorderHost(positional.first(), &host, &line.error)) {
            line.action = Refused;
            return line;
        }
        positional.first() = host;
    }
    if (positional.size() > 3) {
        line.action = Refused;
        line.error = QStringLiteral("too many arguments: %1 (at most ADDRESS, USER and PASSWORD)")
                         .arg(doubleQuoted(positional.at(3)));
        return line;
    }
    line.error = tooLong(positional);
    if (!line.error.isEmpty()) {
        line.action = Refused;
        return line;
    }
    line.arguments = positional;
    return line;
}

QStringList CommandLine::withoutQtOptions(const QStringList& args)
{
    QStringList kept;
    const int end = platformargs::switchesEnd(args, 0, int(args.size()));
    for (int i = 0; i < end; ++i) {
        bool inlineValue;
        const QString name = optionName(args[i], &inlineValue);
        // The program's own -h, --help and --version stay, whatever Qt knows.
        if (name.isEmpty() || args[i] == QLatin1String(platformargs::kHelpShort)
            || args[i] == QLatin1String(platformargs::kHelp) || args[i] == QLatin1String(platformargs::kVersion)) {
            kept << args[i];
        } else if (inlineValue) {
            if (!listed(name, std::begin(kQtOptionsWithInlineValue), std::end(kQtOptionsWithInlineValue)))
                kept << args[i];
        } else if (listed(name, std::begin(kQtOptionsWithValue), std::end(kQtOptionsWithValue))) {
            // Its value; a "--" after it is none, and is kept below.
            ++i;
        } else if (!listed(name, std::begin(kQtFlags), std::end(kQtFlags))) {
            kept << args[i];
        }
    }
    return kept << args.mid(end);
}

QStringList CommandLine::argumentsOf(int argc, const char* const argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return args;
}

QString CommandLine::usage()
{
    return QString::fromUtf8(kUsage);
}

QString CommandLine::version()
{
    return QStringLiteral("coravel " CORAVEL_VERSION);
}

int CommandLine::answer() const
{
    switch (action) {
    case Help:
        std::fputs(kUsage, stdout);
        return 0;
    case Version:
        std::printf("%s\n", qPrintable(version()));
        return 0;
    case Refused:
        // The error quotes arguments as given: no control character of
        // theirs reaches the terminal.
        std::fprintf(stderr, "coravel: %s\n\n%s", platformtext::escapedControls(error).toLocal8Bit().constData(),
                     kUsage);
        return 2;
    case Start:
        break;
    }
    return -1;
}
