/*
 * Turns the recorder's XML answers into ArchiveRecord lists. A day answer takes two steps: a read
 * function checks the root and hands out the raw attribute text, then a records function expands
 * that text into entries, asking RecordLetter and the caller's RecordFilters which to keep. File
 * lists arrive already parsed and use no filters. Times are built in the machine's local time
 * zone, and nothing is kept between calls.
 */
#include "playback/device/RecordReplies.h"

#include "playback/device/RecordFilters.h"
#include "playback/device/RecordLetter.h"

#include <QDateTime>
#include <QDomDocument>
#include <QStringList>

namespace {

const int64_t kMinuteMs = 60 * 1000;

bool readRoot(const char* xml, QDomDocument* doc, QDomElement* root)
{
    if (!xml || !doc->setContent(QString::fromLatin1(xml)))
        return false;
    *root = doc->documentElement();
    return root->tagName() == QLatin1String("RESPONSE_PARAM");
}

bool allDigits(const QString& text, int len)
{
    // The length must match exactly and the characters be plain digits: toInt alone would also
    // take a sign or leading blanks, and the callers cut the text at fixed positions.
    if (text.size() != len)
        return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

int64_t startOfDay(const QDate& day)
{
    // This is local midnight, so across a clock change two neighbouring days need not start
    // 86400000 ms apart.
    return QDateTime(day, QTime(0, 0)).toMSecsSinceEpoch();
}

ArchiveRecordPtr makeRecord(int64_t start, int64_t duration, uint32_t colour, const std::string& deviceId)
{
    auto r = std::make_shared<ArchiveRecord>();
    r->startMs = start;
    r->durationMs = duration;
    r->clipStartMs = start;
    r->clipLengthMs = duration;
    r->colour = colour;
    r->deviceId = deviceId;
    return r;
}

bool readHead(const QDomElement& root, RecordReplies::DayHead* head)
{
    head->channelId = root.attribute(QStringLiteral("ChannelId")).toInt();
    head->time = root.attribute(QStringLiteral("Time"));
    // head is filled even when Time is no date; the caller decides whether the false matters.
    head->day = RecordReplies::parseDay(head->time);
    return head->day.isValid();
}

} // namespace

QDate RecordReplies::parseDay(const QString& yyyyMMdd)
{
    // Eight digits are not yet a date: 20230230 passes this test but gives an invalid QDate, so
    // callers check isValid.
    if (!allDigits(yyyyMMdd, 8))
        return QDate();
    return QDate(yyyyMMdd.leftRef(4).toInt(), yyyyMMdd.midRef(4, 2).toInt(), yyyyMMdd.midRef(6, 2).toInt());
}

int64_t RecordReplies::timeOfDay(const QDate& day, const QString& hhmmss)
{
    if (!day.isValid() || !allDigits(hhmmss, 6))
        return -1;
    const QTime t(hhmmss.leftRef(2).toInt(), hhmmss.midRef(2, 2).toInt(), hhmmss.midRef(4, 2).toInt());
    if (!t.isValid())
        return -1;
    return QDateTime(day, t).toMSecsSinceEpoch();
}

int RecordReplies::readMinuteMap(const char* xml, DayHead* head, QString* stream)
{
    QDomDocument doc;
    QDomElement root;
    if (!readRoot(xml, &doc, &root) || !readHead(root, head))
        return -1;
    *stream = root.attribute(QStringLiteral("Stream"));
    // head and stream are already written when a short Stream gives -1, so go by the result and
    // not by the outputs.
    return stream->size() < kMinutesOfDay ? -1 : 0;
}

std::vector<ArchiveRecordPtr> RecordReplies::minuteRecords(const QDate& day, const QString& stream,
                                                           const RecordFilters& filters, int searchChoice,
                                                           const std::string& deviceId)
{
    std::vector<ArchiveRecordPtr> out;
    if (!day.isValid() || stream.size() < kMinutesOfDay)
        return out;
    // t is the start of minute i: both paths of the loop advance it, for hidden letters too.
    int64_t t = startOfDay(day);
    // Starting from C, which is not shown, lets a day that begins unrecorded pass without opening
    // a record.
    QChar current = QLatin1Char('C');
    ArchiveRecordPtr open;
    // Ends the open run at t, the first minute that no longer belongs to it, so it has to run
    // before t advances. For a stream beginning AAB, the A record is closed at minute 2 with
    // 120000 ms.
    auto close = [&] {
        if (!open)
            return;
        open->durationMs = t - open->startMs;
        open->clipStartMs = open->startMs;
        open->clipLengthMs = open->durationMs;
        out.push_back(open);
        open.reset();
    };
    for (int i = 0; i < kMinutesOfDay; ++i) {
        const QChar letter = stream.at(i);
        // The last minute takes the lower path even when its letter repeats: 1440 times A gives
        // one record of 86340000 ms and one of 60000 ms.
        if (letter == current && i < kMinutesOfDay - 1) {
            t += kMinuteMs;
            continue;
        }
        current = letter;
        close();
        const RecordLetter type = RecordLetter::of(letter.toLatin1());
        if (type.shownBy(filters, searchChoice))
            open = makeRecord(t, 0, type.minuteColour, deviceId);
        t += kMinuteMs;
    }
    // t now stands 1440 minutes past the start, which gives a record opened in the last minute its
    // 60000 ms.
    close();
    return out;
}

int RecordReplies::readTimeSlices(const char* xml, DayHead* head, QString* slices)
{
    QDomDocument doc;
    QDomElement root;
    if (!readRoot(xml, &doc, &root))
        return -1;
    // The result is not used: a Time that is no date still returns 0, with head->day invalid.
    readHead(root, head);
    *slices = root.attribute(QStringLiteral("TimeSliceInfo"));
    return 0;
}

int RecordReplies::parseSliceTimes(const QString& day, const QString& slice, int64_t* start, int64_t* duration)
{
    if (day.isEmpty() || slice.isEmpty())
        return -1;
    const QStringList pieces = slice.split(QLatin1Char('-'));
    if (pieces.size() < 3)
        return -1;
    const QDate date = parseDay(day);
    const int64_t from = timeOfDay(date, pieces.at(0));
    // QTime knows no hour 24, so this end is handled apart; 233000-240000-B lasts 1800000 ms on a
    // day without a clock change.
    const int64_t to = pieces.at(1) == QLatin1String("240000") ? (date.isValid() ? startOfDay(date.addDays(1)) : -1)
                                                                : timeOfDay(date, pieces.at(1));
    if (from < 0 || to < 0)
        return -1;
    *start = from;
    *duration = to - from;
    return 0;
}

std::vector<ArchiveRecordPtr> RecordReplies::sliceRecords(const QString& day, const QString& slices,
                                                          const RecordFilters& filters,
                                                          const std::string& deviceId)
{
    std::vector<ArchiveRecordPtr> out;
    for (const QString& slice : slices.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // The letter is the slice's last character; SkipEmptyParts makes sure there is one.
        const RecordLetter type = RecordLetter::of(slice.back().toLatin1());
        if (!type.shownBy(filters))
            continue;
        int64_t start = 0, duration = 0;
        if (parseSliceTimes(day, slice, &start, &duration) == 0)
            out.push_back(makeRecord(start, duration, type.sliceColour, deviceId));
    }
    return out;
}

bool RecordReplies::readMonthMap(const char* xml, std::string* month, int* channelId, std::string* days)
{
    QDomDocument doc;
    QDomElement root;
    if (!readRoot(xml, &doc, &root))
        return false;
    const QString time = root.attribute(QStringLiteral("Time"));
    const QString data = root.attribute(QStringLiteral("RecordData"));
    // Checked before the outputs are written, so a false leaves the caller's values as they were.
    if (time.isEmpty() || data.isEmpty())
        return false;
    *month = time.toLatin1().toStdString();
    *channelId = root.attribute(QStringLiteral("ChannelId")).toInt();
    *days = data.toLatin1().toStdString();
    return true;
}

std::vector<ArchiveRecordPtr> RecordReplies::fileRecords(const std::vector<RecordFileInfo>& files,
                                                         const QString& day, const std::string& deviceId)
{
    std::vector<ArchiveRecordPtr> out;
    const QDate date = parseDay(day);
    for (const RecordFileInfo& f : files) {
        const QString path = QString::fromLatin1(f.FilePath.c_str());
        const int slash = path.lastIndexOf(QLatin1Char('/'));
        if (slash < 0)
            continue;
        // For /a/081530_1.dat the six characters after the slash are 081530, a start at 08:15:30.
        const int64_t start = timeOfDay(date, path.mid(slash + 1, 6));
        if (start < 0)
            continue; // no start time in the name
        // Filled here and not by makeRecord: a file's record gets a path, but no clip range or
        // colour is set.
        auto r = std::make_shared<ArchiveRecord>();
        r->startMs = start;
        r->durationMs = f.duration;
        r->filePath = f.FilePath;
        r->deviceId = deviceId;
        out.push_back(r);
    }
    return out;
}
