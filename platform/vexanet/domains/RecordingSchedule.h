// The recordings on the simulated recorder's disks: for each channel and
// day the recorded spans and their record letters (A ordinary, B move,
// D alarm, E/F/G human, H face, I plate, J vehicle, K animal, M parabola).
// Made from the profile, or by default a pattern with gaps and several
// letters that differs by channel and day. Today is recorded up to now.
#ifndef VEXANET_RECORDINGSCHEDULE_H
#define VEXANET_RECORDINGSCHEDULE_H

#include "SimProfile.h"

#include <QDate>

#include <vector>

namespace vexanet {

struct RecordedSpan {
    int startMs = 0; // after local midnight
    int endMs = 0;
    char type = 'A';
    bool growing = false; // today's span that is still being recorded
};

class RecordingSchedule {
public:
    static const int kDayMs = 24 * 3600 * 1000;

    RecordingSchedule(const SimRecordings& profile, int channels);

    // The spans of channel index on day in time order, none overlapping;
    // only those whose letter is in mask (the replay's record-type mask).
    std::vector<RecordedSpan> spans(int channelIndex, const QDate& day, int mask = -1) const;
    bool hasRecordings(int channelIndex, const QDate& day) const;
    int channelCount() const { return m_channels; }

    // The record-type mask bit of a letter; 0 for none.
    static int maskBit(char type);
    static QDate today();
    // Milliseconds since local midnight.
    static int nowMs();

private:
    std::vector<RecordedSpan> defaultSpans(int channel, int daysBack) const;
    std::vector<RecordedSpan> profileSpans(int channel, int daysBack) const;

    SimRecordings m_profile;
    int m_channels;
};

} // namespace vexanet

#endif
