// How the program starts: its command-line rules and the built executable's
// switches, run as a user would run them.
#include "tests/support/TmpfsMount.h"

#include "app/CommandLine.h"
#include "app/StandaloneStart.h"
#include "app/StandaloneWindow.h"
#include "common/AppSettings.h"

#include "coravel_defaults.h"

#include <QtTest>

#include <sys/stat.h>
#include <vector>

namespace {

// What runProgram learned about one run. The defaults describe a program that never started, so
// the tests look at finished before they trust the other fields.
struct Run {
    bool finished = false;
    // Stays -1 when the program did not start or was killed after the time limit, and is also -1
    // when it died of a signal. Otherwise it is the program's own exit code.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    QStringList windows; // "class width height" of each visible window
    // Set only when the probe's report closes with its "end" line. A missing or cut-off report
    // leaves it false.
    bool probed = false;  // the program reached its event loop
};

// Every line begins with the program's name, and no control character of
// what it echoes reaches the terminal.
bool saidAsTheProgram(const QByteArray& err)
{
    // Splitting at line feeds leaves one piece after the last of them: "coravel: x\n" gives
    // "coravel: x" and "". The last piece must therefore be empty, which makes a closing line feed
    // part of the rule, and an empty line in the middle fails for want of the prefix.
    const QList<QByteArray> lines = err.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const bool last = i == lines.size() - 1;
        if (last ? !lines[i].isEmpty() : !lines[i].startsWith("coravel: "))
            return false;
        for (const char c : lines[i]) {
            // Where char is signed, the bytes of UTF-8 text beyond ASCII are negative and would
            // count as smaller than 0x20 without the test for c >= 0. Tabs and carriage returns
            // are refused too; line feeds were already taken out by the split.
            if ((c >= 0 && c < 0x20) || c == 0x7f)
                return false;
        }
    }
    // Empty text splits into a single empty piece and gets through the loop, so silence has to be
    // refused here.
    return !err.isEmpty();
}

// Brings an id from the build's "{...}" form to the one looked for in the IDL: the braces cut off
// and the letters in capitals. It drops the first and last character unseen, so the text passed in
// must have its braces.
QString uuidText(const char* braced)
{
    const QString s = QString::fromLatin1(braced);
    return s.mid(1, s.size() - 2).toUpper();
}

} // namespace

// Qt Test runs the slots in the order of their declaration and feeds each test the rows of its
// _data twin. The first tests call the parsing and sizing code inside this process; the others
// start the built executable through runProgram, or directly where a signal must be sent while it
// runs.
class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void standaloneArguments_data();
    void standaloneArguments();
    void commandLine_data();
    void commandLine();
    void qtOptionsAreSetAside_data();
    void qtOptionsAreSetAside();
    void programAnswersItsCommandLine_data();
    void programAnswersItsCommandLine();
    void loggedInWindowFitsTheScreen_data();
    void loggedInWindowFitsTheScreen();
    void dumpIdl_data();
    void dumpIdl();
    void dumpIdlRefusesBadArguments_data();
    void dumpIdlRefusesBadArguments();
    void dumpIdlThatCannotBeWritten_data();
    void dumpIdlThatCannotBeWritten();
    void registrationIsRefused_data();
    void registrationIsRefused();
    void windowsShown_data();
    void windowsShown();
    void nothingAfterDoubleDashIsASwitch_data();
    void nothingAfterDoubleDashIsASwitch();
    void settingsFileThatIsNoRegularFile_data();
    void settingsFileThatIsNoRegularFile();
    void terminationEndsTheProgramAsACloseDoes();

private:
    // withDisplay false: as from a terminal without one, where the program
    // must not need Qt's display to answer.
    Run runProgram(const QStringList& args, bool withDisplay = true);
    QProcessEnvironment programEnvironment(const QString& probeFile) const;
    // Shared by the tests and also the started program's working directory, so a relative name
    // such as "help.idl" in an argument list ends up here. Files outlast the test that made them,
    // which is why tests delete what they are about to look for.
    QTemporaryDir m_dir;
};

void TestStartup::initTestCase()
{
    // A failure in initTestCase keeps Qt Test from running the test functions, so none of them
    // works with a folder that does not exist.
    QVERIFY(m_dir.isValid());
    // The standalone defaults come from the settings file.
    const QString ini = m_dir.filePath(QStringLiteral("coravel.ini"));
    QSettings settings(ini, QSettings::IniFormat);
    settings.setValue(QStringLiteral("device/defaultPassword"), QStringLiteral("654321"));
    settings.setValue(QStringLiteral("device/defaultAddress"), QStringLiteral("10.20.30.40"));
    // Writes the values to disk now, before AppSettings is pointed at the file.
    settings.sync();
    // Holds for this process alone. The started executable finds its settings through the
    // XDG_CONFIG_HOME that programEnvironment sets, and never sees these two values.
    AppSettings::setFile(ini);
}

void TestStartup::cleanupTestCase()
{
    AppSettings::setFile(QString());
}

void TestStartup::standaloneArguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("login");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");

    // The default address keeps its closing slash in the URL, while an address given as an
    // argument comes out without one, as the rows below show.
    QTest::newRow("none: default recorder, login screen")
        << QStringList{} << QStringLiteral("http://10.20.30.40/") << false << QStringLiteral("admin")
        << QStringLiteral("654321");
    QTest::newRow("bare address") << QStringList{QStringLiteral("192.168.7.9")}
                                  << QStringLiteral("http://192.168.7.9") << true
                                  << QStringLiteral("admin") << QStringLiteral("654321");
    QTest::newRow("address and user")
        << QStringList{QStringLiteral("nvr.local"), QStringLiteral("guest")}
        << QStringLiteral("http://nvr.local") << true << QStringLiteral("guest")
        << QStringLiteral("654321");
    QTest::newRow("address written as the README writes it")
        << QStringList{QStringLiteral("http://192.168.7.9/")} << QStringLiteral("http://192.168.7.9") << true
        << QStringLiteral("admin") << QStringLiteral("654321");
    QTest::newRow("scheme in capitals, no closing slash")
        << QStringList{QStringLiteral("HTTP://nvr.local")} << QStringLiteral("http://nvr.local") << true
        << QStringLiteral("admin") << QStringLiteral("654321");
    QTest::newRow("a password that begins with a minus sign, after --")
        << QStringList{QStringLiteral("--"), QStringLiteral("192.168.7.9"), QStringLiteral("admin"),
                       QStringLiteral("-secret")}
        << QStringLiteral("http://192.168.7.9") << true << QStringLiteral("admin") << QStringLiteral("-secret");
    // An argument that is present but empty is taken as given; only an absent one falls back to
    // the default. The same holds for the password in the next row.
    QTest::newRow("empty user replaces admin")
        << QStringList{QStringLiteral("192.168.7.9"), QString(), QStringLiteral("secret")}
        << QStringLiteral("http://192.168.7.9") << true << QString() << QStringLiteral("secret");
    QTest::newRow("empty password replaces the default")
        << QStringList{QStringLiteral("192.168.7.9"), QStringLiteral("admin"), QString()}
        << QStringLiteral("http://192.168.7.9") << true << QStringLiteral("admin") << QString();
    QTest::newRow("server switches after --: address, user and password")
        << QStringList{QStringLiteral("--"), QStringLiteral("192.168.7.9"), QStringLiteral("-activex"),
                       QStringLiteral("-regserver")}
        << QStringLiteral("http://192.168.7.9") << true << QStringLiteral("-activex")
        << QStringLiteral("-regserver");
}

void TestStartup::standaloneArguments()
{
    QFETCH(QStringList, args);
    QFETCH(QString, url);
    QFETCH(bool, login);
    QFETCH(QString, user);
    QFETCH(QString, password);

    // Owns the bytes that argv points into. It is filled completely before the first pointer is
    // taken and lives until the end of the test, so the pointers stay valid during the call.
    std::vector<QByteArray> storage{QByteArray("coravel")};
    for (const QString& a : args)
        storage.push_back(a.toLocal8Bit());
    std::vector<const char*> argv;
    for (const QByteArray& a : storage)
        argv.push_back(a.constData());
    // As in main, the array ends with a null pointer that is not counted: one argument gives a
    // count of 2, the program's name included, and three entries in argv.
    argv.push_back(nullptr);

    const StandaloneStart start = StandaloneStart::fromArguments(int(storage.size()), argv.data());
    QCOMPARE(start.url, url);
    QCOMPARE(start.login, login);
    QCOMPARE(start.user, user);
    QCOMPARE(start.password, password);
}

void TestStartup::commandLine_data()
{
    QTest::addColumn<QStringList>("args");
    // The action travels as an int because Qt Test can store and print that without the enum being
    // made known to it. The type streamed into a row must match its column, hence the casts and
    // the int constant for refused.
    QTest::addColumn<int>("action");
    QTest::addColumn<QStringList>("arguments");
    // A part of the expected message is enough, so rows may leave out its beginning or end. A row
    // without a message demands that there is no error at all.
    QTest::addColumn<QString>("error");
    const QStringList none;
    const int refused = CommandLine::Refused;
    QTest::newRow("--help") << QStringList{"--help"} << int(CommandLine::Help) << none << QString();
    QTest::newRow("-h after an address") << QStringList{"192.168.1.88", "-h"} << int(CommandLine::Help) << none
                                         << QString();
    // The request for help wins even over an option that would be refused alone, and although it
    // comes second.
    QTest::newRow("--help before an unknown option")
        << QStringList{"--bogus", "--help"} << int(CommandLine::Help) << none << QString();
    QTest::newRow("--version") << QStringList{"--version"} << int(CommandLine::Version) << none << QString();
    QTest::newRow("--help after -- is a password")
        << QStringList{"--", "192.168.1.88", "admin", "--help"} << int(CommandLine::Start)
        << QStringList{"192.168.1.88", "admin", "--help"} << QString();
    // Behind "--" the words are counted by position only: -DumpIdl is the user and mynotes.txt the
    // password. In front of it the same word would be a server switch.
    QTest::newRow("-dumpidl after -- is a user")
        << QStringList{"--", "192.168.1.88", "-DumpIdl", "mynotes.txt"} << int(CommandLine::Start)
        << QStringList{"192.168.1.88", "-DumpIdl", "mynotes.txt"} << QString();
    QTest::newRow("a fourth argument") << QStringList{"a", "b", "c", "d"} << refused << none
                                       << "too many arguments: \"d\" (at most ADDRESS, USER and PASSWORD)";
    // The limit of three counts behind "--" as well: the address, admin and -x fill the three
    // places, so -y is the one too many.
    QTest::newRow("a fourth argument after --")
        << QStringList{"--", "192.168.1.88", "admin", "-x", "-y"} << refused << none
        << "too many arguments: \"-y\"";
    QTest::newRow("unknown option") << QStringList{"--bogus"} << refused << none << "unknown option \"--bogus\"";
    // With one dash this is the companion of -dumpidl and means nothing without it. The request
    // for the program's version has two dashes.
    QTest::newRow("-version without -dumpidl")
        << QStringList{"-version", "2.0"} << refused << none << "unknown option \"-version\"";
    QTest::newRow("an option after the address")
        << QStringList{"192.168.1.88", "-x"} << refused << none << "unknown option \"-x\"";
    QTest::newRow("address and port") << QStringList{"nvr.local:8080", "guest"} << refused << none
                                      << "\"nvr.local:8080\": no port can be given; the login always uses the "
                                         "recorder's port 555";
    QTest::newRow("written address and port")
        << QStringList{"http://192.168.1.88:555/"} << refused << none << "no port can be given";
    QTest::newRow("IPv6 and port") << QStringList{"[fe80::1]:555"} << refused << none
                                   << "\"[fe80::1]:555\": an IPv6 address cannot be given";
    // Colons alone do not make a port: this address gets the message about IPv6 and not the one
    // about ports.
    QTest::newRow("IPv6") << QStringList{"fe80::1"} << refused << none << "an IPv6 address cannot be given";
    QTest::newRow("empty address") << QStringList{""} << refused << none << "the recorder address is empty";
    QTest::newRow("scheme alone") << QStringList{"http://"} << refused << none << "the recorder address is empty";
    QTest::newRow("blank inside") << QStringList{"192.168.1.88 admin"} << refused << none
                                  << "\"192.168.1.88 admin\": a recorder address has no blanks in it";
    QTest::newRow("blank only") << QStringList{" "} << refused << none << "has no blanks in it";
    // The argument is not trimmed. A tab at its end counts as a blank inside the address and is
    // refused.
    QTest::newRow("tab at the end") << QStringList{"nvr.local\t"} << refused << none << "has no blanks in it";
    QTest::newRow("a page of the recorder") << QStringList{"http://192.168.1.88/index.html"} << refused << none
                                            << "not a recorder address (ADDRESS or http://ADDRESS/)";
    QTest::newRow("another scheme") << QStringList{"https://192.168.1.88/"} << refused << none
                                    << "not a recorder address";
    // With nothing after the colon there is no port to complain of, so the message is the general
    // one.
    QTest::newRow("colon without a port") << QStringList{"nvr.local:"} << refused << none
                                          << "not a recorder address";
    // What the recorder's record holds: 63 bytes of UTF-8 each.
    const QString host63 = QString(59, 'h') + QStringLiteral(".lan");
    // Text whose length in bytes differs from its length in characters: 31 times U+00E9 at two
    // bytes each, plus one for the x, gives 63 bytes in 32 characters. The host above reaches 63
    // with 59 letters and the four characters of ".lan".
    const QString text63 = QString(31, QChar(0xe9)) + QLatin1Char('x');
    QTest::newRow("63 bytes each") << QStringList{"http://" + host63 + "/", text63, text63} << int(CommandLine::Start)
                                   << QStringList{host63, text63, text63} << QString();
    QTest::newRow("an address of 64 bytes")
        << QStringList{QLatin1Char('h') + host63} << refused << none
        << "the recorder address is longer than 63 bytes (UTF-8), more than a login takes";
    // These are only 32 characters, but 64 bytes. A limit that counted characters would let the
    // user through.
    QTest::newRow("a user of 64 bytes") << QStringList{host63, QString(32, QChar(0xe9))} << refused << none
                                        << "the user is longer than 63 bytes (UTF-8), more than a login takes";
    // The minus sign and 63 letters make 64 bytes. The "--" is needed to get as far as the length
    // check, as the password would otherwise be read as an option.
    QTest::newRow("a password of 64 bytes")
        << QStringList{"--", host63, "admin", "-" + QString(63, 'p')} << refused << none
        << "the password is longer than 63 bytes (UTF-8), more than a login takes";
}

void TestStartup::commandLine()
{
    QFETCH(QStringList, args);
    QFETCH(int, action);
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    const CommandLine line = CommandLine::parse(args);
    QCOMPARE(int(line.action), action);
    // Refused, help and version rows expect an empty list here, so words gathered before the
    // decision must not be left in the result.
    QCOMPARE(line.arguments, arguments);
    QVERIFY2(error.isEmpty() ? line.error.isEmpty() : line.error.contains(error), qPrintable(line.error));
}

void TestStartup::qtOptionsAreSetAside_data()
{
    QTest::addColumn<QStringList>("args");
    // What must be left, in the same order, for the program's own rules to judge.
    QTest::addColumn<QStringList>("kept");
    // This option takes the next word with it. If only the option itself were dropped, "offscreen"
    // would be left behind and be read as the recorder's address.
    QTest::newRow("with its value") << QStringList{"-platform", "offscreen", "192.168.1.88"}
                                    << QStringList{"192.168.1.88"};
    QTest::newRow("value after =") << QStringList{"-style=fusion", "--bogus"} << QStringList{"--bogus"};
    QTest::newRow("two dashes") << QStringList{"--stylesheet", "a.qss", "nvr.local"} << QStringList{"nvr.local"};
    QTest::newRow("a flag") << QStringList{"-reverse"} << QStringList{};
    // -reverse takes no value, so this spelling is not recognised as the flag and stays in the
    // list.
    QTest::newRow("a flag given a value") << QStringList{"-reverse=1"} << QStringList{"-reverse=1"};
    // Qt takes a value after "=" for its style options alone.
    QTest::newRow("-platform=NAME is no option of Qt's")
        << QStringList{"-platform=offscreen", "-stylesheet=a.qss"} << QStringList{"-platform=offscreen"};
    // The words that follow such options stay as well. "-ncols" then reaches the program's own
    // rules and is refused there as unknown.
    QTest::newRow("options Qt does not take on this platform")
        << QStringList{"-ncols", "2", "-sync", "-dialogs", "x"} << QStringList{"-ncols", "2", "-sync", "-dialogs", "x"};
    QTest::newRow("after --") << QStringList{"--", "-platform", "x"} << QStringList{"--", "-platform", "x"};
    // -style is dropped, but it does not swallow the "--" as its value. The "--" still ends the
    // options, so the -x behind it is kept as a plain argument.
    QTest::newRow("-- is no option's value") << QStringList{"-style", "--", "-x"} << QStringList{"--", "-x"};
    QTest::newRow("ours stay") << QStringList{"-h", "--version", "-x"} << QStringList{"-h", "--version", "-x"};
}

// Judged before Qt starts as after QApplication took its own options.
void TestStartup::qtOptionsAreSetAside()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, kept);
    QCOMPARE(CommandLine::withoutQtOptions(args), kept);
}

// Rows that ask for something end with 0 and write to standard output only. Refused lines end with
// 2, leave standard output empty, and put the message, an empty line and the usage on standard
// error.
void TestStartup::programAnswersItsCommandLine_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    // Taken from the same function the program prints from, so a change to the wording needs no
    // change here. The rows check where and when the usage appears, not what it says.
    const QByteArray usage = CommandLine::usage().toUtf8();
    QTest::newRow("--help") << QStringList{"--help"} << 0 << usage << QByteArray();
    QTest::newRow("-h") << QStringList{"-h"} << 0 << usage << QByteArray();
    QTest::newRow("--version") << QStringList{"--version"} << 0 << QByteArray("coravel " CORAVEL_VERSION "\n")
                               << QByteArray();
    QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << QByteArray()
                                    << "coravel: unknown option \"--bogus\"\n\n" + usage;
    // Qt's options in front, one with a value and one without, are passed over, and the message
    // names the first word that is really at fault.
    QTest::newRow("unknown option after Qt's own")
        << QStringList{"-style", "fusion", "-reverse", "--bogus"} << 2 << QByteArray()
        << "coravel: unknown option \"--bogus\"\n\n" + usage;
    QTest::newRow("an option Qt leaves in") << QStringList{"-ncols", "2"} << 2 << QByteArray()
                                            << "coravel: unknown option \"-ncols\"\n\n" + usage;
    QTest::newRow("-platform=NAME") << QStringList{"-platform=offscreen"} << 2 << QByteArray()
                                    << "coravel: unknown option \"-platform=offscreen\"\n\n" + usage;
    QTest::newRow("address with a port") << QStringList{"192.168.1.88:555"} << 2 << QByteArray()
                                         << "coravel: \"192.168.1.88:555\": no port can be given; the login "
                                            "always uses the recorder's port 555\n\n"
                                             + usage;
    QTest::newRow("empty address") << QStringList{""} << 2 << QByteArray()
                                   << "coravel: the recorder address is empty\n\n" + usage;
    QTest::newRow("a fourth argument")
        << QStringList{"192.168.1.88", "admin", "secret", "more"} << 2 << QByteArray()
        << "coravel: too many arguments: \"more\" (at most ADDRESS, USER and PASSWORD)\n\n" + usage;
    // Escape sequences and a line break of an argument are shown, not run.
    QTest::newRow("control characters in an option")
        << QStringList{"-\x1b]0;title\x07\x1b[2J"} << 2 << QByteArray()
        << "coravel: unknown option \"-\\x1b]0;title\\x07\\x1b[2J\"\n\n" + usage;
    // The line feed is written as "\n" and the bell as "\x07", so the message stays on one line.
    // The line feed also counts as a blank, which is why this address is refused with that
    // message.
    QTest::newRow("control characters in an address")
        << QStringList{"nvr\n\x07x"} << 2 << QByteArray()
        << QByteArray("coravel: \"nvr\\n\\x07x\": a recorder address has no blanks in it\n\n") + usage;
    // The message names the limit but does not repeat the password, unlike the messages about
    // options and addresses, which quote what was typed.
    QTest::newRow("a password longer than a login takes")
        << QStringList{"192.168.1.88", "admin", QString(64, 'p')} << 2 << QByteArray()
        << "coravel: the password is longer than 63 bytes (UTF-8), more than a login takes\n\n" + usage;
    // Help and the version win over every server switch, before "--".
    const QByteArray version("coravel " CORAVEL_VERSION "\n");
    QTest::newRow("--help -activex") << QStringList{"--help", "-activex"} << 0 << usage << QByteArray();
    QTest::newRow("-Embedding -h") << QStringList{"-Embedding", "-h"} << 0 << usage << QByteArray();
    QTest::newRow("-regserver --version") << QStringList{"-regserver", "--version"} << 0 << version << QByteArray();
    QTest::newRow("--version -unregserver") << QStringList{"--version", "-unregserver"} << 0 << version
                                            << QByteArray();
    // If the switch ran in spite of --help it would write help.idl into the working directory,
    // which is the file the test looks for afterwards.
    QTest::newRow("-dumpidl FILE --help") << QStringList{"-dumpidl", "help.idl", "--help"} << 0 << usage
                                          << QByteArray();
    QTest::newRow("-activex with an address and --help")
        << QStringList{"-activex", "192.168.1.88", "admin", "--help"} << 0 << usage << QByteArray();
    // The server switches' refusals are answered alike, without a display.
    QTest::newRow("-dumpidl without a file") << QStringList{"-dumpidl"} << 2 << QByteArray()
                                             << "coravel: -dumpidl needs an output file name\n\n" + usage;
    // The server switches are matched whatever the case of their letters, so -DumpIdl is the same
    // switch as -dumpidl.
    QTest::newRow("-version without a number")
        << QStringList{"-DumpIdl", "help.idl", "-version"} << 2 << QByteArray()
        << "coravel: -version needs a version number\n\n" + usage;
    QTest::newRow("a -version that is no MAJOR.MINOR")
        << QStringList{"-dumpidl", "help.idl", "-Version", "2"} << 2 << QByteArray()
        << "coravel: -version: \"2\" is not of the form major.minor\n\n" + usage;
}

// As a user runs it from a terminal without a display: help and the
// version on standard output, a refused line with the usage on standard
// error, no window.
void TestStartup::programAnswersItsCommandLine()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    // The same file as the relative "help.idl" in the rows, because runProgram starts the program
    // inside m_dir. A leftover is removed first, so that finding the file after the run can only
    // mean that a switch wrote it.
    const QString idl = m_dir.filePath(QStringLiteral("help.idl"));
    QFile::remove(idl);
    const Run run = runProgram(args, false);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, out);
    // The display's and the settings' own notes of Qt may come first.
    QVERIFY2(run.err.endsWith(err), run.err.constData());
    QVERIFY2(!run.probed, "no window may start");
    QVERIFY2(!QFile::exists(idl), "no switch may run");
}

// The rows expect each side to grow to at least 1280 x 800, to keep a larger value, and to stop at
// the available area. Maximised is expected only when that area itself is narrower than 1280 or
// lower than 800.
void TestStartup::loggedInWindowFitsTheScreen_data()
{
    QTest::addColumn<QSize>("current");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("maximised");
    const QRect fullHd(0, 0, 1920, 1050);
    QTest::newRow("from the form") << QSize(600, 482) << fullHd << QSize(1280, 800) << false;
    QTest::newRow("larger already") << QSize(1600, 1000) << fullHd << QSize(1600, 1000) << false;
    // Width and height are treated apart: 1500 is already more than 1280 and stays, while 600 is
    // raised to 800.
    QTest::newRow("wide but low") << QSize(1500, 600) << fullHd << QSize(1500, 800) << false;
    // Cut down to the available area, yet not maximised, because 1280 x 800 would have fitted.
    QTest::newRow("larger than the screen")
        << QSize(2500, 1200) << fullHd << QSize(1920, 1050) << false;
    // The limit is inclusive: an area of exactly 1280 x 800 is enough and does not maximise.
    QTest::newRow("screen just big enough")
        << QSize(600, 482) << QRect(0, 0, 1280, 800) << QSize(1280, 800) << false;
    // 1366 is wide enough, but 744 is less than 800. One side too small is enough to take the
    // whole area and maximise.
    QTest::newRow("screen too low") << QSize(600, 482) << QRect(0, 24, 1366, 744)
                                    << QSize(1366, 744) << true;
    QTest::newRow("screen too narrow") << QSize(600, 482) << QRect(0, 0, 1024, 768)
                                       << QSize(1024, 768) << true;
    // An empty rectangle means that nothing is known of the screen and sets no limit. Taken as a
    // real area, it would shrink the window to nothing.
    QTest::newRow("no screen") << QSize(600, 482) << QRect() << QSize(1280, 800) << false;
}

void TestStartup::loggedInWindowFitsTheScreen()
{
    QFETCH(QSize, current);
    QFETCH(QRect, available);
    QFETCH(QSize, size);
    QFETCH(bool, maximised);
    const StandaloneWindow::Fit fit = StandaloneWindow::loggedIn(current, available);
    QCOMPARE(fit.size, size);
    QCOMPARE(fit.maximised, maximised);
}

// The program's environment: the probe preloaded, reporting into probeFile.
QProcessEnvironment TestStartup::programEnvironment(const QString& probeFile) const
{
    // Starts from the test's own environment, so the program uses the same display and library
    // paths unless a caller changes the copy.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CORAVEL_WINDOW_PROBE"), probeFile);
    // Libraries that are already preloaded stay, behind the probe and parted from it by a colon.
    // Setting the variable to the probe alone would drop them.
    const QString preload = env.value(QStringLiteral("LD_PRELOAD"));
    env.insert(QStringLiteral("LD_PRELOAD"),
               QStringLiteral(CORAVEL_WINDOW_PROBE_LIB)
                   + (preload.isEmpty() ? QString() : QLatin1Char(':') + preload));
    // Keeps the debug lines of this logging category off standard error, which the tests read line
    // by line.
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("korvana.debug=false"));
    // Keeps the developer's own coravel.ini out of the program's settings.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
    return env;
}

// SIGTERM to the window at its login screen: the program ends its session
// and quits normally, as closing the window does, instead of dying of it.
void TestStartup::terminationEndsTheProgramAsACloseDoes()
{
    const QString probeFile = m_dir.filePath(QStringLiteral("windows.txt"));
    // A report left by an earlier run already closes with "end". The wait below would take it for
    // this run's and send the signal too early.
    QFile::remove(probeFile);
    QProcess process;
    QProcessEnvironment env = programEnvironment(probeFile);
    // In other runs the probe ends the event loop at once. Here the window has to stay until the
    // signal comes.
    env.insert(QStringLiteral("CORAVEL_WINDOW_PROBE_STAYS"), QStringLiteral("1"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(m_dir.path());
    process.start(QStringLiteral(CORAVEL_EXE), QStringList());
    QVERIFY(process.waitForStarted(10000));
    // Opens and reads the report afresh on each try until its closing line is there. Only then has
    // the program reached its event loop with the window up, which is the state the signal is
    // meant to meet.
    const bool shown = QTest::qWaitFor(
        [&] {
            QFile report(probeFile);
            return report.open(QIODevice::ReadOnly) && report.readAll().endsWith("end\n");
        },
        30000);
    // On Unix this sends SIGTERM. It is sent even if the window never showed, so that the program
    // does not outlive the test.
    process.terminate();
    const bool ended = process.waitForFinished(30000);
    if (!ended)
        process.kill();
    // The checks come only after the process has been ended or killed, because a failing QVERIFY
    // returns from the function at once.
    QVERIFY(shown);
    QVERIFY2(ended, "SIGTERM did not end the program");
    // This tells a normal quit from a death by signal. The exit code below means something only
    // when the exit was normal.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
}

// Starts the executable with the probe, waits for it to end, and gathers its exit code, both
// outputs and the probe's report. It checks nothing itself: a failed start or a timeout comes back
// as a Run with finished false, and the calling test has to judge that.
Run TestStartup::runProgram(const QStringList& args, bool withDisplay)
{
    Run run;
    const QString probeFile = m_dir.filePath(QStringLiteral("windows.txt"));
    // The file name is the same for all runs, so an old report would make a program that never
    // reached its event loop look as if it had.
    QFile::remove(probeFile);

    QProcess process;
    QProcessEnvironment env = programEnvironment(probeFile);
    // Taking the display variables away is not enough, since the tests themselves may run with a
    // platform that needs no display. Forcing xcb means that a program which starts Qt's GUI
    // before it answers cannot get through.
    if (!withDisplay) {
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    }
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(m_dir.path());
    process.start(QStringLiteral(CORAVEL_EXE), args);
    if (!process.waitForStarted(10000))
        return run;
    // The probe ends the event loop at once; a program that hangs is killed.
    run.finished = process.waitForFinished(30000);
    // The second wait lets the killed process really go before its QProcess is destroyed. The
    // output read so far is not passed on.
    if (!run.finished) {
        process.kill();
        process.waitForFinished(5000);
        return run;
    }
    // QProcess gives a meaningful exit code only after a normal exit, so a crash is reported as
    // -1.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // QProcess takes in both outputs while it waits for the end, so a long usage text cannot fill
    // a pipe and stall the program.
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();

    QFile report(probeFile);
    // Without a report, probed stays false and windows empty: the program ended before its event
    // loop.
    if (report.open(QIODevice::ReadOnly)) {
        const QStringList lines =
            QString::fromUtf8(report.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // For an empty report the index is -1, and value() then gives an empty string where a
        // plain index would be out of range. A report of "Coravel 600 482\nend\n" sets probed and
        // leaves one window in the list.
        run.probed = lines.value(lines.size() - 1) == QLatin1String("end");
        run.windows = lines.mid(0, lines.size() - 1);
    }
    return run;
}

void TestStartup::dumpIdl_data()
{
    QTest::addColumn<QStringList>("versionArgs");
    QTest::addColumn<QString>("version");
    QTest::newRow("-version 1.0") << QStringList{QStringLiteral("-version"), QStringLiteral("1.0")}
                                  << QStringLiteral("1.0");
    // Without the switch the library's version is expected to be 1.0, the same as when 1.0 is
    // asked for.
    QTest::newRow("no -version") << QStringList{} << QStringLiteral("1.0");
    QTest::newRow("-version 2.3") << QStringList{QStringLiteral("-version"), QStringLiteral("2.3")}
                                  << QStringLiteral("2.3");
}

void TestStartup::dumpIdl()
{
    QFETCH(QStringList, versionArgs);
    QFETCH(QString, version);
    const QString out = m_dir.filePath(QStringLiteral("out.idl"));
    QFile::remove(out);

    // The version arguments come after the file name, which belongs directly behind -dumpidl.
    const Run run = runProgram(QStringList{QStringLiteral("-dumpidl"), out} + versionArgs);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(!run.probed, "-dumpidl must end before the program's event loop");

    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString idl = QString::fromUtf8(file.readAll());

    QVERIFY(idl.contains(QStringLiteral("version(%1)").arg(version)));
    QVERIFY(idl.contains(QStringLiteral("uuid(%1)").arg(uuidText(CORAVEL_TYPELIBID))));
    QVERIFY(idl.contains(QRegularExpression(QStringLiteral("\\blibrary CoravelLib\\b"))));
    // The word boundary at the end matters: without it the line of ICoravelEvents would match too,
    // and a missing ICoravel would go unnoticed.
    QVERIFY(idl.contains(QRegularExpression(QStringLiteral("\\bdispinterface ICoravel\\b"))));
    QVERIFY(idl.contains(QRegularExpression(QStringLiteral("\\bdispinterface ICoravelEvents\\b"))));
    QVERIFY(idl.contains(QRegularExpression(QStringLiteral("\\bcoclass Coravel\\b"))));
    QVERIFY(idl.contains(QStringLiteral("uuid(%1)").arg(uuidText(CORAVEL_CLSID))));
    QVERIFY(idl.contains(QStringLiteral("uuid(%1)").arg(uuidText(CORAVEL_IID))));
    QVERIFY(idl.contains(QStringLiteral("uuid(%1)").arg(uuidText(CORAVEL_EVENTSID))));

    // The control's slots, and the widget's standard members.
    const int start = idl.indexOf(QStringLiteral("dispinterface ICoravel\n"));
    // The first "};" after the heading closes this interface. The heading is searched for with its
    // line feed, so that neither ICoravelEvents nor a mention of the name followed by other
    // characters is taken for it.
    const int end = idl.indexOf(QStringLiteral("};"), start);
    QVERIFY(start >= 0 && end > start);
    // The searches below look only at this piece, so a member of the events interface cannot stand
    // in for one that is missing here.
    const QString iface = idl.mid(start, end - start);
    QVERIFY(iface.contains(QRegularExpression(QStringLiteral("\\bint InitCoravel\\(\\[in\\] BSTR strUrl\\)"))));
    QVERIFY(iface.contains(QRegularExpression(QStringLiteral("\\bvoid DestroyCoravel\\(\\)"))));
    QVERIFY(iface.contains(QRegularExpression(QStringLiteral("\\bBSTR GetCtrlVersion\\(\\)"))));
    // A property is written without parentheses and closed by a semicolon, unlike the methods
    // around it.
    QVERIFY(iface.contains(QRegularExpression(QStringLiteral("\\bBSTR windowTitle;"))));
    QVERIFY(iface.contains(QRegularExpression(QStringLiteral("\\bvoid show\\(\\)"))));

    // Every member of a dispatch interface has an id of its own, and a name
    // appears once.
    QSet<QString> ids, names;
    // The first capture is the id's number and the second the member's name: "[id(5), x] BSTR
    // title;" gives "5" and "title". Further attributes are skipped up to the closing bracket, and
    // the type must be a single word.
    QRegularExpressionMatchIterator it =
        QRegularExpression(QStringLiteral("\\[id\\((\\d+)\\)[^\\]]*\\] [^ ]+ (\\w+)")).globalMatch(iface);
    int members = 0;
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        QVERIFY2(!ids.contains(m.captured(1)), qPrintable(m.captured(0)));
        QVERIFY2(!names.contains(m.captured(2)), qPrintable(m.captured(0)));
        ids.insert(m.captured(1));
        names.insert(m.captured(2));
        ++members;
    }
    // If the pattern ever stopped matching the file's layout, the loop would find no duplicates
    // because it found nothing. This lower bound makes that case fail.
    QVERIFY(members > 10);
}

void TestStartup::dumpIdlRefusesBadArguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    // A line the switch cannot take is answered as every refused line is,
    // with the usage; a file that cannot be written is no such line.
    QTest::addColumn<bool>("usage");
    const QString out = QStringLiteral("bad.idl");
    QTest::newRow("no file") << QStringList{QStringLiteral("-dumpidl")} << QStringLiteral("file name") << true;
    QTest::newRow("no version") << QStringList{QStringLiteral("-dumpidl"), out, QStringLiteral("-version")}
                                << QStringLiteral("version number") << true;
    // It begins like a valid number, so the whole argument has to be checked and not only its
    // start. The quote and brackets behind it would otherwise get into the version attribute of
    // the IDL.
    QTest::newRow("malformed version")
        << QStringList{QStringLiteral("-dumpidl"), out, QStringLiteral("-version"), QStringLiteral("1.0\")]")}
        << QStringLiteral("major.minor") << true;
    // The folder does not exist below the working directory, so the line itself is in order and
    // only the writing fails. That is why no usage is expected.
    QTest::newRow("unwritable")
        << QStringList{QStringLiteral("-dumpidl"), QStringLiteral("no/such/folder/x.idl")}
        << QStringLiteral("no/such/folder/x.idl") << false;
    // The "--" is neither the file name nor skipped to reach one: a switch must have its value in
    // front of it.
    QTest::newRow("the file after --")
        << QStringList{QStringLiteral("-dumpidl"), QStringLiteral("--"), out} << QStringLiteral("file name") << true;
    QTest::newRow("the version after --")
        << QStringList{QStringLiteral("-dumpidl"), out, QStringLiteral("-version"), QStringLiteral("--"),
                       QStringLiteral("2.0")}
        << QStringLiteral("version number") << true;
    QTest::newRow("control characters in the version")
        << QStringList{QStringLiteral("-dumpidl"), out, QStringLiteral("-version"), QStringLiteral("1.\x1b[2J")}
        << QStringLiteral("-version: \"1.\\x1b[2J\" is not of the form major.minor") << true;
    // The path is shown with its escape byte spelled out. The expected text ends with a colon and
    // a blank, behind which the reason follows.
    QTest::newRow("control characters in the file")
        << QStringList{QStringLiteral("-dumpidl"), QStringLiteral("no/such/\x1b[2J/x.idl")}
        << QStringLiteral("-dumpidl: no/such/\\x1b[2J/x.idl: ") << false;
}

void TestStartup::dumpIdlRefusesBadArguments()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    QFETCH(bool, usage);
    const Run run = runProgram(args);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 2);
    QByteArray said = run.err;
    // The usage has to come off before saidAsTheProgram looks at the rest, because its lines do
    // not carry the program's name. The empty line between message and usage is part of what is
    // cut.
    if (usage) {
        // The usage as --help prints it, after the one line of what is wrong.
        const QByteArray text = "\n" + CommandLine::usage().toUtf8();
        QVERIFY2(said.endsWith(text), run.err.constData());
        said.chop(text.size());
    }
    QVERIFY2(said.contains(message.toUtf8()), run.err.constData());
    QVERIFY2(saidAsTheProgram(said), run.err.constData());
    // Counted after the usage is gone, so one line feed means exactly one line of message.
    QCOMPARE(said.count('\n'), 1);
    QVERIFY(!run.probed);
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("bad.idl"))));
}

void TestStartup::dumpIdlThatCannotBeWritten_data()
{
    // Empty means the device /dev/full. Otherwise it names the state into which a small file
    // system made for this row is brought.
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("reason");
    QTest::newRow("/dev/full") << QString() << QStringLiteral("No space left on device");
    QTest::newRow("full disk") << QStringLiteral("full") << QStringLiteral("No space left on device");
    QTest::newRow("read-only folder") << QStringLiteral("read-only") << QStringLiteral("Read-only file system");
}

void TestStartup::dumpIdlThatCannotBeWritten()
{
    QFETCH(QString, place);
    QFETCH(QString, reason);
    // On Linux this device can be opened for writing, but each write fails as on a full disk. That
    // covers the failing write without root rights.
    QString out = QStringLiteral("/dev/full");
    // Stays null for the device row, which the last check uses to tell the cases apart. It is
    // declared outside the block so that the file system is still there when the result is looked
    // at.
    std::unique_ptr<TmpfsMount> disk;
    if (!place.isEmpty()) {
        disk = std::make_unique<TmpfsMount>(64 * 1024);
        // Mounting needs rights that an ordinary test run lacks, so the row is skipped with the
        // reason and does not count as a failure.
        if (!disk->mounted())
            QSKIP(qPrintable("needs a tmpfs of its own, which only root may mount: " + disk->error()));
        out = disk->filePath(QStringLiteral("out.idl"));
        // The file can be made, but nothing written into it.
        QVERIFY(place == QLatin1String("full") ? disk->fill() : disk->makeReadOnly());
    }
    const Run run = runProgram({QStringLiteral("-dumpidl"), out});
    QVERIFY(run.finished);
    QVERIFY(run.exitCode != 0);
    QVERIFY(!run.probed);
    // Both the path and the system's reason must be named, since either alone would not tell the
    // user what to change.
    QVERIFY2(run.err.contains(out.toUtf8()) && run.err.contains(reason.toUtf8()), run.err.constData());
    QVERIFY2(saidAsTheProgram(run.err), run.err.constData());
    // A failed dump must not leave an empty or half-written file behind that could be taken for a
    // good one.
    if (disk)
        QVERIFY(!QFileInfo::exists(out));
    else
        QVERIFY(!QFileInfo(out).isFile()); // the device stays what it was
}

void TestStartup::registrationIsRefused_data()
{
    QTest::addColumn<QString>("option");
    // The word that completes the sentence "nothing was ..." in the program's answer.
    QTest::addColumn<QString>("done");
    QTest::newRow("-regserver") << QStringLiteral("-regserver") << QStringLiteral("registered");
    QTest::newRow("-unregserver") << QStringLiteral("-unregserver") << QStringLiteral("unregistered");
    QTest::newRow("-RegServer") << QStringLiteral("-RegServer") << QStringLiteral("registered");
}

void TestStartup::registrationIsRefused()
{
    QFETCH(QString, option);
    QFETCH(QString, done);
    const Run run = runProgram(QStringList{option});
    QVERIFY(run.finished);
    QVERIFY(run.exitCode != 0);
    QVERIFY2(run.err.contains("no COM registry"), run.err.constData());
    // The whole phrase is compared because "registered" is also found inside "unregistered"; the
    // word alone would accept the wrong answer for -regserver.
    QVERIFY(run.err.contains(QStringLiteral("nothing was %1").arg(done).toUtf8()));
    QVERIFY2(saidAsTheProgram(run.err), run.err.constData());
    QVERIFY2(!run.probed, "the program must not start");
}

// As a server the program reaches its event loop but shows no window, even with an address behind
// the switch. Standalone it shows one: 600 x 482 at the login screen, or 1280 x 800 when an
// address makes it log in.
void TestStartup::windowsShown_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("windows");
    QTest::newRow("-activex") << QStringList{QStringLiteral("-activex")} << QStringList{};
    QTest::newRow("-embedding") << QStringList{QStringLiteral("-embedding")} << QStringList{};
    QTest::newRow("-ActiveX with an address")
        << QStringList{QStringLiteral("-ActiveX"), QStringLiteral("192.168.1.88")} << QStringList{};
    // After "--" it is the password, and the switch before it serves.
    QTest::newRow("-activex, --help after --")
        << QStringList{QStringLiteral("-activex"), QStringLiteral("--"), QStringLiteral("192.168.1.88"),
                       QStringLiteral("admin"), QStringLiteral("--help")}
        << QStringList{};
    QTest::newRow("standalone, no argument")
        << QStringList{} << QStringList{QStringLiteral("Coravel 600 482")};
    QTest::newRow("standalone, an address")
        << QStringList{QStringLiteral(CORAVEL_DEFAULT_RECORDER_IP)}
        << QStringList{QStringLiteral("Coravel 1280 800")}; // on the test command's 1920 x 1080 screen
    QTest::newRow("standalone, an address as the README writes it")
        << QStringList{QStringLiteral("http://" CORAVEL_DEFAULT_RECORDER_IP "/")}
        << QStringList{QStringLiteral("Coravel 1280 800")};
    QTest::newRow("standalone, -- and an address")
        << QStringList{QStringLiteral("--"), QStringLiteral(CORAVEL_DEFAULT_RECORDER_IP)}
        << QStringList{QStringLiteral("Coravel 1280 800")};
    // The option and its value must be gone before the arguments are counted, or "-style" would be
    // refused and "fusion" taken for a recorder.
    QTest::newRow("standalone, Qt's own option and an address")
        << QStringList{QStringLiteral("-style"), QStringLiteral("fusion"), QStringLiteral(CORAVEL_DEFAULT_RECORDER_IP)}
        << QStringList{QStringLiteral("Coravel 1280 800")};
}

void TestStartup::windowsShown()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, windows);
    const Run run = runProgram(args);
    QVERIFY2(run.finished, "the program did not end when its event loop was ended");
    // Needed above all for the rows that expect no window: a program that stopped before its event
    // loop would show none either.
    QVERIFY2(run.probed, run.err.constData());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.windows, windows);
}

void TestStartup::nothingAfterDoubleDashIsASwitch_data()
{
    QTest::addColumn<QStringList>("args");
    // Left empty in rows where Qt would have nothing to say; the test then skips that check.
    QTest::addColumn<QByteArray>("notSaid"); // what Qt says when it takes an option
    const QString address = QStringLiteral(CORAVEL_DEFAULT_RECORDER_IP);
    QTest::newRow("-activex") << QStringList{"--", address, "admin", "-activex"} << QByteArray();
    QTest::newRow("-Embedding") << QStringList{"--", address, "-Embedding"} << QByteArray();
    QTest::newRow("-regserver") << QStringList{"--", address, "admin", "-regserver"} << QByteArray();
    QTest::newRow("-unregserver") << QStringList{"--", address, "-unregserver"} << QByteArray();
    // The file name is the password here. If the switch ran all the same, it would write over the
    // file of that name which the test puts into the working directory.
    QTest::newRow("-DumpIdl FILE") << QStringList{"--", address, "-DumpIdl", "mynotes.txt"} << QByteArray();
    // No such platform exists, so if Qt took the option it would complain and name it. Its absence
    // from standard error shows that the word was left alone.
    QTest::newRow("Qt's -platform") << QStringList{"--", address, "-platform", "nosuchplatform"}
                                    << QByteArray("nosuchplatform");
    QTest::newRow("Qt's -style") << QStringList{"--", address, "-style", "nosuchstyle"}
                                 << QByteArray("invalid style override");
}

// After "--" the arguments are address, user and password, whatever they
// look like: the window logs in with them, nothing else runs, and no file of
// the user's is touched.
void TestStartup::nothingAfterDoubleDashIsASwitch()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, notSaid);
    const QString notes = m_dir.filePath(QStringLiteral("mynotes.txt"));
    const QByteArray kept("the user's own notes\n");
    {
        // The inner block closes the file before the program starts, so the text is on disk by
        // then and not still in a buffer.
        QFile file(notes);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(kept), qint64(kept.size()));
    }
    const Run run = runProgram(args);
    QVERIFY2(run.finished, "the program did not end when its event loop was ended");
    QVERIFY2(run.probed, run.err.constData());
    QCOMPARE(run.exitCode, 0);
    // The size of the logged-in window shows that the address behind "--" was used. The login
    // screen would be 600 x 482.
    QCOMPARE(run.windows, QStringList{QStringLiteral("Coravel 1280 800")});
    // The refusal of -regserver and -unregserver speaks of the missing COM registry, so this word
    // would give away that one of them had run.
    QVERIFY2(!run.err.contains("registry"), run.err.constData());
    if (!notSaid.isEmpty())
        QVERIFY2(!run.err.contains(notSaid), run.err.constData());
    QFile file(notes);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Compares the whole content, so a file that was emptied, replaced or added to fails as well.
    QCOMPARE(file.readAll(), kept);
}

void TestStartup::settingsFileThatIsNoRegularFile_data()
{
    QTest::addColumn<QString>("target"); // empty: a FIFO
    // Opening a FIFO to read normally waits until someone opens it to write, which nobody does
    // here. A program that simply opened its settings would hang until runProgram's time limit.
    QTest::newRow("a FIFO") << QString();
    // This opens at once but never comes to an end, so reading the whole file would go on without
    // limit. It also shows that a link is judged by what it leads to.
    QTest::newRow("a link to /dev/zero") << QStringLiteral("/dev/zero");
}

// The user's settings file is neither waited for nor read without end: the
// window opens, and one line names the file.
void TestStartup::settingsFileThatIsNoRegularFile()
{
    QFETCH(QString, target);
    // The "config" part is the XDG_CONFIG_HOME that programEnvironment hands to the program, so
    // this is the settings file of the started program and not the one written in initTestCase.
    const QString folder = m_dir.filePath(QStringLiteral("config/coravel"));
    const QString file = folder + QStringLiteral("/coravel.ini");
    QVERIFY(QDir().mkpath(folder));
    // Neither mkfifo nor link replaces an existing name, so whatever an earlier row or run left
    // there has to go first.
    QFile::remove(file);
    if (target.isEmpty())
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    else
        QVERIFY(QFile::link(target, file));
    const Run run = runProgram({});
    // Removed before the first check, because a failing check returns at once and later runs share
    // this folder. For the link this takes away only the link, not the device.
    QFile::remove(file);
    QVERIFY2(run.finished, "the program did not end when its event loop was ended");
    QVERIFY2(run.probed, run.err.constData());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.windows, QStringList{QStringLiteral("Coravel 600 482")});
    // Only lines with the program's name are gathered, since Qt may add notes of its own. The
    // comparison below then demands exactly one such line, so a warning given twice fails too.
    QStringList ours;
    for (const QByteArray& line : run.err.split('\n')) {
        if (line.startsWith("coravel: "))
            ours << QString::fromLocal8Bit(line);
    }
    QCOMPARE(ours, QStringList{QStringLiteral("coravel: cannot read the settings file %1: it is not a regular file")
                                   .arg(file)});
}

// Runs the tests under a QCoreApplication, so this process needs no display itself. The windows
// belong to the started program.
QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
