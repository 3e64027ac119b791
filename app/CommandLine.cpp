#include "app/CommandLine.h"

#include "coravel_defaults.h"

#include <cstdio>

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

Server switches (a leading "-", in any letter case):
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
  --          the arguments after it are address, user and password,
              also when they begin with "-"

Settings: coravel.ini beside the executable, then the user's own
~/.config/coravel/coravel.ini.
)";

bool isOption(const QString& arg)
{
    return arg.size() > 1 && arg.startsWith(QLatin1Char('-'));
}

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

CommandLine CommandLine::parse(const QStringList& args)
{
    CommandLine line;
    const int end = args.indexOf(QStringLiteral("--"));
    const QStringList options = end < 0 ? args : QStringList(args.mid(0, end));
    for (const QString& arg : options)
        line.options = line.options || isOption(arg);
    // Help and the version win wherever they stand, as with other programs.
    for (const QString& arg : options) {
        if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
            line.action = Help;
            return line;
        }
    }
    if (options.contains(QStringLiteral("--version"))) {
        line.action = Version;
        return line;
    }
    QStringList positional;
    for (const QString& arg : options) {
        if (isOption(arg)) {
            line.action = Refused;
            line.error = QStringLiteral("unknown option ") + quoted(arg);
            return line;
        }
        positional << arg;
    }
    if (end >= 0)
        positional << args.mid(end + 1);
    if (!positional.isEmpty()) {
        QString host;
        if (!recorderHost(positional.first(), &host, &line.error)) {
            line.action = Refused;
            return line;
        }
        positional.first() = host;
    }
    line.arguments = positional.mid(0, 3);
    return line;
}

bool CommandLine::recorderHost(const QString& address, QString* host, QString* error)
{
    for (const QChar c : address) {
        if (c.isSpace() || c.category() == QChar::Other_Control) {
            *error = quoted(address) + QStringLiteral(": a recorder address has no blanks in it");
            return false;
        }
    }
    QString rest = address;
    if (rest.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
        rest = rest.mid(7);
    if (rest.endsWith(QLatin1Char('/')))
        rest.chop(1);
    if (rest.isEmpty()) {
        *error = QStringLiteral("the recorder address is empty");
        return false;
    }
    if (rest.startsWith(QLatin1Char('[')) || rest.count(QLatin1Char(':')) > 1) {
        *error = quoted(address)
            + QStringLiteral(": an IPv6 address cannot be given; give the recorder's IPv4 address or host name");
        return false;
    }
    const int colon = rest.indexOf(QLatin1Char(':'));
    bool isPort = false;
    if (colon >= 0)
        rest.mid(colon + 1).toUShort(&isPort);
    if (colon > 0 && isPort) {
        *error = quoted(address)
            + QStringLiteral(": no port can be given; the login always uses the recorder's port 555");
        return false;
    }
    if (colon >= 0 || rest.contains(QLatin1Char('/')) || rest.contains(QLatin1Char('\\'))) {
        *error = quoted(address) + QStringLiteral(": not a recorder address (ADDRESS or http://ADDRESS/)");
        return false;
    }
    *host = rest;
    return true;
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
        std::fprintf(stderr, "coravel: %s\n\n%s", error.toLocal8Bit().constData(), kUsage);
        return 2;
    case Start:
        break;
    }
    return -1;
}
