// A small tmpfs that a test run as root mounts on a folder of its own: a
// disk that really fills (ENOSPC) or really is read-only (EROFS), which
// permission bits cannot give root. Unmounted when the object goes, however
// the test ended.
#ifndef TMPFSMOUNT_H
#define TMPFSMOUNT_H

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <sys/mount.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

class TmpfsMount {
public:
    explicit TmpfsMount(qint64 bytes)
    {
        const QByteArray where = QFile::encodeName(m_dir.path());
        m_options = "size=" + QByteArray::number(bytes) + ",mode=0755";
        if (::mount("tmpfs", where.constData(), "tmpfs", MS_NOSUID | MS_NODEV, m_options.constData()) == 0)
            m_mounted = true;
        else
            m_error = QString::fromLocal8Bit(std::strerror(errno));
    }
    ~TmpfsMount()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;

    bool mounted() const { return m_mounted; }
    // Why it could not be mounted, for the test's skip message.
    QString error() const { return m_error; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    // The mounted folder, for helpers that take a temporary folder.
    const QTemporaryDir& dir() const { return m_dir; }

    bool makeReadOnly()
    {
        return ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs",
                       MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, m_options.constData())
               == 0;
    }
    // Writes a filler file until the disk takes no byte more.
    bool fill()
    {
        const int fd = ::open(QFile::encodeName(filePath(QStringLiteral("filler"))).constData(),
                              O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        const std::vector<char> block(4096, 'f');
        ssize_t n;
        do
            n = ::write(fd, block.data(), block.size());
        while (n > 0 || (n < 0 && errno == EINTR));
        const bool full = n < 0 && errno == ENOSPC;
        ::close(fd);
        return full;
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_options;
    bool m_mounted = false;
    QString m_error;
};

#endif // TMPFSMOUNT_H
