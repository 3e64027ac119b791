// Reply 3017 (the day's time slices) through RecordReplies: the head, the
// records of the slices, and every slice's times on its own.
#include "FuzzCheck.h"

#include "playback/device/RecordFilters.h"
#include "playback/device/RecordReplies.h"

#include <QDateTime>
#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = fuzzText(data, size);
    RecordReplies::DayHead head;
    QString slices;
    if (RecordReplies::readTimeSlices(text.c_str(), &head, &slices) != 0)
        return 0;
    const QDate day = RecordReplies::parseDay(head.time);
    const std::vector<ArchiveRecordPtr> records = RecordReplies::sliceRecords(head.time, slices, RecordFilters(), "dev");
    FUZZ_CHECK(records.empty() || day.isValid());
    const int64_t dayStart = day.isValid() ? QDateTime(day, QTime(0, 0)).toMSecsSinceEpoch() : 0;
    for (const ArchiveRecordPtr& r : records) {
        // Starts on the day; ends at the latest at the next midnight.
        FUZZ_CHECK(r->startTime() >= dayStart && r->startTime() < dayStart + 25 * 3600 * 1000LL);
        FUZZ_CHECK(r->startTime() + r->duration() <= dayStart + 25 * 3600 * 1000LL);
    }
    for (const QString& slice : slices.split(QLatin1Char(','))) {
        int64_t start = -5, duration = -5;
        if (RecordReplies::parseSliceTimes(head.time, slice, &start, &duration) != 0)
            FUZZ_CHECK(start == -5 && duration == -5);
    }
    return 0;
}
