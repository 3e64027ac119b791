// The Debian package that cpack makes of the install: the same files under
// /usr, Depends computed from the libraries the binaries link, no
// maintainer scripts, the copyright, changelog and manual page Debian asks
// for, binaries that find their libraries beside them, and no error from
// lintian.
#include "tests/support/InstallLayout.h"

#include <QtTest>

using InstallLayout::run;

// QtTest runs initTestCase() first, which has cpack build the package once and unpacks it into
// m_tree. The tests after it only read m_package and m_tree, so none depends on another having
// run. If initTestCase() fails, QtTest skips them, which is why they use both paths unchecked.
// Each _data slot supplies the rows for the test of the same name.
class TestPackage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void holdsTheInstallUnderUsr();
    void control();
    void dependsOnTheLinkedLibraries_data();
    void dependsOnTheLinkedLibraries();
    void hasNoMaintainerScripts();
    void documentation();
    void binariesFindTheirLibrariesBesideThem_data();
    void binariesFindTheirLibrariesBesideThem();
    void lintianFindsNoError();

private:
    QString field(const char* name) const;
    // The text of a gzip-compressed file of the unpacked package.
    QByteArray unpacked(const char* gzipped) const;

    // Removes itself with the package and the unpacked tree when the test object is destroyed.
    QTemporaryDir m_dir;
    QString m_package;
    QString m_tree; // the package unpacked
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
    // first() below needs a match, and with a second package the choice between them would be
    // arbitrary.
    QCOMPARE(debs.size(), 1);
    m_package = m_dir.filePath(debs.first());
    m_tree = m_dir.filePath(QStringLiteral("tree"));
    // -R also writes the control files, into DEBIAN, where hasNoMaintainerScripts() looks for
    // them; -x would leave them out.
    const InstallLayout::Run unpack = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-R"), m_package, m_tree});
    QVERIFY2(unpack.finished && unpack.exitCode == 0, unpack.output.constData());
}

QByteArray TestPackage::unpacked(const char* gzipped) const
{
    const InstallLayout::Run text =
        run(QStringLiteral("gzip"), {QStringLiteral("-dc"), m_tree + QLatin1Char('/') + QLatin1String(gzipped)});
    // A failed gzip gives empty bytes. The callers look for a prefix first, which empty bytes
    // cannot have, so the failure still shows.
    return text.finished && text.exitCode == 0 ? text.output : QByteArray();
}

QString TestPackage::field(const char* name) const
{
    const InstallLayout::Run f = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_package, QLatin1String(name)});
    // dpkg-deb ends the value with a newline, which would break the exact comparisons in
    // control(). An absent field and a failed command both come back as an empty string.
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
        // Stepping 3 past the match drops " ./" and leaves "usr/lib/coravel/replay.css". Without a
        // match, -1 + 3 leaves the line from its third character on, and the usr/ check below
        // reports it.
        QString path = line.mid(line.indexOf(QStringLiteral(" ./")) + 3);
        if (line.startsWith(QLatin1Char('l'))) {
            // The full text with its target is kept for the comparison at the end, while the file
            // set gets the link's own path only.
            link = path;
            path = path.left(path.indexOf(QStringLiteral(" -> ")));
        }
        QVERIFY2(path.startsWith(QStringLiteral("usr/")), qPrintable(line));
        // Dropping the four characters of "usr/" makes the path relative to the install prefix:
        // "lib/coravel/replay.css".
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
    // The empty case is ruled out first, because an empty Depends would pass both contains()
    // checks.
    QVERIFY2(!depends.isEmpty() && !depends.contains(QStringLiteral("vexanet"))
                 && !depends.contains(QStringLiteral("strevo")),
             qPrintable(depends));
}

void TestPackage::dependsOnTheLinkedLibraries_data()
{
    QTest::addColumn<QString>("package");
    // Names such as libavcodec stand without their version number, so a row holds for whichever
    // version the build linked. The last three are fonts and translations, which cannot be derived
    // from linked libraries.
    for (const char* p : {"libc6", "libstdc++6", "libqt5widgets5", "libqt5multimedia5", "libqt5xml5",
                          "libavcodec", "libswscale", "libtinyxml", "libqrencode",
                          "fonts-liberation2", "fonts-wqy-microhei", "qttranslations5-l10n"})
        QTest::newRow(p) << QString::fromLatin1(p);
}

void TestPackage::dependsOnTheLinkedLibraries()
{
    QFETCH(QString, package);
    const QString depends = field("Depends");
    // The name must begin an entry, at the start of the field or after ", ", but may go on:
    // "libavcodec" matches "libavcodec58 (>= 7:4.2)". Escaping matters for libstdc++6, whose plus
    // signs would otherwise be quantifiers.
    QVERIFY2(QRegularExpression(QStringLiteral("(^|, )") + QRegularExpression::escape(package))
                 .match(depends)
                 .hasMatch(),
             qPrintable(depends));
}

// The private library folder is not on the linker's path: nothing to run
// at install or removal.
void TestPackage::hasNoMaintainerScripts()
{
    QStringList control = QDir(m_tree + QStringLiteral("/DEBIAN")).entryList(QDir::Files);
    control.sort();
    // The whole list is compared, so a postinst, a prerm or a triggers file fails here as an extra
    // entry.
    QCOMPARE(control, (QStringList{QStringLiteral("control"), QStringLiteral("md5sums")}));
}

void TestPackage::documentation()
{
    QFile copyright(m_tree + QStringLiteral("/usr/share/doc/coravel/copyright"));
    QVERIFY(copyright.open(QIODevice::ReadOnly));
    const QByteArray notice = copyright.readAll();
    // The leading newlines tie both fields to the start of a line, so the words inside the licence
    // text do not count.
    QVERIFY2(notice.startsWith("Format: ") && notice.contains("\nCopyright: ") && notice.contains("\nLicense: "),
             notice.constData());
    // The changelog's latest entry is this version's.
    const QByteArray changelog = unpacked("usr/share/doc/coravel/changelog.gz");
    QVERIFY2(changelog.startsWith("coravel (" CORAVEL_VERSION ") "), changelog.constData());
    // The manual page is the usage text: every line of its synopsis.
    const QByteArray page = unpacked("usr/share/man/man1/coravel.1.gz");
    QVERIFY2(page.startsWith(".TH CORAVEL 1 "), page.constData());
    // The page is compared as roff source: \fB and \fR switch to bold and back, and \- is a
    // literal minus.
    QVERIFY2(page.contains("\\fBcoravel\\fR [ADDRESS [USER [PASSWORD]]]\n"), page.constData());
    QVERIFY2(page.contains("\\fBcoravel\\fR \\-dumpidl FILE [\\-version MAJOR.MINOR]\n"), page.constData());
    QVERIFY2(page.contains("\\fBcoravel\\fR \\-h | \\-\\-help | \\-\\-version\n"), page.constData());
}

void TestPackage::binariesFindTheirLibrariesBesideThem_data()
{
    QTest::addColumn<QString>("binary");
    // The two libraries need the entry as well: the loader uses a RUNPATH only for the direct
    // dependencies of the object that carries it.
    for (const char* b : {"coravel", "libvexanet.so", "libstrevo.so"})
        QTest::newRow(b) << QString::fromLatin1(b);
}

void TestPackage::binariesFindTheirLibrariesBesideThem()
{
    QFETCH(QString, binary);
    QByteArray error;
    const QStringList paths = InstallLayout::searchPaths(m_tree + QStringLiteral("/usr/lib/coravel/") + binary, &error);
    QVERIFY2(error.isEmpty(), error.constData());
    // $ORIGIN is the folder of the object being loaded, so the lookup works wherever the tree
    // lies. Comparing the whole list also rejects a build folder left in the path.
    QCOMPARE(paths, QStringList{QStringLiteral("RUNPATH $ORIGIN")});
}

void TestPackage::lintianFindsNoError()
{
    if (QStandardPaths::findExecutable(QStringLiteral("lintian")).isEmpty())
        QSKIP("lintian is not installed (tools/install-deps.sh installs it)");
    // --no-cfg leaves out the configuration files, so the result does not depend on the machine's
    // settings.
    const InstallLayout::Run lint = run(QStringLiteral("lintian"), {QStringLiteral("--no-cfg"), m_package});
    QVERIFY2(lint.finished, lint.output.constData());
    QStringList errors;
    // Only error tags count; warnings, which begin with "W: ", pass.
    for (const QString& line : QString::fromUtf8(lint.output).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("E: ")))
            errors << line;
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
    // And lintian itself ran through.
    QVERIFY2(lint.exitCode == 0, lint.output.constData());
}

QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
