/*
 * Works out which stretches of a channel's day count as recorded, afresh on each call. spans is
 * the way in: it turns away channels and days out of range, takes the day's list from the
 * profile's segments or the built-in pattern, then drops what the mask excludes or what has not
 * happened yet. Both sources count channels from 1, while callers pass an index from 0.
 */
#include "RecordingSchedule.h"

#include <QDateTime>
#include <QTime>

#include <algorithm>

namespace vexanet {

namespace {

const int kMinute = 60 * 1000;

RecordedSpan span(int startMinute, int endMinute, char type)
{
    return RecordedSpan{startMinute * kMinute, endMinute * kMinute, type, false};
}

} // namespace

RecordingSchedule::RecordingSchedule(const SimRecordings& profile, int channels)
    : m_profile(profile), m_channels(channels)
{
}

int RecordingSchedule::maskBit(char type)
{
    switch (type) {
    case 'A': return 0x1;
    case 'D': return 0x4;
    case 'B': return 0x8;
    case 'I': return 0x40;
    case 'H': return 0x80;
    // These three letters share one bit, so a mask cannot tell them apart.
    case 'E':
    case 'F':
    case 'G': return 0x100;
    case 'J': return 0x200;
    case 'K': return 0x400;
    case 'M': return 0x1000;
    default: return 0;
    }
}

QDate RecordingSchedule::today()
{
    return QDate::currentDate();
}

int RecordingSchedule::nowMs()
{
    return QTime::currentTime().msecsSinceStartOfDay();
}

// Every fourth day of a channel has no recordings; the others are recorded
// round the clock with four gaps, a move and an alarm span and one span of
// an event letter, all shifted a little by channel and day.
std::vector<RecordedSpan> RecordingSchedule::defaultSpans(int channel, int daysBack) const
{
    if ((channel + daysBack) % 4 == 3)
        return {};
    // Channel 1 today gives 7: the first span ends at minute 127 and the move span runs from 137
    // to 167. At most 29, so the spans stay in order and apart.
    const int o = (channel * 7 + daysBack * 13) % 30;
    const char event = "EHIJKMFG"[(channel + daysBack) % 8];
    return {span(0, 120 + o, 'A'),   span(130 + o, 160 + o, 'B'), span(180 + o, 480, 'A'),
            span(480, 485, 'D'),     span(485, 720, 'A'),         span(750, 780, event),
            span(780, 1380, 'A'),    span(1410, 1440, 'A')};
}

std::vector<RecordedSpan> RecordingSchedule::profileSpans(int channel, int daysBack) const
{
    std::vector<RecordedSpan> out;
    for (const SimSegment& s : m_profile.segments) {
        // In a segment, channel 0 stands for every channel and daysBack -1 for every day.
        if ((s.channel == 0 || s.channel == channel) && (s.daysBack == -1 || s.daysBack == daysBack))
            out.push_back(RecordedSpan{s.startMs, s.endMs, s.type, false});
    }
    // The cut below looks only at the last span kept, so it needs them ordered by start.
    std::sort(out.begin(), out.end(),
              [](const RecordedSpan& a, const RecordedSpan& b) { return a.startMs < b.startMs; });
    // Overlaps are cut: a later span starts where the earlier one ends.
    std::vector<RecordedSpan> merged;
    for (RecordedSpan s : out) {
        if (!merged.empty())
            s.startMs = std::max(s.startMs, merged.back().endMs);
        // A span lying wholly inside earlier ones has nothing left after the cut and is dropped.
        if (s.endMs > s.startMs)
            merged.push_back(s);
    }
    return merged;
}

std::vector<RecordedSpan> RecordingSchedule::spans(int channelIndex, const QDate& day, int mask) const
{
    const QDate now = today();
    // An invalid day becomes -1 and a future day comes out negative, so the check below gives both
    // an empty list.
    const int daysBack = day.isValid() ? int(day.daysTo(now)) : -1;
    if (channelIndex < 0 || channelIndex >= m_channels || daysBack < 0 || daysBack >= m_profile.days)
        return {};
    std::vector<RecordedSpan> all =
        m_profile.custom ? profileSpans(channelIndex + 1, daysBack) : defaultSpans(channelIndex + 1, daysBack);
    const int nowOfDay = daysBack == 0 ? nowMs() : kDayMs;
    std::vector<RecordedSpan> out;
    for (RecordedSpan s : all) {
        if (s.startMs >= nowOfDay || !(maskBit(s.type) & mask))
            continue;
        // At 10:00 today, a span from 08:05 to 12:00 ends at 10:00 and is marked growing.
        if (s.endMs > nowOfDay) {
            s.endMs = nowOfDay;
            s.growing = true;
        }
        out.push_back(s);
    }
    return out;
}

bool RecordingSchedule::hasRecordings(int channelIndex, const QDate& day) const
{
    return !spans(channelIndex, day).empty();
}

} // namespace vexanet
