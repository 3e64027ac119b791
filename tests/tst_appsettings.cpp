// Where the program's settings come from: the built-in defaults, the file
// beside the executable, then the user's own file, whose keys win.
#include "common/AppSettings.h"
#include "common/LocalConfig.h"
#include "common/SettingsFileCheck.h"

#include "coravel_defaults.h"

#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What the process writes to stderr meanwhile.
class StderrCapture {
public:
    StderrCapture()
    {
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        m_file.open();
        dup2(m_file.handle(), STDERR_FILENO);
    }
    ~StderrCapture() { restore(); }
    QStringList lines()
    {
        restore();
        m_file.seek(0);
        return QString::fromLocal8Bit(m_file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        m_saved = -1;
    }
    QTemporaryFile m_file;
    int m_saved = -1;
};

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// A child process that reads the settings, so that a read that waits for
// ever or runs out of memory fails the test instead of taking it along.
// Killed and reaped with the test whatever happens.
class SettingsChild {
public:
    SettingsChild()
    {
        m_out.open();
        m_err.open();
    }
    ~SettingsChild()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    // Runs the settings' default address and cloud user, one a line.
    void start()
    {
        std::fflush(stderr);
        m_pid = ::fork();
        if (m_pid != 0)
            return;
        limitMemory();
        // Ends at once on a bad_alloc, without the test's crash report.
        std::signal(SIGABRT, SIG_DFL);
        ::dup2(m_err.handle(), STDERR_FILENO);
        const QByteArray values = AppSettings::defaultRecorderIp().toUtf8() + '\n'
            + AppSettings::cloudUser().toUtf8() + '\n';
        const bool written = ::write(m_out.handle(), values.constData(), size_t(values.size())) == values.size();
        std::fflush(stderr);
        ::_exit(written ? 0 : 1);
    }
    // True once the child has ended, at its own hand.
    bool ended()
    {
        if (m_pid > 0 && ::waitpid(m_pid, &m_status, WNOHANG) == m_pid)
            m_pid = 0;
        return m_pid == 0;
    }
    bool exitedWell() const { return WIFEXITED(m_status) && WEXITSTATUS(m_status) == 0; }
    QStringList values() { return lines(m_out); }
    QStringList err() { return lines(m_err); }

private:
    // A read without end stops at a bad_alloc here, not at the machine's
    // end. The sanitizers reserve more address space than any bound.
    static void limitMemory()
    {
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
        QFile statm(QStringLiteral("/proc/self/statm"));
        if (!statm.open(QIODevice::ReadOnly))
            return;
        const rlim_t pages = statm.readAll().split(' ').value(0).toULongLong();
        const rlim_t bound = pages * rlim_t(::sysconf(_SC_PAGESIZE)) + (rlim_t(512) << 20);
        const rlimit limit{bound, bound};
        ::setrlimit(RLIMIT_AS, &limit);
#endif
    }
    static QStringList lines(QTemporaryFile& file)
    {
        file.seek(0);
        return QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QTemporaryFile m_out;
    QTemporaryFile m_err;
    pid_t m_pid = -1;
    int m_status = 0;
};

// The setting of a key, as the program asks for it.
QString settingOf(const QString& key)
{
    if (key == QLatin1String("local/defaultFolder"))
        return AppSettings::defaultLocalFolder();
    if (key == QLatin1String("device/defaultAddress"))
        return AppSettings::defaultRecorderIp();
    if (key == QLatin1String("cloud/user"))
        return AppSettings::cloudUser();
    if (key == QLatin1String("cloud/password"))
        return AppSettings::cloudPassword();
    return AppSettings::defaultPassword();
}

QString recordFolder()
{
    SYSCNF_LOCAL_CONFIG_INFO info;
    initLocalConfig(&info);
    return QString::fromUtf8(info.manualRecordPath);
}

} // namespace

class TestAppSettings : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void userFileIsInTheConfigFolder();
    void userKeysWin_data();
    void userKeysWin();
    void qrSettingsAreLayered();
    void localFolder_data();
    void localFolder();
    void valuesReadAsWritten_data();
    void valuesReadAsWritten();
    void linesThatCannotBeUnderstood();
    void valuesThatCannotBeUnderstood_data();
    void valuesThatCannotBeUnderstood();
    void addressWrittenAsTheCommandLineTakesIt_data();
    void addressWrittenAsTheCommandLineTakesIt();
    void controlCharactersAreEscaped_data();
    void controlCharactersAreEscaped();
    void fileThatCannotBeRead();
    void onlyARegularFileIsRead_data();
    void onlyARegularFileIsRead();

private:
    static void write(const QString& path, const QString& key, const QVariant& value);
    QTemporaryDir m_dir;
    QString m_folderFile;
    QString m_userFile;
};

void TestAppSettings::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

// Files of their own for every test and row: what a file's findings are is
// said once per process.
void TestAppSettings::init()
{
    static int runs = 0;
    const QString root = m_dir.filePath(QStringLiteral("run-%1").arg(++runs));
    // The configuration folder of this test alone, never the developer's.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + QStringLiteral("/config")));
    m_folderFile = root + QStringLiteral("/app/coravel.ini");
    m_userFile = root + QStringLiteral("/config/tst_appsettings/coravel.ini");
    AppSettings::setFile(m_folderFile);
}

void TestAppSettings::cleanup()
{
    QFile::remove(m_folderFile);
    QFile::remove(m_userFile);
}

void TestAppSettings::cleanupTestCase()
{
    AppSettings::setFile(QString());
}

void TestAppSettings::write(const QString& path, const QString& key, const QVariant& value)
{
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(key, value);
    settings.sync();
    QCOMPARE(settings.status(), QSettings::NoError);
}

void TestAppSettings::userFileIsInTheConfigFolder()
{
    QCOMPARE(AppSettings::userFile(), m_userFile);
    QCOMPARE(AppSettings::file(), m_folderFile);
}

void TestAppSettings::userKeysWin_data()
{
    // A null text leaves the key out of that file.
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("address");
    const QString builtIn = QStringLiteral(CORAVEL_DEFAULT_RECORDER_IP);
    const QString folder = QStringLiteral("10.0.0.20");
    const QString user = QStringLiteral("10.0.0.30");
    QTest::newRow("neither: built-in") << QString() << QString() << builtIn;
    QTest::newRow("folder only") << folder << QString() << folder;
    QTest::newRow("user only") << QString() << user << user;
    QTest::newRow("both: the user's") << folder << user << user;
    // No address is none the login can take: the folder's stands.
    QTest::newRow("an empty user value is refused") << folder << QStringLiteral("") << folder;
}

void TestAppSettings::userKeysWin()
{
    QFETCH(QString, folder);
    QFETCH(QString, user);
    QFETCH(QString, address);
    const QString key = QStringLiteral("device/defaultAddress");
    // Both files exist with another key, so that only the key itself decides.
    write(m_folderFile, QStringLiteral("device/exampleEmail"), QStringLiteral("folder@example.com"));
    write(m_userFile, QStringLiteral("cloud/user"), QStringLiteral("viewer"));
    if (!folder.isNull())
        write(m_folderFile, key, folder);
    if (!user.isNull())
        write(m_userFile, key, user);

    QCOMPARE(AppSettings::defaultRecorderIp(), address);
    QCOMPARE(AppSettings::exampleEmail(), QStringLiteral("folder@example.com"));
    QCOMPARE(AppSettings::cloudUser(), QStringLiteral("viewer"));
}

void TestAppSettings::qrSettingsAreLayered()
{
    write(m_folderFile, QStringLiteral("qr/step"), 0.5);
    write(m_folderFile, QStringLiteral("qr/path"), QStringLiteral("/folder"));
    QCOMPARE(AppSettings::appQr().step, 0.5);

    write(m_userFile, QStringLiteral("qr/step"), 0.9);
    const AppQrSettings qr = AppSettings::appQr();
    QCOMPARE(qr.step, 0.9);
    QCOMPARE(qr.path, QStringLiteral("/folder"));
}

void TestAppSettings::localFolder_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("said");
    const QString home = QDir::homePath();
    const QString builtIn = home + QStringLiteral("/Coravel/");
    const QByteArray chinese("/home/user/\xe5\xbd\x95\xe5\x83\x8f/");
    QTest::newRow("UTF-8") << chinese << QString::fromUtf8(chinese) << QString();
    QTest::newRow("accents") << QByteArray("/srv/Vid\xc3\xa9os") << QString::fromUtf8("/srv/Vid\xc3\xa9os/")
                             << QString();
    QTest::newRow("below home") << QByteArray("~/Videos/") << home + QStringLiteral("/Videos/") << QString();
    QTest::newRow("home itself") << QByteArray("~") << home + QStringLiteral("/") << QString();
    QTest::newRow("relative") << QByteArray("Videos/cam") << home + QStringLiteral("/Videos/cam/") << QString();
    QTest::newRow("a comma") << QByteArray("/data/a,b/") << QStringLiteral("/data/a,b/") << QString();
    QTest::newRow("semicolon and hash, as the README writes them")
        << QByteArray("/data/cam,north;2024#1/") << QStringLiteral("/data/cam,north;2024#1/") << QString();
    QTest::newRow("299 bytes with its slash") << "/" + QByteArray(297, 'a') << "/" + QString(297, 'a') + "/"
                                              << QString();
    QTest::newRow("400 bytes: refused") << "/" + QByteArray(399, 'b') << builtIn
                                        << QStringLiteral("local/defaultFolder is longer than 299 bytes");
    // Three bytes a character: 100 of them do not fit either.
    QTest::newRow("300 bytes of UTF-8: refused") << "/" + QByteArray("\xe5\xbd\x95").repeated(100) << builtIn
                                                 << QStringLiteral("299 bytes");
}

void TestAppSettings::localFolder()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, folder);
    QFETCH(QString, said);
    writeBytes(m_folderFile, "[local]\ndefaultFolder=" + line + "\n");
    StderrCapture err;
    QCOMPARE(AppSettings::defaultLocalFolder(), folder);
    // The settings record and with it the Local Config page hold it as read.
    QCOMPARE(recordFolder(), folder);
    const QStringList lines = err.lines();
    if (said.isEmpty()) {
        QVERIFY2(lines.isEmpty(), qPrintable(lines.join('|')));
    } else {
        // Said once, however often the folder is asked for.
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].contains(said) && lines[0].contains(QStringLiteral("local/defaultFolder"))
                     && lines[0].contains(m_folderFile),
                 qPrintable(lines[0]));
    }
}

void TestAppSettings::valuesReadAsWritten_data()
{
    // The user's file; a null value: the built-in default stands.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("value");
    // Read so before: checked against QSettings' own reading too.
    QTest::addColumn<bool>("asBefore");
    const QString builtIn = QStringLiteral(CORAVEL_DEFAULT_PASSWORD);
    auto row = [](const char* name, const QByteArray& line, const QString& value, bool asBefore) {
        QTest::newRow(name) << "[device]\n" + line + "\n" << value << asBefore;
    };
    row("a comma", "defaultPassword=ab,cd", "ab,cd", false);
    row("semicolon and hash", "defaultPassword=ab;cd#ef", "ab;cd#ef", false);
    row("a comma after a blank", "defaultPassword=ab ,cd", "ab ,cd", false);
    row("a semicolon at the start", "defaultPassword=;ab", ";ab", false);
    row("a quoted part, then a semicolon", "defaultPassword=\"ab\";cd", "ab;cd", false);
    row("a hash", "defaultPassword=ab#cd", "ab#cd", true);
    row("blanks at the ends trimmed", "defaultPassword = \t ab cd \t ", "ab cd", true);
    row("quoted: blanks kept", "defaultPassword=\" ab \"", " ab ", true);
    row("quoted: comma and semicolon", "defaultPassword=\"a,b;c\"", "a,b;c", true);
    row("quoted, blanks after it", "defaultPassword=\"ab\"  ", "ab", true);
    row("escapes", "defaultPassword=a\\\\b\\\"c\\x41\\t.", "a\\b\"cA\t.", true);
    // The whole code point, as many digits as follow.
    row("an escape beyond 16 bits", "defaultPassword=\\x1F600", QString::fromUtf8("\xf0\x9f\x98\x80"), false);
    row("an escape of five digits", "defaultPassword=\\x10041", QString::fromUcs4(U"\U00010041"), false);
    row("the last code point", "defaultPassword=\\x10FFFF", QString::fromUcs4(U"\U0010FFFF"), false);
    row("leading zeros", "defaultPassword=\\x0000041", "A", false);
    row("UTF-8", "defaultPassword=\xe5\xbd\x95\xc3\xa9", QString::fromUtf8("\xe5\xbd\x95\xc3\xa9"), true);
    row("an equals sign", "defaultPassword=a=b", "a=b", true);
    row("empty", "defaultPassword=", "", true);
    // Type wrappers are text like any other.
    row("a leading @@", "defaultPassword=@@ab", "@@ab", false);
    row("@ByteArray(...)", "defaultPassword=@ByteArray(ab)", "@ByteArray(ab)", false);
    row("@String(...)", "defaultPassword=@String(ab)", "@String(ab)", false);
    row("@Invalid()", "defaultPassword=@Invalid()", "@Invalid()", false);
    row("carried on with a backslash", "defaultPassword=ab\\\n  cd", "ab  cd", true);
    row("an escaped blank at the end", "defaultPassword=ab\\x20", "ab ", true);
    row("an escaped backslash at the end", "defaultPassword=ab\\\\", "ab\\", true);
    row("an escaped backslash, then the next key", "exampleEmail=ab\\\\\ndefaultPassword=cd", "cd", true);
    row("an octal escape", "defaultPassword=\\101b", "Ab", true);
    // Three octal digits at most, as in C.
    row("an octal escape, then a digit", "defaultPassword=\\1011", "A1", false);
    row("a short octal escape", "defaultPassword=\\11x", "\tx", true);
    row("carried on over an empty line", "defaultPassword=ab\\\n\ndefaultAddress=10.0.0.9", "ab", false);
    // What the login holds: 63 bytes of UTF-8.
    row("a password of 63 bytes", "defaultPassword=" + QByteArray("\xc3\xa9").repeated(31) + "x",
        QString(31, QChar(0xe9)) + "x", true);
    row("a password of 63 bytes in escapes", "defaultPassword=" + QByteArray("\\x10041").repeated(15) + "xyz",
        QString::fromUcs4(U"\U00010041").repeated(15) + "xyz", false);
    row("a hash comment without an equals sign", "# the recorder at the gate\ndefaultPassword=ab", "ab", true);
    row("a comment line", "; defaultPassword=ab", builtIn, true);
    row("a hash comment line", "#defaultPassword=ab", builtIn, true);
    row("an indented comment line", "   ;defaultPassword=ab", builtIn, true);
    row("the last of two", "defaultPassword=ab\ndefaultPassword=cd", "cd", true);
    row("an escaped key", "default%50assword=ab", "ab", true);
    row("another section's key", "[cloud]\ndefaultPassword=ab", builtIn, true);
    row("in the section again", "[cloud]\n[device]\ndefaultPassword=ab", "ab", true);
    QTest::newRow("in [General], with its section")
        << QByteArray("device/defaultPassword=ab,cd\n") << QStringLiteral("ab,cd") << false;
    QTest::newRow("[%General] is a section of its own")
        << QByteArray("[%General]\ndevice/defaultPassword=ab\n") << builtIn << true;
    QTest::newRow("CR LF and a byte order mark")
        << QByteArray("\xef\xbb\xbf[device]\r\ndefaultPassword=ab;cd\r\n") << QStringLiteral("ab;cd") << false;
}

// The whole text after "=" is the value, however it is written; what read
// well before reads the same.
void TestAppSettings::valuesReadAsWritten()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, value);
    QFETCH(bool, asBefore);
    writeBytes(m_userFile, text);
    StderrCapture err;
    QCOMPARE(AppSettings::defaultPassword(), value);
    const QStringList lines = err.lines();
    QVERIFY2(lines.isEmpty(), qPrintable(lines.join('|')));
    if (asBefore) {
        QSettings before(m_userFile, QSettings::IniFormat);
        before.setIniCodec("UTF-8");
        QCOMPARE(before.value(QStringLiteral("device/defaultPassword"), QStringLiteral(CORAVEL_DEFAULT_PASSWORD))
                     .toString(),
                 value);
    }
}

void TestAppSettings::linesThatCannotBeUnderstood()
{
    // A user's file with a binary line among good ones, over a file beside
    // the executable that sets the same key.
    write(m_folderFile, QStringLiteral("device/defaultAddress"), QStringLiteral("10.0.0.20"));
    const QByteArray user = "[device]\n"
                            "; a comment\n"
                            "defaultAddress=10.0.\x01\xff\xfe\n"
                            "exampleEmail=user@example.com\n"
                            "\x7f\x45\x4c\x46\x02\x01\n"
                            "\n"
                            "[cloud]\n"
                            "user=viewer\n"
                            "host=cloud.\xc3\n";
    writeBytes(m_userFile, user);
    StderrCapture err;
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(AppSettings::defaultRecorderIp(), QStringLiteral("10.0.0.20"));
        QCOMPARE(AppSettings::exampleEmail(), QStringLiteral("user@example.com"));
        QCOMPARE(AppSettings::cloudUser(), QStringLiteral("viewer"));
        QCOMPARE(AppSettings::cloudHost(), QStringLiteral(CORAVEL_CLOUD_HOST));
    }
    const QStringList lines = err.lines();
    QCOMPARE(lines.size(), 3);
    // What follows the file's name, which may hold any word.
    const QString said = QStringLiteral("coravel: %1: %2 cannot be understood and is ignored");
    QCOMPARE(lines[0], said.arg(m_userFile, QStringLiteral("line 3: key device/defaultAddress")));
    QCOMPARE(lines[1], said.arg(m_userFile, QStringLiteral("line 5")));
    QCOMPARE(lines[2], said.arg(m_userFile, QStringLiteral("line 9: key cloud/host")));
    // Read, never written.
    QFile file(m_userFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), user);
}

void TestAppSettings::valuesThatCannotBeUnderstood_data()
{
    // A line of the user's file, under the section its key names.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("line");
    const QString password = QStringLiteral("device/defaultPassword");
    const QString folder = QStringLiteral("local/defaultFolder");
    const QString address = QStringLiteral("device/defaultAddress");
    auto row = [](const char* name, const QString& key, const QByteArray& line) {
        QTest::newRow(name) << key << line;
    };
    // Each would drop or change a character without a word.
    row("an unknown escape in a folder", folder, "defaultFolder=/data/my\\ videos/");
    row("an unknown escape", password, "defaultPassword=ab\\cd");
    row("a digit that is not octal", password, "defaultPassword=ab\\8");
    row("\\x without a digit", password, "defaultPassword=ab\\xyz");
    row("a backslash at the end of the file", password, "defaultPassword=ab\\");
    row("a backslash before the last line break", password, "defaultPassword=ab\\\n");
    row("a backslash before the last CR LF", password, "defaultPassword=ab\\\r\n");
    row("beyond U+10FFFF", password, "defaultPassword=\\x110000");
    row("far beyond U+10FFFF", password, "defaultPassword=\\x100000000041");
    row("a lone high surrogate", password, "defaultPassword=ab\\xD800");
    row("a lone low surrogate", password, "defaultPassword=\\xdfff");
    row("a pair of surrogate escapes", password, "defaultPassword=\\xD83D\\xDE00");
    // Where an open quote was meant to end is a guess.
    row("an unclosed quote", password, "defaultPassword=\"abc");
    row("three quotes", password, "defaultPassword=\"\"\"");
    row("a third quote", password, "defaultPassword=\"a\"b\"c");
    row("an unclosed quote in a folder", folder, "defaultFolder=\"/data/cam");
    // Each would end the value early or reach a terminal.
    row("\\x00", password, "defaultPassword=Pass1234\\x00junk");
    row("\\0", password, "defaultPassword=Pass1234\\0junk");
    row("\\n", password, "defaultPassword=ab\\ncd");
    row("an escape sequence", password, "defaultPassword=ab\\x1b[31m");
    row("\\x7f", password, "defaultPassword=ab\\x7f");
    row("a C1 character", password, "defaultPassword=ab\\x9b");
    row("a C1 character in octal", password, "defaultPassword=ab\\233");
    // A folder nobody would choose.
    row("an empty folder", folder, "defaultFolder=");
    row("an empty quoted folder", folder, "defaultFolder=\"\"");
    row("a folder of blanks", folder, "defaultFolder=\"   \"");
    row("a folder of escaped blanks", folder, "defaultFolder=\\x20\\t");
    // An address the command line refuses would log in elsewhere, or to
    // nothing.
    row("an address with a port", address, "defaultAddress=192.168.1.88:9999");
    row("a written address with a port", address, "defaultAddress=http://192.168.1.88:9999/");
    row("an address and a word", address, "defaultAddress=192.168.1.88 junk");
    row("an address with an escaped tab", address, "defaultAddress=192.168.1.88\\t");
    row("IPv6 with a port", address, "defaultAddress=[::1]:555");
    row("bare IPv6", address, "defaultAddress=fe80::1");
    row("a path", address, "defaultAddress=http://192.168.1.88/path/x");
    row("a backslash", address, "defaultAddress=192.168.1.88\\\\x");
    row("another scheme", address, "defaultAddress=https://192.168.1.88/");
    row("an empty address", address, "defaultAddress=");
    row("an empty quoted address", address, "defaultAddress=\"\"");
    row("the scheme alone", address, "defaultAddress=http://");
    row("an address of 64 bytes", address, "defaultAddress=" + QByteArray(60, 'h') + ".lan");
    // U+023A takes two bytes, its small letter three: 44 bytes as written.
    row("an address of 66 bytes in lower case", address, "defaultAddress=" + QByteArray("\xc8\xba").repeated(22));
    // Cut to the login's 63 bytes, perhaps inside a character, it would
    // fail as a wrong one.
    row("a password of 64 bytes", password, "defaultPassword=" + QByteArray(64, 'p'));
    row("a password of 64 bytes of UTF-8", password, "defaultPassword=" + QByteArray("\xc3\xa9").repeated(32));
    row("a password of 64 bytes in escapes", password, "defaultPassword=" + QByteArray("\\x10041").repeated(16));
    row("a cloud user of 64 bytes", QStringLiteral("cloud/user"), "user=" + QByteArray(64, 'u'));
    row("a cloud password of 64 bytes", QStringLiteral("cloud/password"), "password=" + QByteArray(64, 'p'));
}

// The key of such a line is ignored in that file alone: the file beside the
// executable gives it, and the user's other keys still apply. One line
// names the file and the key, however often the key is read.
void TestAppSettings::valuesThatCannotBeUnderstood()
{
    QFETCH(QString, key);
    QFETCH(QByteArray, line);
    const QString beside = key == QLatin1String("local/defaultFolder")  ? QStringLiteral("/srv/beside/")
                           : key == QLatin1String("device/defaultAddress") ? QStringLiteral("10.0.0.20")
                                                                           : QStringLiteral("654321");
    write(m_folderFile, key, beside);
    const QByteArray section = key.section(QLatin1Char('/'), 0, 0).toLatin1();
    // No line break after the last line unless the row has one: a backslash
    // there ends the file.
    writeBytes(m_userFile, "[info]\nmoreAddress=www.user.example\n[" + section + "]\n" + line);
    StderrCapture err;
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(settingOf(key), beside);
        QCOMPARE(AppSettings::moreInfoAddress(), QStringLiteral("www.user.example"));
    }
    QCOMPARE(err.lines(), QStringList(QStringLiteral("coravel: %1: line 4: key %2 cannot be understood and is ignored")
                                          .arg(m_userFile, key)));
}

void TestAppSettings::addressWrittenAsTheCommandLineTakesIt_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("host");
    const QString host63 = QString(59, 'h') + QStringLiteral(".lan");
    QTest::newRow("bare") << QByteArray("192.168.7.9") << QStringLiteral("192.168.7.9");
    QTest::newRow("as the README writes it") << QByteArray("http://192.168.7.9/") << QStringLiteral("192.168.7.9");
    QTest::newRow("scheme in capitals, no closing slash")
        << QByteArray("HTTP://nvr.local") << QStringLiteral("nvr.local");
    QTest::newRow("quoted, blanks around it") << QByteArray("  \"http://nvr.local/\"  ") << QStringLiteral("nvr.local");
    QTest::newRow("63 bytes") << ("http://" + host63.toLatin1() + "/") << host63;
}

// The settings' address is the command line's: the same forms, the same
// host for the login.
void TestAppSettings::addressWrittenAsTheCommandLineTakesIt()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, host);
    writeBytes(m_userFile, "[device]\ndefaultAddress=" + line + "\n");
    StderrCapture err;
    QCOMPARE(AppSettings::defaultRecorderIp(), host);
    QCOMPARE(AppSettings::defaultRecorderAddress(), "http://" + host + "/");
    const QStringList lines = err.lines();
    QVERIFY2(lines.isEmpty(), qPrintable(lines.join('|')));
}

void TestAppSettings::controlCharactersAreEscaped_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("said");
    QTest::newRow("in the file's name")
        << QStringLiteral("a\x1b[2Jb\ncoravel.ini") << QByteArray("[device]\ndefaultAddress=\xff\n")
        << QStringLiteral("a\\x1b[2Jb\\ncoravel.ini: line 2: key device/defaultAddress");
    QTest::newRow("in an escaped key") << QStringLiteral("coravel.ini")
                                       << QByteArray("[device]\nkey%1b]0;x%07%00y=\xff\n")
                                       << QStringLiteral("line 2: key device/key\\x1b]0;x\\x07\\x00y");
    QTest::newRow("below a section that cannot be read")
        << QStringLiteral("coravel.ini") << QByteArray("[dev\x1bice]\nkey=\xff\n") << QStringLiteral("line 2");
}

// What a line names comes from outside: it reaches the terminal escaped, and
// whole.
void TestAppSettings::controlCharactersAreEscaped()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, text);
    QFETCH(QString, said);
    const QString path = QFileInfo(m_folderFile).path() + QLatin1Char('/') + fileName;
    writeBytes(path, text);
    AppSettings::setFile(path);
    StderrCapture err;
    AppSettings::defaultRecorderIp();
    const QStringList lines = err.lines();
    QFile::remove(path);
    QVERIFY2(!lines.isEmpty(), "nothing said");
    const QString last = lines.last();
    QVERIFY2(last.endsWith(said + QStringLiteral(" cannot be understood and is ignored")), qPrintable(last));
    for (const QString& line : lines) {
        for (const QChar c : line)
            QVERIFY2(c.category() != QChar::Other_Control, qPrintable(line));
    }
}

void TestAppSettings::fileThatCannotBeRead()
{
    // A folder where the user's file would be.
    write(m_folderFile, QStringLiteral("device/defaultAddress"), QStringLiteral("10.0.0.20"));
    QVERIFY(QDir().mkpath(m_userFile));
    StderrCapture err;
    QCOMPARE(AppSettings::defaultRecorderIp(), QStringLiteral("10.0.0.20"));
    QCOMPARE(AppSettings::cloudUser(), QStringLiteral("admin"));
    const QStringList lines = err.lines();
    QVERIFY(QDir().rmdir(m_userFile));
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].contains(m_userFile), qPrintable(lines[0]));
}

void TestAppSettings::onlyARegularFileIsRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason"); // empty: the file is read
    QTest::newRow("a FIFO") << QStringLiteral("fifo") << QStringLiteral("it is not a regular file");
    QTest::newRow("a link to /dev/zero") << QStringLiteral("/dev/zero") << QStringLiteral("it is not a regular file");
    QTest::newRow("a link to /dev/null") << QStringLiteral("/dev/null") << QStringLiteral("it is not a regular file");
    QTest::newRow("larger than 1 MiB") << QStringLiteral("large") << QStringLiteral("it is larger than 1 MiB");
    QTest::newRow("1 MiB: read") << QStringLiteral("1 MiB") << QString();
}

// Whatever stands at the user's file, the start goes on: one line names it,
// and the other file's keys and the defaults stand.
void TestAppSettings::onlyARegularFileIsRead()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    write(m_folderFile, QStringLiteral("device/defaultAddress"), QStringLiteral("10.0.0.20"));
    QDir().mkpath(QFileInfo(m_userFile).path());
    const QByteArray name = QFile::encodeName(m_userFile);
    if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    } else if (kind.startsWith(QLatin1Char('/'))) {
        QVERIFY(QFile::link(kind, m_userFile));
    } else {
        // Comment lines up to the size, the key last.
        const QByteArray key = "[cloud]\nuser=viewer\n";
        const qint64 size = SettingsFileCheck::kMaxBytes + (kind == QLatin1String("large") ? 1 : 0);
        QByteArray text;
        while (text.size() + key.size() < size)
            text += QByteArray(qMin<qint64>(99, size - key.size() - text.size() - 1), ';') + '\n';
        writeBytes(m_userFile, text + key);
        QCOMPARE(QFileInfo(m_userFile).size(), size);
    }
    SettingsChild child;
    child.start();
    QTRY_VERIFY_WITH_TIMEOUT(child.ended(), 20000);
    QVERIFY2(child.exitedWell(), qPrintable(child.err().join('|')));
    const QString cloudUser = reason.isEmpty() ? QStringLiteral("viewer") : QStringLiteral("admin");
    QCOMPARE(child.values(), QStringList({QStringLiteral("10.0.0.20"), cloudUser}));
    const QStringList lines = child.err();
    if (reason.isEmpty()) {
        QVERIFY2(lines.isEmpty(), qPrintable(lines.join('|')));
    } else {
        QCOMPARE(lines, QStringList(QStringLiteral("coravel: cannot read the settings file %1: %2").arg(m_userFile, reason)));
    }
}

QTEST_GUILESS_MAIN(TestAppSettings)
#include "tst_appsettings.moc"
