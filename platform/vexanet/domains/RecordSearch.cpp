/*
 * Formats the spans that the recording schedule gives for a channel and day into search replies.
 * The static parsers turn request text into dates and milliseconds, while monthMap, timeSlices and
 * minuteMap take values already parsed. fileList reads its own request body and returns one page
 * of files. Nothing here changes state, and the schedule is held by reference, so it must outlive
 * this object. Channel indexes count from 0, but the numbers written into replies count from 1.
 */
#include "RecordSearch.h"

#include <tinyxml.h>

#include <QDateTime>

#include <cstdio>
#include <cstring>

namespace vexanet {

namespace {

const int kSecond = 1000;
// What a second of the simulated recordings takes on the disk.
const long long kBytesPerSecond = 64 * 1024;

// Demands the exact length as well as digits, so the callers can cut the text at fixed offsets.
// Null is refused.
bool digitsOnly(const char* text, size_t len)
{
    if (!text || std::strlen(text) != len)
        return false;
    for (size_t i = 0; i < len; ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

// Checks nothing itself: the text must have passed digitsOnly. The callers read at most four
// digits, so the value cannot overflow.
int number(const char* text, size_t len)
{
    int v = 0;
    for (size_t i = 0; i < len; ++i)
        v = v * 10 + (text[i] - '0');
    return v;
}

// hhmmss, with 240000 for the midnight that ends the day.
std::string clock(int ms)
{
    // Part seconds are dropped. 5025000 ms is 5025 s and gives 012345; a full day of 86400 s gives
    // 240000, since the hours are not wrapped.
    const int s = ms / kSecond;
    char text[16];
    std::snprintf(text, sizeof(text), "%02d%02d%02d", s / 3600, s / 60 % 60, s % 60);
    return text;
}

// "yyyyMMdd HH:mm:ss" of a file query; false for anything else.
bool parseQueryTime(const char* text, QDate* day, int* ms)
{
    // Null stands for a missing attribute.
    if (!text)
        return false;
    const QDateTime t = QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyyMMdd HH:mm:ss"));
    if (!t.isValid())
        return false;
    *day = t.date();
    *ms = t.time().msecsSinceStartOfDay();
    return true;
}

} // namespace

// Year and month are written before their range is checked, so use them only when the result is
// true.
bool RecordSearch::parseMonth(const char* text, int* year, int* month)
{
    if (!digitsOnly(text, 6))
        return false;
    *year = number(text, 4);
    *month = number(text + 4, 2);
    return *year >= 1900 && *month >= 1 && *month <= 12;
}

bool RecordSearch::parseDay(const char* text, QDate* day)
{
    if (!digitsOnly(text, 8))
        return false;
    *day = QDate(number(text, 4), number(text + 4, 2), number(text + 6, 2));
    // Refuses days the calendar lacks, such as 20230230.
    return day->isValid();
}

bool RecordSearch::parseTime(const char* text, QDate* day, int* ms)
{
    if (!digitsOnly(text, 14))
        return false;
    // parseDay accepts exactly eight characters, so the date part has to be copied out of the
    // longer text.
    const std::string date(text, 8);
    if (!parseDay(date.c_str(), day))
        return false;
    const int h = number(text + 8, 2);
    const int m = number(text + 10, 2);
    const int s = number(text + 12, 2);
    // 240000 is refused here, although clock writes it for the end of a day.
    if (h > 23 || m > 59 || s > 59)
        return false;
    *ms = ((h * 60 + m) * 60 + s) * kSecond;
    return true;
}

std::string RecordSearch::monthMap(int channelIndex, int year, int month) const
{
    const QDate first(year, month, 1);
    std::string days;
    // One character per day with the 1st in front, so the text is 28 to 31 characters long.
    for (int d = 1; d <= first.daysInMonth(); ++d)
        days += m_schedule.hasRecordings(channelIndex, QDate(year, month, d)) ? '1' : '0';
    char head[96];
    std::snprintf(head, sizeof(head), "<RESPONSE_PARAM Time=\"%04d%02d\" ChannelId=\"%d\" RecordData=\"",
                  year, month, channelIndex + 1);
    return head + days + "\" />";
}

// Slices are written as start-end-type and parted by commas. A day without recordings gives an
// empty TimeSliceInfo.
std::string RecordSearch::timeSlices(int channelIndex, const QDate& day) const
{
    std::string slices;
    for (const RecordedSpan& s : m_schedule.spans(channelIndex, day)) {
        if (!slices.empty())
            slices += ',';
        slices += clock(s.startMs) + '-' + clock(s.endMs) + '-' + s.type;
    }
    char head[96];
    std::snprintf(head, sizeof(head), "<RESPONSE_PARAM ChannelId=\"%d\" Time=\"%s\" TimeSliceInfo=\"",
                  channelIndex + 1, day.toString(QStringLiteral("yyyyMMdd")).toLatin1().constData());
    return head + slices + "\" />";
}

std::string RecordSearch::minuteMap(int channelIndex, const QDate& day) const
{
    const int minutes = RecordingSchedule::kDayMs / 60000;
    // One character per minute, 1440 in all; a minute that no span claims keeps the C.
    std::string stream(minutes, 'C');
    // The start is rounded up to a whole minute. A span from 30000 to 90000 ms starts at minute
    // (30000 + 59999) / 60000 = 1, and as minute 1 begins at 60000, before the end, it is the only
    // one marked. Where spans overlap, the later one in the list wins.
    for (const RecordedSpan& s : m_schedule.spans(channelIndex, day)) {
        // A minute counts from the span that covers its first millisecond.
        for (int m = (s.startMs + 59999) / 60000; m < minutes && m * 60000 < s.endMs; ++m)
            stream[m] = s.type;
    }
    char head[96];
    std::snprintf(head, sizeof(head), "<RESPONSE_PARAM ChannelId=\"%d\" Time=\"%s\" Stream=\"",
                  channelIndex + 1, day.toString(QStringLiteral("yyyyMMdd")).toLatin1().constData());
    return head + stream + "\" />";
}

int RecordSearch::fileList(int channelIndex, const std::string& request, std::string* body) const
{
    TiXmlDocument doc;
    doc.Parse(request.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    const TiXmlElement* root = doc.Error() ? nullptr : doc.RootElement();
    if (!root || std::strcmp(root->Value(), "REQUEST_PARAM") != 0)
        return -1;
    QDate day, endDay;
    // Without an EndTime the query runs to the end of the start day.
    int from = 0, to = RecordingSchedule::kDayMs;
    if (!parseQueryTime(root->Attribute("StartTime"), &day, &from))
        return -1;
    if (root->Attribute("EndTime")) {
        if (!parseQueryTime(root->Attribute("EndTime"), &endDay, &to))
            return -1;
        // Only the start day's files are listed, so an end on a later day is cut to that day's
        // midnight.
        if (endDay > day)
            to = RecordingSchedule::kDayMs;
    }
    int page = 0;
    // A missing Page means page 0, but one that is present and unreadable or negative refuses the
    // query.
    if (root->Attribute("Page") && (root->QueryIntAttribute("Page", &page) != TIXML_SUCCESS || page < 0))
        return -1;

    std::vector<RecordedSpan> files;
    for (const RecordedSpan& s : m_schedule.spans(channelIndex, day)) {
        // The limits differ: a file that ends exactly at the start time is left out, while one
        // that starts exactly at the end time is listed.
        if (s.endMs > from && s.startMs <= to)
            files.push_back(s);
    }
    // Counts every matching file, not just those on this page.
    std::string out = "<RESPONSE_PARAM FileCount=\"" + std::to_string(files.size()) + "\"";
    // Pages count from 0. With 20 files, page 2 begins at file 16 and holds the last four, and
    // page 3 is empty. The cast keeps a large page number from overflowing an int.
    const size_t first = size_t(page) * kFilesPerPage;
    if (first >= files.size()) {
        *body = out + " />"; // the empty last page
        return 0;
    }
    out += ">\n";
    const std::string date = day.toString(QStringLiteral("yyyyMMdd")).toStdString();
    for (size_t i = first; i < files.size() && i < first + kFilesPerPage; ++i) {
        const RecordedSpan& s = files[i];
        // Length follows from whole seconds: 90 s gives 90 * 65536 = 5898240 bytes.
        const long long seconds = (s.endMs - s.startMs) / kSecond;
        out += "<File FilePath=\"/mnt/disk1/record/" + date + "/" + clock(s.startMs) + "-"
               + clock(s.endMs) + "-" + s.type + ".mp4\" FileLength=\""
               + std::to_string(seconds * kBytesPerSecond) + "\" FileDuration=\""
               + std::to_string(seconds) + "\" />\n";
    }
    *body = out + "</RESPONSE_PARAM>";
    return 0;
}

} // namespace vexanet
