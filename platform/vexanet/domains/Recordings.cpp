/*
 * Answers the recording searches by running a short-lived RecordSearch over the one shared
 * schedule, which stays unchanged after construction.
 */
#include "Recordings.h"

#include "RecordSearch.h"

namespace vexanet {

Recordings::Recordings(const SimProfile& profile)
    : m_schedule(std::make_shared<RecordingSchedule>(profile.recordings, profile.channels)),
      m_dayReply(profile.recordings.dayReply)
{
}

std::string Recordings::monthMap(int channelIndex, int year, int month) const
{
    return RecordSearch(*m_schedule).monthMap(channelIndex, year, month);
}

std::string Recordings::dayAnswer(int channelIndex, const QDate& day) const
{
    const RecordSearch search(*m_schedule);
    // Any configured value other than 3001 gets the time slices.
    return m_dayReply == 3001 ? search.minuteMap(channelIndex, day) : search.timeSlices(channelIndex, day);
}

int Recordings::fileList(const Request& r, Replies& out)
{
    std::string body;
    // The 0 is the index of channel 1; a refused search adds no reply here.
    const int result = RecordSearch(*m_schedule).fileList(0, r.body, &body);
    if (result == 0)
        out.add(std::move(body));
    return result;
}

} // namespace vexanet
