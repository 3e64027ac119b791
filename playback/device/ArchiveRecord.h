#ifndef ARCHIVERECORD_H
#define ARCHIVERECORD_H

#include <cstdint>
#include <memory>
#include <string>

// One recorded segment of a playback device. Times are milliseconds since
// the epoch (local time of the recorder's day). Not changed once it is in
// a device's record list.
struct ArchiveRecord {
    static constexpr uint32_t kNewColour = 0x0000FF;

    int64_t durationMs = 0;
    int64_t startMs = 0;
    uint32_t colour = kNewColour; // 0xRRGGBB on the time line
    int64_t clipStartMs = 0;      // the coloured part; 0 for a file's record
    int64_t clipLengthMs = 0;
    std::string filePath;         // file-list records only
    std::string deviceId;

    int64_t duration() const { return durationMs; }
    int64_t startTime() const { return startMs; }
    int64_t clipStart() const { return clipStartMs; }
    int64_t clipEnd() const { return clipStartMs + clipLengthMs; }
    // start <= t < start + duration: a negative duration holds no time.
    bool contains(int64_t t) const { return startMs <= t && t < startMs + durationMs; }
};

using ArchiveRecordPtr = std::shared_ptr<ArchiveRecord>;

#endif // ARCHIVERECORD_H
