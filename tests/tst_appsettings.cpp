// Where the program's settings come from: the built-in defaults, the file
// beside the executable, then the user's own file, whose keys win.
#include "common/AppSettings.h"
#include "common/LocalConfig.h"

#include "coravel_defaults.h"

#include <QtTest>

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
    void linesThatCannotBeUnderstood();
    void fileThatCannotBeRead();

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
    QTest::newRow("an empty user value wins too") << folder << QStringLiteral("") << QString();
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
    for (const QString& line : lines)
        QVERIFY2(line.contains(m_userFile), qPrintable(line));
    QVERIFY2(lines[0].contains(QStringLiteral("line 3: key device/defaultAddress")), qPrintable(lines[0]));
    QVERIFY2(lines[1].contains(QStringLiteral("line 5")) && !lines[1].contains(QStringLiteral("key")),
             qPrintable(lines[1]));
    QVERIFY2(lines[2].contains(QStringLiteral("line 9: key cloud/host")), qPrintable(lines[2]));
    // Read, never written.
    QFile file(m_userFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), user);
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

QTEST_GUILESS_MAIN(TestAppSettings)
#include "tst_appsettings.moc"
