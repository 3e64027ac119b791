// The Debian package that cpack makes of the install: the same files under
// /usr, and Depends computed from the libraries the binaries link.
#include "tests/support/InstallLayout.h"

#include <QtTest>

using InstallLayout::run;

class TestPackage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void holdsTheInstallUnderUsr();
    void control();
    void dependsOnTheLinkedLibraries_data();
    void dependsOnTheLinkedLibraries();

private:
    QString field(const char* name) const;

    QTemporaryDir m_dir;
    QString m_package;
};

void TestPackage::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The package and cpack's staging go to the test's folder, not the build's.
    const InstallLayout::Run cpack =
        run(QStringLiteral(CORAVEL_CPACK),
            {QStringLiteral("--config"), QStringLiteral(CORAVEL_BUILD_DIR "/CPackConfig.cmake"),
             QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), m_dir.path()});
    QVERIFY2(cpack.finished && cpack.exitCode == 0, cpack.output.constData());
    const QStringList debs = QDir(m_dir.path()).entryList({QStringLiteral("coravel_*.deb")}, QDir::Files);
    QCOMPARE(debs.size(), 1);
    m_package = m_dir.filePath(debs.first());
}

QString TestPackage::field(const char* name) const
{
    const InstallLayout::Run f = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_package, QLatin1String(name)});
    return f.finished && f.exitCode == 0 ? QString::fromUtf8(f.output).trimmed() : QString();
}

void TestPackage::holdsTheInstallUnderUsr()
{
    const InstallLayout::Run listing = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), m_package});
    QVERIFY2(listing.finished && listing.exitCode == 0, listing.output.constData());
    // "-rw-r--r-- root/root 5326 2025-01-01 12:00 ./usr/lib/coravel/replay.css"
    // and "lrwxrwxrwx ... ./usr/bin/coravel -> ../lib/coravel/coravel".
    QSet<QString> files;
    QString link;
    for (const QString& line : QString::fromUtf8(listing.output).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1Char('d')))
            continue;
        QString path = line.mid(line.indexOf(QStringLiteral(" ./")) + 3);
        if (line.startsWith(QLatin1Char('l'))) {
            link = path;
            path = path.left(path.indexOf(QStringLiteral(" -> ")));
        }
        QVERIFY2(path.startsWith(QStringLiteral("usr/")), qPrintable(line));
        files.insert(path.mid(4));
    }
    const QString diff = InstallLayout::difference(
        files, InstallLayout::expectedFiles(QStringLiteral(CORAVEL_APP_DIR), QStringLiteral(CORAVEL_SHARE_DIR)));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    QCOMPARE(link, QStringLiteral("usr/bin/coravel -> ../lib/coravel/coravel"));
}

void TestPackage::control()
{
    QCOMPARE(field("Package"), QStringLiteral("coravel"));
    QCOMPARE(field("Version"), QStringLiteral(CORAVEL_VERSION));
    QCOMPARE(field("Section"), QStringLiteral("video"));
    QVERIFY(!field("Description").isEmpty());
    QVERIFY(!field("Maintainer").isEmpty());
    // The two library layers come with the package itself.
    const QString depends = field("Depends");
    QVERIFY2(!depends.isEmpty() && !depends.contains(QStringLiteral("vexanet"))
                 && !depends.contains(QStringLiteral("strevo")),
             qPrintable(depends));
}

void TestPackage::dependsOnTheLinkedLibraries_data()
{
    QTest::addColumn<QString>("package");
    for (const char* p : {"libc6", "libstdc++6", "libqt5widgets5", "libqt5multimedia5", "libqt5xml5",
                          "libavcodec", "libswscale", "libtinyxml", "libqrencode",
                          "fonts-liberation2", "fonts-wqy-microhei"})
        QTest::newRow(p) << QString::fromLatin1(p);
}

void TestPackage::dependsOnTheLinkedLibraries()
{
    QFETCH(QString, package);
    const QString depends = field("Depends");
    QVERIFY2(QRegularExpression(QStringLiteral("(^|, )") + QRegularExpression::escape(package))
                 .match(depends)
                 .hasMatch(),
             qPrintable(depends));
}

QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
