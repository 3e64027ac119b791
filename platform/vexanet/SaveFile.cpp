/*
 * Connects an FFmpeg output context to a file. FFmpeg collects bytes in a 64 KiB buffer and hands
 * them to writePacket, while seek only moves m_pos; m_end holds the furthest end written. flush
 * empties the buffer and records m_end as the length known to be whole. The first failed write
 * sets m_failed, which is never cleared, so later writes and flushes fail too.
 */
#include "SaveFile.h"

extern "C" {
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

namespace vexanet {

namespace {

const int kBufferSize = 64 * 1024;

} // namespace

std::unique_ptr<SaveFile> SaveFile::over(platformfiles::ExclusiveFile file)
{
    if (!file.isOpen())
        return nullptr;
    std::unique_ptr<SaveFile> out(new SaveFile(std::move(file)));
    // Without a context the new file can't be written, so it is deleted rather than left empty.
    if (!out->m_io) {
        out->remove();
        return nullptr;
    }
    return out;
}

std::unique_ptr<SaveFile> SaveFile::create(const std::string& path)
{
    return over(platformfiles::ExclusiveFile::create(path));
}

std::unique_ptr<SaveFile> SaveFile::createIn(const std::string& folder, std::time_t at)
{
    std::tm local;
    localtime_r(&at, &local);
    char stamp[32];
    std::strftime(stamp, sizeof(stamp), "%Y%m%d%H%M%S", &local);
    std::string stem = folder;
    if (!stem.empty() && stem.back() != '/')
        stem += '/';
    return over(platformfiles::ExclusiveFile::createFree(stem + stamp, ".mp4"));
}

SaveFile::SaveFile(platformfiles::ExclusiveFile file) : m_file(std::move(file))
{
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
    if (!buffer)
        return;
    // The context keeps this pointer for its callbacks, so the object must stay at one address, as
    // the unique_ptr made in over ensures.
    m_io = avio_alloc_context(buffer, kBufferSize, 1, this, nullptr, &SaveFile::writePacket, &SaveFile::seek);
    if (!m_io)
        av_free(buffer);
}

SaveFile::~SaveFile()
{
    if (m_io) {
        // FFmpeg may have replaced the buffer, so the context's current pointer is freed;
        // avio_context_free leaves the buffer to its owner.
        av_freep(&m_io->buffer);
        avio_context_free(&m_io);
    }
}

int SaveFile::writePacket(void* opaque, uint8_t* data, int size)
{
    auto* self = static_cast<SaveFile*>(opaque);
    if (self->m_failed)
        return AVERROR(EIO);
    if (self->m_gate && !self->m_gate(size_t(size))) {
        self->m_failed = true;
        return AVERROR(EIO);
    }
    // seek never touches the descriptor, so each write first moves it to m_pos.
    if (::lseek(self->m_file.fd(), self->m_pos, SEEK_SET) < 0 || !self->m_file.writeAll(data, size_t(size))) {
        const int error = errno;
        self->m_failed = true;
        return AVERROR(error ? error : EIO);
    }
    // A removed file takes writes as well; a deleted folder shows so.
    if (self->m_file.removed()) {
        self->m_failed = true;
        return AVERROR(ENOENT);
    }
    self->m_pos += size;
    // Rewriting earlier bytes doesn't grow the file: after 1000 bytes, a seek to 40 and a write of
    // 8 give m_pos 48 and m_end 1000.
    self->m_end = std::max(self->m_end, self->m_pos);
    return size;
}

int64_t SaveFile::seek(void* opaque, int64_t offset, int whence)
{
    auto* self = static_cast<SaveFile*>(opaque);
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE: return self->m_end;
    case SEEK_SET: self->m_pos = offset; break;
    case SEEK_CUR: self->m_pos += offset; break;
    case SEEK_END: self->m_pos = self->m_end + offset; break;
    default: return AVERROR(EINVAL);
    }
    return self->m_pos;
}

bool SaveFile::flush()
{
    if (!m_io || m_failed)
        return false;
    avio_flush(m_io);
    // avio_flush returns nothing, so failures are read from the context and from m_failed.
    if (m_io->error < 0 || m_failed) {
        m_failed = true;
        return false;
    }
    m_flushedEnd = m_end;
    return true;
}

bool SaveFile::hasRoom() const
{
    struct statvfs disk;
    // The blocks kept back for root are root's too; unknown: the writes tell.
    if (::fstatvfs(m_file.fd(), &disk) != 0)
        return true;
    return (::geteuid() == 0 ? disk.f_bfree : disk.f_bavail) > 0;
}

bool SaveFile::keep(int64_t length)
{
    // Always cut: a write that failed may have left part of itself.
    const bool cut = ::ftruncate(m_file.fd(), length) == 0;
    const bool named = !m_file.removed();
    // close stands first so that it runs even when the cut failed.
    return m_file.close() && cut && named;
}

void SaveFile::remove()
{
    m_file.remove();
}

} // namespace vexanet
