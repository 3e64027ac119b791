#ifndef SMALLDISK_H
#define SMALLDISK_H

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/statvfs.h>

// A small tmpfs that the test mounts below a temporary folder (root may):
// its size gives a real "disk full" after that many bytes, a read-only
// remount a folder that refuses writes whoever asks, permission bits or
// not. Unmounted when it goes, whatever the test did.
class SmallDisk {
public:
    explicit SmallDisk(qint64 bytes) : m_size(QByteArray::number(bytes))
    {
        if (!m_dir.isValid()) {
            m_error = QStringLiteral("no temporary folder");
            return;
        }
        m_path = m_dir.filePath(QStringLiteral("disk"));
        QDir().mkpath(m_path);
        if (::mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    options().constData())
            != 0) {
            m_error = QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        m_mounted = true;
    }
    ~SmallDisk()
    {
        // Lazily: a file a library still holds open must not keep it.
        if (m_mounted)
            ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool ok() const { return m_mounted; }
    QString error() const { return m_error; }
    // The mounted folder; paths below it are on the small disk.
    QString path() const { return m_path; }
    QString filePath(const QString& name) const { return m_path + QLatin1Char('/') + name; }

    bool setReadOnly(bool on)
    {
        unsigned long flags = MS_REMOUNT | MS_NOSUID | MS_NODEV | (on ? MS_RDONLY : 0);
        return m_mounted
            && ::mount(nullptr, QFile::encodeName(m_path).constData(), nullptr, flags, options().constData()) == 0;
    }

    // Fills the disk up to `left` free bytes with a file of its own.
    bool fill(qint64 left = 0)
    {
        QFile filler(filePath(QStringLiteral(".filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append))
            return false;
        const QByteArray block(4096, 'f');
        for (;;) {
            const qint64 free = freeBytes();
            if (free <= left)
                return true;
            const qint64 n = qMin<qint64>(block.size(), free - left);
            if (filler.write(block.constData(), n) != n || !filler.flush())
                return left == 0;
        }
    }
    qint64 freeBytes() const
    {
        struct statvfs st;
        if (::statvfs(QFile::encodeName(m_path).constData(), &st) != 0)
            return -1;
        return qint64(st.f_bavail) * qint64(st.f_frsize);
    }

private:
    QByteArray options() const { return "size=" + m_size + ",mode=0755"; }

    QTemporaryDir m_dir;
    QByteArray m_size;
    QString m_path;
    QString m_error;
    bool m_mounted = false;
};

// Skips the test when the small disk could not be mounted.
#define SMALL_DISK_OR_SKIP(disk)                                                                                  \
    do {                                                                                                          \
        if (!(disk).ok())                                                                                         \
            QSKIP(qPrintable(QStringLiteral("needs a tmpfs of its own, which only root may mount: ")             \
                             + (disk).error()));                                                                  \
    } while (0)

#endif // SMALLDISK_H
