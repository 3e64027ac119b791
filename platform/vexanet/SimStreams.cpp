/*
 * Turns the profile's "streamCaps" and "bestParameters" into per-channel data and answers lookups
 * from it. read() checks entries one by one through capOf(), gathers them into a common list or
 * into lists of single channels, and installs a list only once complete() accepts it. capsOf()
 * then prefers a channel's own list over the common one. JSON and the map count channels from 1,
 * while the lookups take an index from 0. Bad input is skipped with a warning, so reading goes on.
 */
#include "SimStreams.h"

#include <QJsonArray>
#include <QJsonObject>

/*
 * Profile keys of the channels' encoding (see SimProfile.cpp for the rest):
 *   "streamCaps": [{"channels": [2], "stream": "main", "resolution": "2560*1440",
 *                   "format": "H265", "bitRate": [1024, 8192, 6144],
 *                   "frameRate": [1, 30, 25], "default": true}]
 *                      bitRate and frameRate are [min, max, default]; the
 *                      entries with "channels" make those channels' lists,
 *                      the others the list of every other channel. A list
 *                      needs a main and a sub entry, else the defaults stay.
 *   "bestParameters": [1, 3] | true   channels that also report best parameters
 */

namespace vexanet {

namespace {

// A null warnings pointer is accepted; the text is then dropped.
void warn(std::vector<std::string>* warnings, const std::string& text)
{
    if (warnings)
        warnings->push_back(text);
}

SimStreamCap cap(int stream, const char* resolution, const char* format, int minBr, int maxBr,
                 int defBr, int maxFr, int defFr, bool isDefault)
{
    SimStreamCap c;
    c.stream = stream;
    c.resolution = resolution;
    c.format = format;
    c.minBitRate = minBr;
    c.maxBitRate = maxBr;
    c.defaultBitRate = defBr;
    // The table below gives no lower frame rate, as 1 holds for each of its rows.
    c.minFrameRate = 1;
    c.maxFrameRate = maxFr;
    c.defaultFrameRate = defFr;
    c.isDefault = isDefault;
    return c;
}

// [min, max, default] with min <= default <= max, all within lo..hi.
bool range(const QJsonValue& v, int lo, int hi, int* min, int* max, int* def)
{
    // A missing key or a value that is no array gives an empty array and fails the size test.
    const QJsonArray a = v.toArray();
    if (a.size() != 3)
        return false;
    *min = a[0].toInt(-1);
    *max = a[1].toInt(-1);
    *def = a[2].toInt(-1);
    // Anything but a whole number became -1, which fails here because both callers pass a lo of 1.
    // [1024, 8192, 6144] within 1..99999 passes as 1 <= 1024 <= 6144 <= 8192 <= 99999. The outputs
    // are written even when the result is false.
    return lo <= *min && *min <= *def && *def <= *max && *max <= hi;
}

// On false, c may be partly filled, so the caller must discard it.
bool capOf(const QJsonObject& o, SimStreamCap* c)
{
    const QString stream = o.value("stream").toString();
    if (stream != "main" && stream != "sub")
        return false;
    c->stream = stream == "main" ? 0 : 1;
    // The cut comes before the check below, so a separator beyond the 63rd character does not
    // reject the entry.
    c->resolution = o.value("resolution").toString().left(63).toStdString();
    c->format = o.value("format").toString().left(63).toStdString();
    c->isDefault = o.value("default").toBool(false);
    // Commas and semicolons would split the recorder's own list.
    for (const std::string* t : {&c->resolution, &c->format})
        if (t->empty() || t->find_first_of(",;\"") != std::string::npos)
            return false;
    return range(o.value("bitRate"), 1, 99999, &c->minBitRate, &c->maxBitRate, &c->defaultBitRate)
           && range(o.value("frameRate"), 1, 120, &c->minFrameRate, &c->maxFrameRate, &c->defaultFrameRate);
}

// An empty list fails too, since neither flag gets set.
bool complete(const std::vector<SimStreamCap>& list)
{
    bool main = false, sub = false;
    for (const SimStreamCap& c : list)
        (c.stream == 0 ? main : sub) = true;
    return main && sub;
}

} // namespace

// Initial value of caps, in force until read() replaces it. Each stream has exactly one row marked
// as default.
std::vector<SimStreamCap> SimStreams::defaultCaps()
{
    return {cap(0, "1920*1080", "H265", 1024, 8192, 4096, 25, 25, true),
            cap(0, "1920*1080", "H264", 1024, 8192, 4096, 25, 25, false),
            cap(0, "1280*720", "H265", 512, 4096, 2048, 30, 25, false),
            cap(0, "1280*720", "H264", 512, 4096, 2048, 30, 25, false),
            cap(1, "704*576", "H264", 256, 2048, 512, 25, 15, true),
            cap(1, "704*576", "H265", 256, 2048, 512, 25, 15, false),
            cap(1, "352*288", "H264", 128, 1024, 256, 25, 15, false)};
}

// Index 1 looks up channel 2. The reference points into this object, so it must not be held across
// a later read().
const std::vector<SimStreamCap>& SimStreams::capsOf(int channelIndex) const
{
    auto it = byChannel.find(channelIndex + 1);
    return it == byChannel.end() ? caps : it->second;
}

// Before read() has sized best, the bounds check makes this false for any index.
bool SimStreams::hasBest(int channelIndex) const
{
    return channelIndex >= 0 && channelIndex < int(best.size()) && best[size_t(channelIndex)];
}

void SimStreams::read(const QJsonObject& o, int channels, std::vector<std::string>* warnings)
{
    // Sized up front because the writes by index below rely on it; without "bestParameters" it
    // stays false throughout.
    best.assign(size_t(channels), false);
    if (o.contains("streamCaps")) {
        // Lists are judged only after the loop, because a list's main and sub entries arrive
        // separately.
        std::vector<SimStreamCap> common;
        std::map<int, std::vector<SimStreamCap>> own;
        for (const QJsonValue& v : o.value("streamCaps").toArray()) {
            const QJsonObject e = v.toObject();
            SimStreamCap c;
            if (!capOf(e, &c)) {
                warn(warnings, "streamCaps: entry ignored (stream, resolution, format or ranges)");
                continue;
            }
            if (!e.contains("channels")) {
                common.push_back(c);
                continue;
            }
            // One entry may serve several channels; a value that is no whole number reads as 0 and
            // is warned about as out of range.
            for (const QJsonValue& ch : e.value("channels").toArray()) {
                const int n = ch.toInt(0);
                if (n >= 1 && n <= channels)
                    own[n].push_back(c);
                else
                    warn(warnings, "streamCaps: channel out of range ignored");
            }
        }
        if (!common.empty()) {
            if (complete(common))
                caps = common;
            else
                warn(warnings, "streamCaps: a list without a main or a sub entry ignored");
        }
        // An own list replaces the common one, with no merging. A channel whose list is rejected
        // falls back to caps, which may by now be the profile's common list.
        for (auto& [n, list] : own) {
            if (complete(list))
                byChannel[n] = list;
            else
                warn(warnings, "streamCaps: a list without a main or a sub entry ignored");
        }
    }
    // A missing key is no bool and converts to an empty array, so nothing is set. With 4 channels,
    // [1, 3] gives true, false, true, false.
    const QJsonValue b = o.value("bestParameters");
    if (b.isBool()) {
        best.assign(size_t(channels), b.toBool());
    } else {
        for (const QJsonValue& v : b.toArray()) {
            const int n = v.toInt(0);
            if (n >= 1 && n <= channels)
                best[size_t(n - 1)] = true;
            else
                warn(warnings, "bestParameters: channel out of range ignored");
        }
    }
}

} // namespace vexanet
