// Reply 1021 (the record-file list) through RecordFileQuery::parseResponse
// and the records RecordReplies makes of its files.
#include "FuzzCheck.h"

#include "playback/device/RecordFileQuery.h"
#include "playback/device/RecordReplies.h"

// Arbitrary text is parsed into a file list, which must be empty unless the result is 0, and the
// list is then turned into archive records. The day and device name are fixed, so only the reply
// varies.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = fuzzText(data, size);
    RecordFileQuery query;
    const int result = query.parseResponse(text.c_str());
    FUZZ_CHECK(result == 0 || result == -1 || result == RecordFileQuery::kNoFile);
    FUZZ_CHECK(result == 0 || query.results.empty());
    for (const RecordFileInfo& f : query.results)
        FUZZ_CHECK(f.duration % 1000 == 0);
    const std::vector<ArchiveRecordPtr> records = RecordReplies::fileRecords(query.results, "20240305", "dev");
    // Files may be left out of the records, but none may yield two.
    FUZZ_CHECK(records.size() <= query.results.size());
    for (const ArchiveRecordPtr& r : records)
        FUZZ_CHECK(r->filePath.find('/') != std::string::npos && r->clipEnd() == 0);
    return 0;
}
