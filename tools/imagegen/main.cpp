// Draws the pictures of the application folder and the desktop's icons:
// imagegen APPDIR SHAREDIR STAMP. The stamp names the generator build that
// drew them and the files it wrote; while both still hold, a run does
// nothing. A file is rewritten only when its bytes change.
#include "ImageSet.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QSaveFile>

#include <cstdio>

namespace {

QByteArray generatorId()
{
    QFile self(QCoreApplication::applicationFilePath());
    if (!self.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(self.readAll(), QCryptographicHash::Sha1).toHex();
}

bool upToDate(const QString& stampPath, const QByteArray& id)
{
    QFile stamp(stampPath);
    if (id.isEmpty() || !stamp.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = stamp.readAll().split('\n');
    if (lines.value(0) != id)
        return false;
    for (int i = 1; i < lines.size(); ++i)
        if (!lines.at(i).isEmpty() && !QFileInfo::exists(QString::fromUtf8(lines.at(i))))
            return false;
    return true;
}

bool writeIfChanged(const QString& path, const QByteArray& bytes)
{
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes)
        return true;
    existing.close();
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

int main(int argc, char* argv[])
{
    // Pictures only: no display and no fonts (no picture carries text).
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: imagegen APPDIR SHAREDIR STAMP\n");
        return 2;
    }
    const QDir appDir(args.at(1));
    const QDir shareDir(args.at(2));
    const QString stampPath = args.at(3);
    const QByteArray id = generatorId();
    if (upToDate(stampPath, id))
        return 0;

    ImageSet set;
    if (!set.paintAll())
        return 1;
    // The stamp lists the files by their full paths, whichever folder holds them.
    QByteArray stamp = id + '\n';
    int written = 0;
    for (const ImageSet::File& file : set.files()) {
        const QDir& dir = file.folder == ImageSet::Folder::App ? appDir : shareDir;
        const QString path = dir.absoluteFilePath(file.path);
        if (!writeIfChanged(path, file.bytes)) {
            std::fprintf(stderr, "imagegen: cannot write %s\n", qPrintable(path));
            return 1;
        }
        stamp += path.toUtf8() + '\n';
        ++written;
    }
    if (!writeIfChanged(stampPath, stamp))
        return 1;
    std::printf("imagegen: %d pictures in %s and %s\n", written, qPrintable(appDir.path()),
                qPrintable(shareDir.path()));
    return 0;
}
