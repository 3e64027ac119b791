/*
 * Answers reads of the recorder's time and takes writes of it. Only the difference to the
 * machine's clock is stored: a wall time, from the profile or a write, is turned into UTC with its
 * zone's minutes and compared with m_now, and a read runs the same sum backwards. A write checks
 * its values in locals first and stores them only once none can fail, so a refused write leaves
 * the clock as it was.
 */
#include "Clock.h"

#include "BodyText.h"

#include <chrono>
#include <climits>
#include <cstdio>
#include <ctime>
#include <vector>

namespace vexanet {

namespace {

constexpr int kZones = 34;
const int kZoneMinutes[kZones] = {0,    60,   120,  180,  210,  240,  270,  300,  330,
                                  345,  360,  390,  420,  480,  540,  570,  600,  660,
                                  720,  780,  -720, -660, -600, -540, -480, -420, -360,
                                  -300, -270, -240, -210, -180, -120, -60};

// "yyyy-MM-dd HH:mm:ss" (single digits allowed) as seconds of a UTC wall
// clock; false for text that is not a real date and time.
bool wallClock(const std::string& text, long long* out)
{
    int y, mo, d, h, mi, s;
    char tail;
    // The seventh conversion only succeeds when text follows the seconds, so exactly 6 means the
    // whole string was used; "2024-01-02 03:04:05x" gives 7 and is refused.
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6)
        return false;
    if (y < 1970 || y > 2100 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0
        || mi > 59 || s < 0 || s > 59)
        return false;
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // timegm reads the fields as UTC, whatever the machine's own zone is, and writes the
    // normalised date back into tm, which the next check relies on.
    const time_t t = timegm(&tm);
    // timegm moves 31 April to 1 May: such a date does not exist.
    if (tm.tm_mday != d || tm.tm_mon != mo - 1)
        return false;
    *out = t;
    return true;
}

std::string wallClockText(long long seconds)
{
    const time_t t = time_t(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    // Room for six ints of 11 characters, five separators and the final zero, 72 bytes at the
    // most.
    char buf[80];
    std::snprintf(buf, sizeof(buf), "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

// month:week:weekday:hour:minute, each in its range.
bool isDstRule(const std::string& text)
{
    int f[5];
    char tail;
    if (std::sscanf(text.c_str(), "%d:%d:%d:%d:%d%c", &f[0], &f[1], &f[2], &f[3], &f[4], &tail)
        != 5)
        return false;
    const int lo[5] = {1, 1, 1, 0, 0};
    const int hi[5] = {12, 5, 7, 23, 59};
    for (int i = 0; i < 5; ++i)
        if (f[i] < lo[i] || f[i] > hi[i])
            return false;
    return true;
}

bool inRange(const Attributes& a, const char* name, int lo, int hi, int* out)
{
    // INT_MIN lies below each lo used here, so a value that number cannot read is refused like one
    // out of range.
    const int v = number(attr(a, name), INT_MIN);
    if (v < lo || v > hi)
        return false;
    *out = v;
    return true;
}

} // namespace

Clock::Clock(const SimProfile& profile, Now now) : m_profileClock(profile.clock), m_now(std::move(now))
{
    // A caller can pass its own clock; an empty function means the system clock. This comes before
    // reset, which may call m_now.
    if (!m_now)
        m_now = [] {
            return std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                .count();
        };
    reset();
}

// An index outside the table counts as UTC. reset takes the profile's zone unchecked, so this
// keeps the lookup inside the array.
int Clock::zoneMinutes(int zone)
{
    return zone >= 0 && zone < kZones ? kZoneMinutes[zone] : 0;
}

long long Clock::utcNow() const
{
    return m_now() + m_skew;
}

void Clock::reset()
{
    m_zone = m_profileClock.timezone;
    m_format = m_profileClock.format;
    m_skew = 0;
    long long wall = 0;
    // Wall time 08:00 in zone 13 (480 minutes) is 00:00 UTC; with the machine at 00:10 UTC the
    // skew is -600 seconds. Without a usable profile time the skew stays 0 and the machine's time
    // shows. After a recovery the profile's time starts anew from that moment.
    if (!m_profileClock.time.empty() && wallClock(m_profileClock.time, &wall))
        m_skew = wall - zoneMinutes(m_zone) * 60LL - m_now();
    m_dstEnable = 0;
    m_dstOffset = -60;
    m_dstStart = "3:5:7:2:0";
    m_dstEnd = "10:5:7:3:0";
}

void Clock::restore(Recovery)
{
    reset();
}

int Clock::timeConfig(const Request&, Replies& out)
{
    // Zone time only: the summer-time rule is sent beside it but not added in.
    const long long wall = utcNow() + zoneMinutes(m_zone) * 60LL;
    out.add(ElementWriter("TimeConfig")("Timezone", m_zone)("Format", m_format)(
                "Time", wallClockText(wall))
                .open()
            + "\r\n"
            + ElementWriter("SummerTime")("Enable", m_dstEnable)("OffSet", m_dstOffset)(
                  "WeekStartTime", m_dstStart)("WeekEndTime", m_dstEnd)
                  .done()
            + "\r\n</TimeConfig>");
    return 0;
}

int Clock::writeTimeConfig(const Request& r, Replies&)
{
    std::vector<Element> els;
    if (!parseElements(r.body, &els) || els.empty() || els[0].name != "TimeConfig")
        return -1;
    const Attributes& t = els[0].attrs;
    int zone, format;
    long long wall;
    if (!inRange(t, "Timezone", 0, kZones - 1, &zone) || !inRange(t, "Format", 0, 3, &format)
        || !wallClock(attr(t, "Time"), &wall))
        return -1;
    // Starts from the current rule, so a body without a SummerTime element keeps it.
    int dstEnable = m_dstEnable, dstOffset = m_dstOffset;
    std::string start = m_dstStart, end = m_dstEnd;
    for (size_t i = 1; i < els.size(); ++i) {
        if (els[i].name != "SummerTime")
            continue;
        const Attributes& s = els[i].attrs;
        start = attr(s, "WeekStartTime");
        end = attr(s, "WeekEndTime");
        if (!inRange(s, "Enable", 0, 1, &dstEnable) || !inRange(s, "OffSet", -60, 60, &dstOffset)
            || (dstEnable && dstOffset == 0) || !isDstRule(start) || !isDstRule(end))
            return -1;
    }
    m_zone = zone;
    m_format = format;
    // The body's Time is read in the zone of the same body, not in the one held before.
    m_skew = wall - zoneMinutes(zone) * 60LL - m_now();
    m_dstEnable = dstEnable;
    m_dstOffset = dstOffset;
    m_dstStart = start;
    m_dstEnd = end;
    return 0;
}

} // namespace vexanet
