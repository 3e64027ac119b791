// The recorder's answers to record searches, from its recording schedule:
// the month map (3016), the day's time slices (3017) or minute map (3001),
// and the record-file list (1021), page by page.
#ifndef VEXANET_RECORDSEARCH_H
#define VEXANET_RECORDSEARCH_H

#include "RecordingSchedule.h"

#include <QDate>

#include <string>

namespace vexanet {

class RecordSearch {
public:
    static const int kFilesPerPage = 8;

    explicit RecordSearch(const RecordingSchedule& schedule) : m_schedule(schedule) {}

    // "yyyyMM" and "yyyyMMdd"; false for anything else.
    static bool parseMonth(const char* text, int* year, int* month);
    static bool parseDay(const char* text, QDate* day);
    // "yyyyMMddHHmmss": the day and the milliseconds after its midnight.
    static bool parseTime(const char* text, QDate* day, int* ms);

    std::string monthMap(int channelIndex, int year, int month) const;
    std::string timeSlices(int channelIndex, const QDate& day) const;
    std::string minuteMap(int channelIndex, const QDate& day) const;
    // The page the request body asks for: 0 and the reply body, or -1 for a
    // body that is no file query.
    int fileList(int channelIndex, const std::string& request, std::string* body) const;

private:
    const RecordingSchedule& m_schedule;
};

} // namespace vexanet

#endif
