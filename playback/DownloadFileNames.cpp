#include "playback/DownloadFileNames.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// More downloads of one second than anybody starts.
constexpr int kMaxSuffix = 1000;

bool taken(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// folder + base + ".mp4" for n 0, folder + base + "_n.mp4" after it.
QString candidate(const QString& folder, const QString& base, int n)
{
    const QString stem = n == 0 ? base : base + QLatin1Char('_') + QString::number(n);
    return folder + stem + QLatin1String(DownloadFileNames::kExtension);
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
    for (int n = qMax(0, from); n < kMaxSuffix; ++n) {
        const QString name = candidate(folder, base, n);
        if (taken(name) || taken(name + QLatin1String(kPartSuffix)))
            continue;
        if (index)
            *index = n;
        return name;
    }
    return QString();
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
    const QString folder = info.path() + QLatin1Char('/');
    static const QRegularExpression counted(QStringLiteral("^(.*)_(\\d{1,4})$"));
    const QRegularExpressionMatch m = counted.match(info.fileName());
    const QString base = m.hasMatch() ? m.captured(1) : info.fileName();
    int n = m.hasMatch() ? m.captured(2).toInt() : 0;
    for (;;) {
        const QString next = firstFree(folder, base, n + 1, &n);
        if (next.isEmpty())
            return QString();
        if (renameNoReplace(partPath, next, &isTaken))
            return next;
        if (!isTaken)
            return QString();
    }
}
