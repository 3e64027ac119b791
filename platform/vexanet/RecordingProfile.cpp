// The "recordings" object of the simulated recorder's profile:
//   "recordings": {
//     "days": 7                 days back with recordings, today included
//     "dayReply": 3017          a day query answers 3017 (slices) or 3001
//                               (one letter per minute)
//     "maxReplays": 16          replays at once; one more is refused (-14)
//     "stream": 1               whose pictures replays show: 0 main, 1 sub
//     "maxDownloads": 4         downloads at once; one more is refused (-14)
//     "downloadSpeed": 60       recorded seconds a download writes a second
//     "segments": [{"channel": 1, "daysBack": 0, "start": "08:00:00",
//                   "end": "24:00:00", "type": "A"}]
//                               the recorded spans; they replace the
//                               defaults. Without "channel" a span is on
//                               every channel, without "daysBack" on every
//                               day; "type" is the record letter.
//   }
#include "SimProfile.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <algorithm>
#include <cstring>

namespace vexanet {

namespace {

const int kDayMs = 24 * 3600 * 1000;

// "hh:mm:ss" (or "hhmmss") up to "24:00:00"; -1 when it is no time.
int clockMs(const QString& text)
{
    QString digits = text;
    digits.remove(QLatin1Char(':'));
    if (digits.size() != 6)
        return -1;
    for (QChar c : digits)
        if (!c.isDigit())
            return -1;
    const int h = digits.left(2).toInt();
    const int m = digits.mid(2, 2).toInt();
    const int s = digits.mid(4, 2).toInt();
    if (m > 59 || s > 59)
        return -1;
    const int ms = ((h * 60 + m) * 60 + s) * 1000;
    return ms > kDayMs ? -1 : ms;
}

// The letters of recorded spans ("C" means nothing is recorded).
bool knownLetter(char c)
{
    return c != 0 && std::strchr("ABDEFGHIJKM", c) != nullptr;
}

} // namespace

void SimRecordings::read(const QJsonObject& o, int channels, std::vector<std::string>* warnings)
{
    auto warn = [warnings](const char* text) {
        if (warnings)
            warnings->push_back(text);
    };
    if (o.contains("days"))
        days = std::clamp(o.value("days").toInt(days), 0, 366);
    if (o.contains("dayReply")) {
        const int code = o.value("dayReply").toInt();
        if (code == 3001 || code == 3017)
            dayReply = code;
        else
            warn("recordings.dayReply: not 3001 or 3017, ignored");
    }
    if (o.contains("maxReplays"))
        maxReplays = std::clamp(o.value("maxReplays").toInt(maxReplays), 0, 1024);
    if (o.contains("maxDownloads"))
        maxDownloads = std::clamp(o.value("maxDownloads").toInt(maxDownloads), 0, 1024);
    if (o.contains("downloadSpeed"))
        downloadSpeed = std::clamp(o.value("downloadSpeed").toInt(downloadSpeed), 1, 100000);
    if (o.contains("stream"))
        stream = o.value("stream").toInt(stream) == 0 ? 0 : 1;
    if (!o.contains("segments"))
        return;
    custom = true;
    segments.clear();
    for (const QJsonValue& v : o.value("segments").toArray()) {
        const QJsonObject s = v.toObject();
        SimSegment seg;
        seg.channel = s.value("channel").toInt(0);
        seg.daysBack = s.contains("daysBack") ? s.value("daysBack").toInt(-2) : -1;
        seg.startMs = clockMs(s.value("start").toString());
        seg.endMs = clockMs(s.value("end").toString());
        const QString type = s.value("type").toString(QStringLiteral("A"));
        seg.type = type.size() == 1 ? type.at(0).toLatin1() : '?';
        if (seg.channel < 0 || seg.channel > channels || seg.daysBack < -1 || seg.startMs < 0
            || seg.endMs <= seg.startMs || !knownLetter(seg.type)) {
            warn("recordings.segments: a span with a bad channel, day, time or type ignored");
            continue;
        }
        segments.push_back(seg);
    }
}

} // namespace vexanet
