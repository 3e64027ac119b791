// The install as a user makes it: cmake --install into a temporary DESTDIR,
// then the installed program started from there as its command.
#include "tests/support/InstallLayout.h"

#include "coravel_defaults.h"

#include <QImage>
#include <QtTest>

#include <climits>
#include <unistd.h>

using InstallLayout::run;

// All tests share the one install that initTestCase() makes. They only read it, apart from the two
// settings files, which cleanup() removes after each test and each data row.
class TestInstall : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void holdsExactlyTheProgramsFiles();
    void commandIsARelativeLink();
    void desktopEntry();
    void iconsAtTheirSizes_data();
    void iconsAtTheirSizes();
    void binariesLoadTheirLibrariesFromBesideThem_data();
    void binariesLoadTheirLibrariesFromBesideThem();
    void installedProgramLogsIn_data();
    void installedProgramLogsIn();
    void installedProgramDumpsIdl();

private:
    // Beside the installed executable. The path is right only once initTestCase() has set
    // m_prefix.
    QString folderIni() const { return m_prefix + QStringLiteral("/lib/coravel/coravel.ini"); }
    // Lies under the folder that programEnvironment() passes as XDG_CONFIG_HOME, so the two paths
    // must change together.
    QString userIni() const { return m_dir.filePath(QStringLiteral("config/coravel/coravel.ini")); }
    QProcessEnvironment programEnvironment() const;
    static QByteArray logUntilLoginEnds(QProcess& program);

    // Holds the install, the settings and the dumped file, and deletes them all when the test
    // object goes.
    QTemporaryDir m_dir;
    QString m_prefix;
};

void TestInstall::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // DESTDIR is put in front of the prefix, so /usr/local lands in root/usr/local under the
    // temporary folder and the real one stays untouched.
    env.insert(QStringLiteral("DESTDIR"), m_dir.filePath(QStringLiteral("root")));
    const InstallLayout::Run install =
        run(QStringLiteral(CORAVEL_CMAKE),
            {QStringLiteral("--install"), QStringLiteral(CORAVEL_BUILD_DIR), QStringLiteral("--prefix"),
             QStringLiteral("/usr/local")},
            env);
    QVERIFY2(install.finished && install.exitCode == 0, install.output.constData());
    // Canonical, as the program sees its own folder.
    m_prefix = QFileInfo(m_dir.filePath(QStringLiteral("root/usr/local"))).canonicalFilePath();
    // canonicalFilePath() returns an empty string for a path that does not exist, so this also
    // fails when the install wrote nothing there.
    QVERIFY(!m_prefix.isEmpty());
}

void TestInstall::cleanup()
{
    // remove() merely returns false when there is no such file, which is the usual case. A file
    // left behind would feed its password to the next login row and break "built-in settings",
    // which needs both to be absent.
    QFile::remove(folderIni());
    QFile::remove(userIni());
}

QProcessEnvironment TestInstall::programEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Turns on the debug messages of the korvana category, since the login test judges the program
    // by its log.
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("korvana.debug=true"));
    // The test's own configuration folder, never the developer's.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
    // A value set in the shell that runs the tests must not reach the program.
    env.remove(QStringLiteral("VEXANET_SIM_PROFILE"));
    return env;
}

void TestInstall::holdsExactlyTheProgramsFiles()
{
    const QString diff = InstallLayout::difference(
        InstallLayout::filesUnder(m_prefix),
        InstallLayout::expectedFiles(QStringLiteral(CORAVEL_APP_DIR), QStringLiteral(CORAVEL_SHARE_DIR)));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

void TestInstall::commandIsARelativeLink()
{
    const QByteArray link = QFile::encodeName(m_prefix + QStringLiteral("/bin/coravel"));
    char target[PATH_MAX];
    const ssize_t n = readlink(link.constData(), target, sizeof(target));
    // readlink() returns -1 for a missing file or one that is no link. It writes no terminating
    // zero either, so the next line builds the text from n bytes.
    QVERIFY2(n > 0, link.constData());
    // Counted from bin/, so the link holds under the temporary root as well as under /usr/local.
    // An absolute target would point out of the staged tree.
    QCOMPARE(QByteArray(target, int(n)), QByteArray("../lib/coravel/coravel"));
}

void TestInstall::desktopEntry()
{
    QFile file(m_prefix + QStringLiteral("/share/applications/coravel.desktop"));
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.value(0), QStringLiteral("[Desktop Entry]"));
    QMap<QString, QString> keys;
    // Every line after the heading must be a key with a value. A comment or a second group heading
    // without an equals sign fails here.
    for (const QString& line : lines.mid(1)) {
        // Only the first equals sign splits the line, so a value may contain more of them. The
        // check below refuses -1 for none and 0 for an empty key.
        const int eq = line.indexOf(QLatin1Char('='));
        QVERIFY2(eq > 0, qPrintable(line));
        // insert() would silently replace the earlier value, so a repeated key has to be caught
        // before it.
        QVERIFY2(!keys.contains(line.left(eq)), qPrintable(line));
        keys.insert(line.left(eq), line.mid(eq + 1));
    }
    QCOMPARE(keys.value(QStringLiteral("Type")), QStringLiteral("Application"));
    QCOMPARE(keys.value(QStringLiteral("Name")), QStringLiteral("Coravel"));
    QCOMPARE(keys.value(QStringLiteral("Exec")), QStringLiteral("coravel"));
    QCOMPARE(keys.value(QStringLiteral("Icon")), QStringLiteral("coravel"));
    QCOMPARE(keys.value(QStringLiteral("Categories")), QStringLiteral("AudioVideo;Video;"));
    QVERIFY(!keys.value(QStringLiteral("Comment")).isEmpty());
    // Chinese, not the English name again.
    const QString zh = keys.value(QStringLiteral("Name[zh_CN]"));
    // One character from the CJK ideograph block is enough. A missing key gives an empty string,
    // for which any_of() is false, so that fails too.
    QVERIFY2(std::any_of(zh.begin(), zh.end(), [](QChar c) { return c.unicode() >= 0x4e00 && c.unicode() <= 0x9fff; }),
             qPrintable(zh));
}

void TestInstall::iconsAtTheirSizes_data()
{
    QTest::addColumn<int>("size");
    for (int size : {32, 48, 64, 128, 256})
        QTest::newRow(qPrintable(QString::number(size))) << size;
}

void TestInstall::iconsAtTheirSizes()
{
    QFETCH(int, size);
    // arg() fills both places of %1: 48 gives 48x48.
    const QImage icon(m_prefix + QStringLiteral("/share/icons/hicolor/%1x%1/apps/coravel.png").arg(size));
    // A missing file gives a null image of size 0 x 0 and stops here, before any pixel is read.
    QCOMPARE(icon.size(), QSize(size, size));
    // A shape on a clear ground, not a filled square.
    QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(icon.pixel(size / 2, size / 2)), 255);
}

void TestInstall::binariesLoadTheirLibrariesFromBesideThem_data()
{
    QTest::addColumn<QString>("binary");
    QTest::addColumn<QStringList>("ownLibraries");
    // Only the program row expects these two by path. The libraries have an empty list and go
    // through the general checks alone.
    const QStringList layers{QStringLiteral("libvexanet.so"), QStringLiteral("libstrevo.so")};
    QTest::newRow("coravel") << QStringLiteral("coravel") << layers;
    QTest::newRow("libvexanet.so") << QStringLiteral("libvexanet.so") << QStringList{};
    QTest::newRow("libstrevo.so") << QStringLiteral("libstrevo.so") << QStringList{};
}

void TestInstall::binariesLoadTheirLibrariesFromBesideThem()
{
    QFETCH(QString, binary);
    QFETCH(QStringList, ownLibraries);
    const QString folder = m_prefix + QStringLiteral("/lib/coravel");
    const QString path = folder + QLatin1Char('/') + binary;
    const QByteArray buildDir(CORAVEL_BUILD_DIR);

    QByteArray error;
    // Exactly one entry is allowed. The loader replaces $ORIGIN with the folder of the binary
    // itself, so the folder can be moved as a whole.
    QCOMPARE(InstallLayout::searchPaths(path, &error), QStringList{QStringLiteral("RUNPATH $ORIGIN")});
    QVERIFY2(error.isEmpty(), error.constData());

    const InstallLayout::Run linked = run(QStringLiteral("ldd"), {path});
    QVERIFY2(linked.finished && linked.exitCode == 0, linked.output.constData());
    QVERIFY2(!linked.output.contains("not found"), linked.output.constData());
    // A path into the build tree would work on this machine and break wherever that tree is
    // absent.
    QVERIFY2(!linked.output.contains(buildDir), linked.output.constData());
    for (const QString& library : ownLibraries) {
        // The line as ldd prints it, for example "libstrevo.so => " followed by the full path in
        // the installed folder. A copy found elsewhere does not match.
        const QString resolved = library + QStringLiteral(" => ") + folder + QLatin1Char('/') + library;
        QVERIFY2(linked.output.contains(resolved.toUtf8()), linked.output.constData());
    }
}

QByteArray TestInstall::logUntilLoginEnds(QProcess& program)
{
    // "connecting" is only a step on the way, so the lookahead skips it. Any other text after
    // "login Device is " counts as the outcome.
    static const QRegularExpression ended(QStringLiteral("login Device is (?!connecting)"));
    QByteArray log;
    // One limit of 60 seconds for the whole wait, however many pieces the log arrives in.
    QDeadlineTimer deadline(60000);
    while (!ended.match(QString::fromUtf8(log)).hasMatch() && !deadline.hasExpired()) {
        // A false return means either a timeout or an ended program, and only the second leaves
        // the loop here. The lower bound of 1 ms keeps the wait from being called with zero.
        if (!program.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())))
            && program.state() == QProcess::NotRunning)
            break;
        log += program.readAll();
    }
    // Killed whatever the outcome. Waiting for the end lets the last output arrive, and the final
    // readAll() adds it to the log.
    program.kill();
    program.waitForFinished(5000);
    return log + program.readAll();
}

void TestInstall::installedProgramLogsIn_data()
{
    // A null text leaves that file out.
    QTest::addColumn<QString>("folderPassword");
    QTest::addColumn<QString>("userPassword");
    QTest::addColumn<QString>("outcome");
    const QString right = QStringLiteral(CORAVEL_DEFAULT_PASSWORD);
    const QString wrong = right + QStringLiteral("9");
    const QString success = QStringLiteral("Login successfully");
    QTest::newRow("built-in settings") << QString() << QString() << success;
    // A wrong password here must make the login fail. That is the proof that the file was read,
    // since the built-in password would succeed.
    QTest::newRow("the file beside the executable is read")
        << wrong << QString() << QStringLiteral("Username or password is error");
    // The file beside the executable is wrong and the user's is right, so success is possible only
    // if the user's file takes precedence.
    QTest::newRow("the user's file wins") << wrong << right << success;
}

void TestInstall::installedProgramLogsIn()
{
    QFETCH(QString, folderPassword);
    QFETCH(QString, userPassword);
    QFETCH(QString, outcome);
    // The default password is the one a login with an address uses.
    for (const auto& [file, password] : {std::pair(folderIni(), folderPassword), std::pair(userIni(), userPassword)}) {
        // isNull() and not isEmpty(): only a default QString() means that no file is written.
        if (password.isNull())
            continue;
        QSettings settings(file, QSettings::IniFormat);
        settings.setValue(QStringLiteral("device/defaultPassword"), password);
        // Written out now, because another process reads the file. status() then tells of a failed
        // write.
        settings.sync();
        QCOMPARE(settings.status(), QSettings::NoError);
    }

    QProcess program;
    // logUntilLoginEnds() reads a single channel, so error output must be merged into it.
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.setProcessEnvironment(programEnvironment());
    // Neither the install folder nor the build tree, so a file looked up relative to the working
    // directory would not be found by luck.
    program.setWorkingDirectory(m_dir.path());
    program.start(m_prefix + QStringLiteral("/bin/coravel"), {QStringLiteral(CORAVEL_DEFAULT_RECORDER_IP)});
    QVERIFY2(program.waitForStarted(10000), qPrintable(program.errorString()));
    const QByteArray log = logUntilLoginEnds(program);

    // Started through the link, it runs from the installed folder.
    const QByteArray folder = "Path=" + QFile::encodeName(m_prefix) + "/lib/coravel\n";
    QVERIFY2(log.contains(folder), log.right(4000).constData());
    QVERIFY2(log.contains("[LoginWidget]login Device is " + outcome.toUtf8()), log.right(4000).constData());
}

void TestInstall::installedProgramDumpsIdl()
{
    // Outside m_prefix, so the dumped file never shows up among the installed ones.
    const QString out = m_dir.filePath(QStringLiteral("coravel.idl"));
    const InstallLayout::Run dump =
        run(m_prefix + QStringLiteral("/bin/coravel"), {QStringLiteral("-dumpidl"), out}, programEnvironment(), 60000);
    QVERIFY2(dump.finished && dump.exitCode == 0, dump.output.constData());
    QFile idl(out);
    QVERIFY(idl.open(QIODevice::ReadOnly));
    const QByteArray text = idl.readAll();
    QVERIFY2(text.contains("library CoravelLib") && text.contains("dispinterface ICoravel")
                 && text.contains("coclass Coravel"),
             text.constData());
}

// The tests need no window system of their own: QImage and QProcess work with a core application.
QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
