/*
 * Simulates the disk bays and the progress of a format, which is driven by list requests and not
 * by time. format checks the mark that list handed out and sets the first state; each list then
 * reports the states as they are and moves the running formats on. The storage policy is a
 * separate value that does not touch the disks.
 */
#include "Disks.h"

#include "BodyText.h"

#include <climits>
#include <iterator>

namespace vexanet {

namespace {

// The states a format shows on the lists after it was accepted.
const int kFormatting[] = {5, 6, 6, 7, 0};
const int kFailing[] = {5, 6, 6, 8};

} // namespace

Disks::Disks(const SimProfile& profile)
    : m_profilePolicy(profile.storagePolicy), m_policy(profile.storagePolicy)
{
    for (size_t i = 0; i < profile.disks.size(); ++i) {
        Disk d;
        d.bay = profile.disks[i];
        d.fails = profile.faults.formatFails.contains(int(i));
        m_disks.push_back(d);
    }
}

int Disks::markOf(int index, const Disk& d)
{
    // Depends on the format count, so an accepted format makes the earlier mark useless: disk 1
    // has 14957 at first and 15058 after one format.
    return 0x3A5C + 17 * index + 101 * d.formats;
}

void Disks::advance(Disk& d)
{
    // After a format, successive lists show 5, 6, 6, 7, 0, or 5, 6, 6, 8 for a disk that fails.
    // Used space drops to 0 only at state 7, so a failed format keeps it.
    const int* steps = d.fails ? kFailing : kFormatting;
    const int count = d.fails ? int(std::size(kFailing)) : int(std::size(kFormatting));
    d.bay.status = steps[++d.phase];
    if (d.bay.status == 7)
        d.bay.usedMb = 0;
    if (d.phase == count - 1)
        d.phase = -1; // the last state stays
}

int Disks::list(const Request&, Replies& out)
{
    std::string body = "<DiskInfo>";
    for (size_t i = 0; i < m_disks.size(); ++i) {
        const Disk& d = m_disks[i];
        body += "\r\n"
                + ElementWriter("Disk")("DevIndex", int(i))("VerifyMark", markOf(int(i), d))(
                      "DevName", d.bay.name)("Mounted", d.bay.totalMb > 0 ? 1 : 0)(
                      "Total", d.bay.totalMb)("Used", d.bay.usedMb)("Status", d.bay.status)
                      .done();
    }
    out.add(body + "\r\n</DiskInfo>");
    // Runs after the body is built; advancing first would hide state 5 from every list.
    for (Disk& d : m_disks)
        if (d.phase >= 0)
            advance(d);
    return 0;
}

int Disks::format(const Request& r, Replies&)
{
    std::vector<Element> els;
    if (!parseElements(r.body, &els) || els.empty())
        return -1;
    const int index = number(attr(els[0].attrs, "DevIndex"), -1);
    if (index < 0 || index >= int(m_disks.size()))
        return -1;
    Disk& d = m_disks[size_t(index)];
    if (d.bay.totalMb == 0 || d.phase >= 0
        || number(attr(els[0].attrs, "VerifyMark"), INT_MIN) != markOf(index, d))
        return -1;
    ++d.formats;
    d.phase = 0;
    d.bay.status = 5;
    return 0;
}

int Disks::policy(const Request&, Replies& out)
{
    out.add(ElementWriter("StrategyConfig")("StoragePolicy", m_policy).done());
    return 0;
}

int Disks::writePolicy(const Request& r, Replies&)
{
    std::vector<Element> els;
    if (!parseElements(r.body, &els) || els.empty())
        return -1;
    const int policy = number(attr(els[0].attrs, "StoragePolicy"), -1);
    if (policy != 0 && policy != 1)
        return -1;
    m_policy = policy;
    return 0;
}

// A format under way is left alone and goes on with the next lists.
void Disks::restore(Recovery)
{
    m_policy = m_profilePolicy;
}

} // namespace vexanet
