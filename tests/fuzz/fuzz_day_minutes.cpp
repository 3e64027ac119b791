// Reply 3001 (the day's minute map) through RecordReplies: the head and the
// records made of it under several filters and search choices. The records
// lie inside the day, in order, without overlaps.
#include "FuzzCheck.h"

#include "playback/device/RecordFilters.h"
#include "playback/device/RecordReplies.h"

#include <QDateTime>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = fuzzText(data, size);
    RecordReplies::DayHead head;
    QString stream;
    if (RecordReplies::readMinuteMap(text.c_str(), &head, &stream) != 0)
        return 0;
    FUZZ_CHECK(head.day.isValid() && stream.size() >= RecordReplies::kMinutesOfDay);
    const int64_t dayStart = QDateTime(head.day, QTime(0, 0)).toMSecsSinceEpoch();
    const int64_t dayEnd = dayStart + RecordReplies::kMinutesOfDay * 60000LL;
    RecordFilters some;
    some.ordinary = some.animal = false;
    for (const RecordFilters& filters : {RecordFilters(), some}) {
        for (int choice = 0; choice <= 3; ++choice) {
            int64_t last = dayStart;
            for (const ArchiveRecordPtr& r :
                 RecordReplies::minuteRecords(head.day, stream, filters, choice, "dev")) {
                FUZZ_CHECK(r->startTime() >= last && r->duration() > 0);
                FUZZ_CHECK(r->startTime() + r->duration() <= dayEnd);
                FUZZ_CHECK(r->clipStart() == r->startTime() && r->clipEnd() == r->startTime() + r->duration());
                last = r->startTime() + r->duration();
            }
        }
    }
    return 0;
}
