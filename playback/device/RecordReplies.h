#ifndef RECORDREPLIES_H
#define RECORDREPLIES_H

#include "playback/device/ArchiveRecord.h"
#include "playback/device/RecordFileQuery.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

struct RecordFilters;

// The recorder's answers to record searches, read into records: the day's
// minute map (3001), its time slices (3017), the month map (3016) and the
// file list (1021, parsed by RecordFileQuery). Each reply is a
// RESPONSE_PARAM element, read as Latin-1. A day or time that is no date
// or time fails the reader.
class RecordReplies {
public:
    static constexpr int kMinutesOfDay = 1440;

    // The attributes a day answer names its channel and day with.
    struct DayHead {
        int channelId = 0; // 1-based
        QString time;      // "yyyyMMdd"
        QDate day;
    };

    // 3001: 0 with the head and the Stream text; -1 for another root, a
    // day that is no date or a Stream of fewer than 1440 letters.
    static int readMinuteMap(const char* xml, DayHead* head, QString* stream);
    // The records of a minute map, one per run of a shown letter; the
    // minute 23:59 always starts a record of its own.
    static std::vector<ArchiveRecordPtr> minuteRecords(const QDate& day, const QString& stream,
                                                       const RecordFilters& filters, int searchChoice,
                                                       const std::string& deviceId);

    // 3017: 0 with the head and the TimeSliceInfo text; -1 for another root.
    static int readTimeSlices(const char* xml, DayHead* head, QString* slices);
    // One record per slice "hhmmss-hhmmss-L" of a shown letter; slices that
    // do not read are passed over.
    static std::vector<ArchiveRecordPtr> sliceRecords(const QString& day, const QString& slices,
                                                      const RecordFilters& filters,
                                                      const std::string& deviceId);
    // One slice's start and duration on the day "yyyyMMdd" (an end of
    // 240000 is the following midnight): 0, or -1.
    static int parseSliceTimes(const QString& day, const QString& slice, int64_t* start,
                               int64_t* duration);

    // 3016: true with the month "yyyyMM", the 1-based channel and one
    // '0'/'1' per day, when the root is RESPONSE_PARAM and Time and
    // RecordData are not empty.
    static bool readMonthMap(const char* xml, std::string* month, int* channelId, std::string* days);

    // The records of a file list on the search day "yyyyMMdd": a file whose
    // name after its last "/" begins with hhmmss starts then; others, and
    // paths without "/", make no record.
    static std::vector<ArchiveRecordPtr> fileRecords(const std::vector<RecordFileInfo>& files,
                                                     const QString& day, const std::string& deviceId);

    // Milliseconds since the epoch of the day at hhmmss; -1 for no time.
    static int64_t timeOfDay(const QDate& day, const QString& hhmmss);
    static QDate parseDay(const QString& yyyyMMdd);
};

#endif // RECORDREPLIES_H
