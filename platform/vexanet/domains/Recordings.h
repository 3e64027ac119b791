// The recordings on the recorder's disks: the schedule of recorded spans
// (RecordingSchedule), the answers to the searches by month (3016) and day
// (3017 or 3001) and the record-file list (1021). The replays read the
// schedule on their own threads; it never changes.
#ifndef VEXANET_RECORDINGS_H
#define VEXANET_RECORDINGS_H

#include "Domain.h"
#include "RecordingSchedule.h"
#include "SimProfile.h"

#include <QDate>

#include <memory>
#include <string>

namespace vexanet {

class Recordings : public Domain {
public:
    explicit Recordings(const SimProfile& profile);

    std::shared_ptr<const RecordingSchedule> schedule() const { return m_schedule; }
    int channelCount() const { return m_schedule->channelCount(); }
    // The code a day search answers with: 3017 or 3001.
    int dayReply() const { return m_dayReply; }

    std::string monthMap(int channelIndex, int year, int month) const;
    std::string dayAnswer(int channelIndex, const QDate& day) const;
    // 1021: a direct device has one camera, so the list is channel 1's.
    int fileList(const Request& r, Replies& out);

private:
    const std::shared_ptr<const RecordingSchedule> m_schedule;
    const int m_dayReply;
};

} // namespace vexanet

#endif
