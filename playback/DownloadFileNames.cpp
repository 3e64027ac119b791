#include "playback/DownloadFileNames.h"

#include "common/FreeFileName.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

using Claim = FreeFileName::Claim;

QString extension()
{
    return QLatin1String(DownloadFileNames::kExtension);
}

// Free for a download when neither the name nor its part file is taken.
Claim lookAt(const QString& name)
{
    return FreeFileName::taken(name) || FreeFileName::taken(name + QLatin1String(DownloadFileNames::kPartSuffix))
        ? Claim::Taken
        : Claim::Got;
}

// Renames without replacing a file that exists at `to`; *isTaken tells
// that one does.
bool renameNoReplace(const QString& from, const QString& to, bool* isTaken)
{
    *isTaken = false;
    const QByteArray a = QFile::encodeName(from);
    const QByteArray b = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST) {
        *isTaken = true;
        return false;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return false;
    // A file system without the flag: a hard link never replaces either.
    if (::link(a.constData(), b.constData()) == 0) {
        ::unlink(a.constData());
        return true;
    }
    *isTaken = errno == EEXIST;
    return false;
}

} // namespace

QString DownloadFileNames::firstFree(const QString& folder, const QString& base, int from, int* index)
{
    return FreeFileName::first(folder + base, extension(), from, lookAt, index);
}

QString DownloadFileNames::finish(const QString& partPath)
{
    const QString part = QLatin1String(kExtension) + QLatin1String(kPartSuffix);
    if (!partPath.endsWith(part))
        return QString();
    const QString wanted = partPath.left(partPath.size() - int(qstrlen(kPartSuffix)));
    bool isTaken = false;
    if (renameNoReplace(partPath, wanted, &isTaken))
        return wanted;
    if (!isTaken)
        return QString();
    // Taken meanwhile: the next free count of the same second.
    const QFileInfo info(partPath.left(partPath.size() - part.size()));
    QString base;
    const int n = FreeFileName::countOf(info.fileName(), &base);
    const QString stem = info.path() + QLatin1Char('/') + base;
    return FreeFileName::first(stem, extension(), n + 1, [&](const QString& next) {
        if (lookAt(next) == Claim::Taken)
            return Claim::Taken;
        if (renameNoReplace(partPath, next, &isTaken))
            return Claim::Got;
        return isTaken ? Claim::Taken : Claim::Refused;
    });
}
