// What an install of the program holds, relative to its prefix, and a
// command run to its end: shared by the install and the package tests.
#ifndef INSTALLLAYOUT_H
#define INSTALLLAYOUT_H

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

namespace InstallLayout {

// Every file under folder, by its path relative to folder.
inline QSet<QString> filesUnder(const QString& folder)
{
    QSet<QString> files;
    const QDir base(folder);
    QDirIterator it(folder, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.insert(base.relativeFilePath(it.next()));
    return files;
}

// The files of an install, exactly: the application folder as the build
// made it (the pictures as appFolder holds them), the command, the desktop
// entry, the icons the generator drew into shareFolder, the manual page, the
// copyright and the changelog.
inline QSet<QString> expectedFiles(const QString& appFolder, const QString& shareFolder)
{
    QSet<QString> files{QStringLiteral("bin/coravel"),
                        QStringLiteral("lib/coravel/coravel"),
                        QStringLiteral("lib/coravel/libvexanet.so"),
                        QStringLiteral("lib/coravel/libstrevo.so"),
                        QStringLiteral("lib/coravel/coravel_zh.qm"),
                        QStringLiteral("lib/coravel/replay.css"),
                        QStringLiteral("lib/coravel/images/wait.gif"),
                        QStringLiteral("share/applications/coravel.desktop"),
                        QStringLiteral("share/man/man1/coravel.1.gz"),
                        QStringLiteral("share/doc/coravel/copyright"),
                        QStringLiteral("share/doc/coravel/changelog.gz"),
                        QStringLiteral("share/icons/hicolor/48x48/apps/coravel.png"),
                        QStringLiteral("share/icons/hicolor/256x256/apps/coravel.png")};
    for (const QString& pictures : {QStringLiteral("image/"), QStringLiteral("images/")})
        for (const QString& picture : filesUnder(appFolder + QLatin1Char('/') + pictures))
            files.insert(QStringLiteral("lib/coravel/") + pictures + picture);
    for (const QString& icon : filesUnder(shareFolder + QStringLiteral("/icons")))
        files.insert(QStringLiteral("share/icons/") + icon);
    return files;
}

// Empty when found is expected exactly; else what is missing and what is not
// expected.
inline QString difference(const QSet<QString>& found, const QSet<QString>& expected)
{
    QStringList missing = (expected - found).values();
    QStringList extra = (found - expected).values();
    if (missing.isEmpty() && extra.isEmpty())
        return QString();
    missing.sort();
    extra.sort();
    return QStringLiteral("missing: %1; not expected: %2")
        .arg(missing.join(QStringLiteral(", ")), extra.join(QStringLiteral(", ")));
}

struct Run {
    bool finished = false;
    int exitCode = -1;
    QByteArray output; // standard output and error together
};

inline Run run(const QString& program, const QStringList& args,
               const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
               int timeoutMs = 300000)
{
    Run result;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setProcessEnvironment(env);
    process.start(program, args);
    result.finished = process.waitForFinished(timeoutMs);
    if (!result.finished) {
        process.kill();
        process.waitForFinished(5000);
    } else if (process.exitStatus() == QProcess::NormalExit) {
        result.exitCode = process.exitCode();
    }
    result.output = process.readAll();
    return result;
}

// The library search paths a binary names, "RUNPATH $ORIGIN" for each
// entry as readelf -d lists them; empty, with the reason in error, when
// readelf cannot read the binary.
inline QStringList searchPaths(const QString& binary, QByteArray* error)
{
    const Run dynamic = run(QStringLiteral("readelf"), {QStringLiteral("-d"), binary});
    if (!dynamic.finished || dynamic.exitCode != 0) {
        *error = dynamic.output;
        return {};
    }
    // " 0x000000000000001d (RUNPATH)            Library runpath: [$ORIGIN]"
    QStringList out;
    static const QRegularExpression entry(QStringLiteral("\\((RPATH|RUNPATH)\\)[^\\[]*\\[([^\\]]*)\\]"));
    QRegularExpressionMatchIterator it = entry.globalMatch(QString::fromUtf8(dynamic.output));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out << m.captured(1) + QLatin1Char(' ') + m.captured(2);
    }
    return out;
}

} // namespace InstallLayout

#endif // INSTALLLAYOUT_H
