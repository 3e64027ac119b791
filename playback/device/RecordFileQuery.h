#ifndef RECORDFILEQUERY_H
#define RECORDFILEQUERY_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PlayerDevice;
using PlayerDevicePtr = std::shared_ptr<PlayerDevice>;

// One file of a record-file list (reply 1021).
struct RecordFileInfo {
    std::string FilePath;
    std::string FileLength; // as the reply gives it
    std::string FileCount;  // the reply's total, the same in every entry
    int32_t duration = 0;   // milliseconds
};

// The record-file search of a playback device (command 1021): its
// parameters and the files found.
class RecordFileQuery {
public:
    static constexpr int kCommand = 1021;
    static constexpr int kNoFile = -2; // a page without files: the last one

    RecordFileQuery(); // today, 00:00:00 to 23:59:59

    std::string RecordMode = "ALL";
    std::string StartTime; // "yyyyMMdd HH:mm:ss"
    std::string EndTime;
    std::string MediaType = "AUDIOVIDEO";
    int32_t StreamIndex = 0;
    int32_t MinSize = -1;
    int32_t MaxSize = -1;
    int32_t Page = 0;
    std::vector<RecordFileInfo> results;

    // The request body: one attribute a line, lines ended by a line feed
    // alone, none after the last.
    std::string body() const;
    // Sends the body on the device's login; the library's result.
    int send(const PlayerDevicePtr& dev);
    // Appends the reply's files: 0, -1 (not a RESPONSE_PARAM document),
    // kNoFile (no file element).
    int parseResponse(const char* xml);
    void clearResults() { results.clear(); }
};

#endif // RECORDFILEQUERY_H
