#include "Maintenance.h"

#include "BodyText.h"

#include <climits>
#include <cstdio>
#include <vector>

namespace vexanet {

namespace {

// "H:mm" or "HH:mm" written back as HH:mm; false when it is not a time.
bool hourMinute(const std::string& text, std::string* out)
{
    int h, m;
    char tail;
    if (std::sscanf(text.c_str(), "%d:%d%c", &h, &m, &tail) != 2 || h < 0 || h > 23 || m < 0
        || m > 59)
        return false;
    char buf[8];
    std::snprintf(buf, sizeof(buf), "%02d:%02d", h, m);
    *out = buf;
    return true;
}

} // namespace

int Maintenance::rebootSchedule(const Request&, Replies& out)
{
    out.add(ElementWriter("REQUEST_PARAM")("Enable", m_enable)("Day", m_day)("Time", m_time).done());
    return 0;
}

int Maintenance::writeRebootSchedule(const Request& r, Replies&)
{
    std::vector<Element> els;
    if (!parseElements(r.body, &els) || els.empty())
        return -1;
    const Attributes& a = els[0].attrs;
    const int enable = number(attr(a, "Enable"), INT_MIN);
    const int day = number(attr(a, "Day"), INT_MIN);
    std::string time;
    if ((enable != 0 && enable != 1) || day < 0 || day > 8 || !hourMinute(attr(a, "Time"), &time))
        return -1;
    m_enable = enable;
    m_day = day;
    m_time = time;
    return 0;
}

void Maintenance::restore(Recovery)
{
    m_enable = 0;
    m_day = 0;
    m_time = "02:00";
}

int Maintenance::simpleRecovery(const Request&, Replies&)
{
    m_restore(Recovery::Simple);
    return 0;
}

int Maintenance::fullRecovery(const Request&, Replies& out)
{
    m_restore(Recovery::Full);
    // The full recovery has no command code of its own to answer with.
    out.none();
    return 0;
}

} // namespace vexanet
