// Where the program's settings come from: the built-in defaults, the file
// beside the executable, then the user's own file, whose keys win.
#include "common/AppSettings.h"

#include "coravel_defaults.h"

#include <QtTest>

class TestAppSettings : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void userFileIsInTheConfigFolder();
    void userKeysWin_data();
    void userKeysWin();
    void qrSettingsAreLayered();

private:
    static void write(const QString& path, const QString& key, const QVariant& value);
    QTemporaryDir m_dir;
    QString m_folderFile;
    QString m_userFile;
};

void TestAppSettings::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The configuration folder of this test alone, never the developer's.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("config"))));
    m_folderFile = m_dir.filePath(QStringLiteral("app/coravel.ini"));
    m_userFile = m_dir.filePath(QStringLiteral("config/tst_appsettings/coravel.ini"));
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

QTEST_GUILESS_MAIN(TestAppSettings)
#include "tst_appsettings.moc"
