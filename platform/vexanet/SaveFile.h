// The file a StreamSaver writes, through an FFmpeg I/O context of its own:
// created exclusively, each flush handed to the kernel at once, a failed
// write or the file's removal noticed, and after a failure cut back to the
// end of its last whole flush.
#ifndef VEXANET_SAVEFILE_H
#define VEXANET_SAVEFILE_H

#include "ExclusiveFile.h"

extern "C" {
#include <libavformat/avio.h>
}

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

namespace vexanet {

class SaveFile {
public:
    // Asked before each write of that many bytes; false: the write fails.
    using WriteGate = std::function<bool(size_t bytes)>;

    // Null when the file exists already or cannot be made.
    static std::unique_ptr<SaveFile> create(const std::string& path);
    // FOLDER/yyyyMMddHHmmss.mp4 of `at` in local time, or the first free
    // _1, _2, ... of that name.
    static std::unique_ptr<SaveFile> createIn(const std::string& folder, std::time_t at);
    ~SaveFile();

    const std::string& path() const { return m_file.path(); }
    void setWriteGate(WriteGate gate) { m_gate = std::move(gate); }
    AVIOContext* io() const { return m_io; }
    // Hands what the context holds to the kernel. False once any write
    // failed or found the file removed; nothing is written after that.
    bool flush();
    // Where the last successful flush ended.
    int64_t flushedEnd() const { return m_flushedEnd; }
    // The disk takes a block more.
    bool hasRoom() const;
    // Cuts the file to length and closes it. False when that fails or the
    // file had been removed meanwhile.
    bool keep(int64_t length);
    void remove();
    // No name is left for it: it was removed, or its folder was.
    bool removed() const { return m_file.removed(); }

private:
    explicit SaveFile(platformfiles::ExclusiveFile file);
    static std::unique_ptr<SaveFile> over(platformfiles::ExclusiveFile file);
    static int writePacket(void* opaque, uint8_t* data, int size);
    static int64_t seek(void* opaque, int64_t offset, int whence);

    platformfiles::ExclusiveFile m_file;
    WriteGate m_gate;
    AVIOContext* m_io = nullptr;
    int64_t m_pos = 0;
    int64_t m_end = 0;
    int64_t m_flushedEnd = 0;
    bool m_failed = false;
};

} // namespace vexanet

#endif
