// A file the library layers create for writing. It is made exclusively, so
// that an existing file is never opened, let alone replaced, and two writers
// that pick the same name (two processes in one second) get two files.
#ifndef PLATFORM_EXCLUSIVEFILE_H
#define PLATFORM_EXCLUSIVEFILE_H

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string>
#include <utility>

namespace platformfiles {

class ExclusiveFile {
public:
    ExclusiveFile() = default;
    ExclusiveFile(const ExclusiveFile&) = delete;
    ExclusiveFile& operator=(const ExclusiveFile&) = delete;
    ExclusiveFile(ExclusiveFile&& other) noexcept { *this = std::move(other); }
    ExclusiveFile& operator=(ExclusiveFile&& other) noexcept
    {
        if (this != &other) {
            close();
            m_fd = std::exchange(other.m_fd, -1);
            m_path = std::move(other.m_path);
        }
        return *this;
    }
    ~ExclusiveFile() { close(); }

    // Exactly this path; not open (errno says why) when it exists already
    // (a dangling link counts) or cannot be made.
    static ExclusiveFile create(const std::string& path)
    {
        ExclusiveFile f;
        do
            f.m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        while (f.m_fd < 0 && errno == EINTR);
        if (f.m_fd >= 0)
            f.m_path = path;
        return f;
    }

    // stem + extension, or the first of stem_1, stem_2, ... (before the
    // extension) that nobody holds.
    static ExclusiveFile createFree(const std::string& stem, const std::string& extension)
    {
        ExclusiveFile f = create(stem + extension);
        for (int n = 1; !f.isOpen() && errno == EEXIST && n < kMaxSuffix; ++n)
            f = create(stem + "_" + std::to_string(n) + extension);
        return f;
    }

    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    const std::string& path() const { return m_path; }

    // The whole of it, or false with errno set.
    bool writeAll(const void* data, size_t size)
    {
        const char* p = static_cast<const char*>(data);
        while (size > 0) {
            const ssize_t n = ::write(m_fd, p, size);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                if (n == 0)
                    errno = EIO;
                return false;
            }
            p += n;
            size -= static_cast<size_t>(n);
        }
        return true;
    }

    // No name is left for the file: it was removed, or its folder was.
    bool removed() const
    {
        struct stat st;
        return m_fd >= 0 && ::fstat(m_fd, &st) == 0 && st.st_nlink == 0;
    }

    // Removes the file and closes it. The path is unlinked only while it
    // still names this file, never another one made there since.
    void remove()
    {
        struct stat mine;
        if (m_fd >= 0 && ::fstat(m_fd, &mine) == 0)
            unlinkIfStill(mine);
        close();
    }

    // Closes it. When the close tells of a write that was lost, the file is
    // not whole and is removed as well: false then.
    bool closeWhole()
    {
        struct stat mine;
        const bool known = m_fd >= 0 && ::fstat(m_fd, &mine) == 0;
        if (close())
            return true;
        // Still linked, so its identity cannot have gone to another file.
        if (known)
            unlinkIfStill(mine);
        return false;
    }

    // False when the close itself reports a write that was lost.
    bool close()
    {
        if (m_fd < 0)
            return true;
        const int r = ::close(m_fd);
        m_fd = -1;
        return r == 0 || errno == EINTR;
    }

private:
    void unlinkIfStill(const struct stat& mine) const
    {
        struct stat named;
        if (::lstat(m_path.c_str(), &named) == 0 && named.st_dev == mine.st_dev && named.st_ino == mine.st_ino)
            ::unlink(m_path.c_str());
    }

    static constexpr int kMaxSuffix = 1000;
    int m_fd = -1;
    std::string m_path;
};

} // namespace platformfiles

#endif
