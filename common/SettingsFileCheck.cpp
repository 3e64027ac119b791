#include "common/SettingsFileCheck.h"

#include "common/SettingsText.h"
#include "platform/common/EscapedControls.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Scanned {
    QByteArray bytes;
    SettingsFileCheck::Result result;
};

// Settings are looked up from any thread, and often: one lock guards the
// readings kept per file and the lines already said.
QMutex g_lock;
QHash<QString, Scanned> g_scans;
QSet<QString> g_said;

// Why a file of this kind is not read, or empty for a regular file.
QString refusal(const struct stat& info)
{
    if (S_ISDIR(info.st_mode))
        return QStringLiteral("it is a folder");
    if (!S_ISREG(info.st_mode))
        return QStringLiteral("it is not a regular file");
    if (info.st_size > SettingsFileCheck::kMaxBytes)
        return QStringLiteral("it is larger than 1 MiB");
    return QString();
}

enum class Reading { Read, Missing, Refused };

// The file's bytes, or why not. A FIFO or a device is never opened for
// good: it is refused from its kind before the open, and the open does not
// wait, so a file swapped in between is refused from the descriptor's own
// kind.
Reading readBounded(const QString& path, QByteArray* bytes, QString* reason)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info;
    if (::stat(name.constData(), &info) == 0 && !refusal(info).isEmpty()) {
        *reason = refusal(info);
        return Reading::Refused;
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        // No file at all is no finding; a link to nothing is.
        if (error == ENOENT && ::lstat(name.constData(), &info) != 0)
            return Reading::Missing;
        *reason = qt_error_string(error);
        return Reading::Refused;
    }
    *reason = ::fstat(fd, &info) == 0 ? refusal(info) : qt_error_string(errno);
    if (!reason->isEmpty()) {
        ::close(fd);
        return Reading::Refused;
    }
    // Up to one chunk past the bound: a file that grew since is refused too.
    char chunk[16384];
    while (bytes->size() <= SettingsFileCheck::kMaxBytes) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            *reason = qt_error_string(errno);
        if (n <= 0)
            break;
        bytes->append(chunk, int(n));
    }
    ::close(fd);
    if (bytes->size() > SettingsFileCheck::kMaxBytes)
        *reason = QStringLiteral("it is larger than 1 MiB");
    return reason->isEmpty() ? Reading::Read : Reading::Refused;
}

} // namespace

void SettingsFileCheck::sayOnce(const QString& line)
{
    {
        QMutexLocker lock(&g_lock);
        if (g_said.contains(line))
            return;
        g_said.insert(line);
    }
    std::fprintf(stderr, "%s\n", platformtext::escapedControls(line).toLocal8Bit().constData());
    std::fflush(stderr);
}

SettingsFileCheck::Result SettingsFileCheck::check(const QString& path)
{
    QByteArray bytes;
    QString reason;
    switch (readBounded(path, &bytes, &reason)) {
    case Reading::Missing:
        return Result();
    case Reading::Refused: {
        Result unreadable;
        unreadable.readable = false;
        sayOnce(QStringLiteral("coravel: cannot read the settings file %1: %2").arg(path, reason));
        return unreadable;
    }
    case Reading::Read:
        break;
    }
    {
        QMutexLocker lock(&g_lock);
        auto it = g_scans.constFind(path);
        if (it != g_scans.constEnd() && it->bytes == bytes)
            return it->result;
    }
    Scanned scanned;
    scanned.bytes = bytes;
    const SettingsText::Parsed parsed = SettingsText::parse(bytes);
    scanned.result.badKeys = parsed.badKeys;
    scanned.result.values = parsed.values;
    {
        QMutexLocker lock(&g_lock);
        g_scans.insert(path, scanned);
    }
    for (const QString& problem : parsed.problems)
        sayOnce(QStringLiteral("coravel: %1: %2 cannot be understood and is ignored").arg(path, problem));
    return scanned.result;
}
