// The record-search formats: the day minute map (3001), the time slices
// (3017), the month map (3016), the file list (1021) and its request body,
// the record-type masks, and the stream-header blocks of the decoder.
#include "playback/device/ArchiveRecord.h"
#include "playback/device/RecordFileQuery.h"
#include "playback/device/RecordFilters.h"
#include "playback/device/RecordLetter.h"
#include "playback/device/RecordReplies.h"
#include "playback/device/StreamInfoBuilder.h"

#include <QDateTime>
#include <QtTest>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// The replies below carry the same day as "20240305", so the expected times and the parsed ones
// meet on it.
const QDate kDay(2024, 3, 5);

// Built in local time, as QDateTime does by default, so the comparisons hold where the readers
// take the device's times as local too.
qint64 at(int h, int m, int s = 0)
{
    return QDateTime(kDay, QTime(h, m, s)).toMSecsSinceEpoch();
}

// What a test compares of a record. Start and duration are in milliseconds.
struct Rec {
    qint64 start;
    qint64 duration;
    uint colour;
};
using Recs = QList<Rec>;

// Keeps the order of the records, so comparing the result checks their sequence as well as their
// values.
Recs simple(const std::vector<ArchiveRecordPtr>& records)
{
    Recs out;
    for (const ArchiveRecordPtr& r : records)
        out.append({r->startTime(), r->duration(), r->colour});
    return out;
}

// QCOMPARE on two Recs goes through QList's own comparison, which needs this for its elements.
bool operator==(const Rec& a, const Rec& b)
{
    return a.start == b.start && a.duration == b.duration && a.colour == b.colour;
}

// The channel is fixed at 2, which minuteMap() checks; the time can be replaced so that a refused
// row spoils the day and nothing else.
QByteArray minuteMapReply(const QByteArray& stream, const QByteArray& time = "20240305")
{
    return "<RESPONSE_PARAM ChannelId=\"2\" Time=\"" + time + "\" Stream=\"" + stream + "\" />";
}

// A stream header with the given words and bytes at their offsets.
std::vector<unsigned char> header(int extradataCount)
{
    // 1360 bytes is a length the builder accepts; shortHeaderIsRefusedUnread() shows that 1359 is
    // refused.
    std::vector<unsigned char> h(1360, 0);
    // Seven is odd, so 256 bytes in a row all differ: offset 36 holds 252, offset 37 holds 3. A
    // field copied from a slightly wrong offset therefore fails its comparison.
    for (int i = 0; i < 1360; ++i)
        h[size_t(i)] = static_cast<unsigned char>(i * 7);
    // Written after the pattern, which would otherwise leave a meaningless count here. The 256
    // bytes from 312 end exactly where this word begins.
    std::memcpy(h.data() + 568, &extradataCount, 4);
    const uint16_t audio = 1;
    // Two bytes at 34, non-zero, so that hasAudio() answers true for this header.
    std::memcpy(h.data() + 34, &audio, 2);
    return h;
}

// Copied rather than cast: the offset is into a plain byte buffer, and memcpy needs no alignment.
// The word is in the machine's own byte order.
int32_t wordAt(const std::vector<unsigned char>& h, int offset)
{
    int32_t v;
    std::memcpy(&v, h.data() + offset, 4);
    return v;
}

} // namespace

// QTest::addColumn and QFETCH pass Recs through QVariant, which needs the declaration; it has to
// stand outside any namespace.
Q_DECLARE_METATYPE(Recs)

class TestRecordFormats : public QObject {
    Q_OBJECT
private slots:
    // QtTest takes the rows from the slot ending in _data and runs the slot of the same name once
    // for each row.
    void minuteMap_data();
    void minuteMap();
    void minuteMapRefused_data();
    void minuteMapRefused();
    void timeSlices_data();
    void timeSlices();
    void monthMap_data();
    void monthMap();
    void fileList_data();
    void fileList();
    void fileRecordsStartFromTheName();
    void fileQueryBodyByteForByte();
    void recordTypeMasks_data();
    void recordTypeMasks();
    void archiveRecordContains();
    void streamInfoFromTheHeader_data();
    void streamInfoFromTheHeader();
    void shortHeaderIsRefusedUnread();
};

// One letter stands for one minute from midnight, so a letter's index is its minute of the day.
// Equal neighbours join into one record, and C leaves a gap.
void TestRecordFormats::minuteMap_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("ordinaryOn");
    QTest::addColumn<Recs>("expected");
    const uint a = 0x5451FF, b = 0x00FF00, j = 0xFF00FF;
    QTest::newRow("nothing recorded") << QByteArray(1440, 'C') << 0 << true << Recs{};
    // 23:59 always starts a record of its own.
    QTest::newRow("all day") << QByteArray(1440, 'A') << 0 << true
                             << Recs{{at(0, 0), 1439 * 60000LL, a}, {at(23, 59), 60000, a}};
    // Letters 0 and 1 join into 120000 ms from 00:00; letter 2 differs, so a new record starts at
    // 00:02.
    QTest::newRow("A A B") << QByteArray("AAB") + QByteArray(1437, 'C') << 0 << true
                           << Recs{{at(0, 0), 120000, a}, {at(0, 2), 60000, b}};
    // Choice 3 drops the two A minutes but does not move B, which still starts at 00:02.
    QTest::newRow("motion only") << QByteArray("AAB") + QByteArray(1437, 'C') << 3 << true
                                 << Recs{{at(0, 2), 60000, b}};
    // Choice 2 drops the A, yet both J minutes stay, joined into one record from 00:01.
    QTest::newRow("vehicle under every choice") << QByteArray("AJJ") + QByteArray(1437, 'C') << 2 << true
                                                << Recs{{at(0, 1), 120000, j}};
    // Here the filter drops the A, not the choice, which is 0 as in the rows that show A.
    QTest::newRow("ordinary switched off") << QByteArray("ACB") + QByteArray(1437, 'C') << 0 << false
                                           << Recs{{at(0, 2), 60000, b}};
    // Z gets the colour of A and joins like any letter: two of them give one record of two
    // minutes.
    QTest::newRow("unknown letter is ordinary") << QByteArray("ZZ") + QByteArray(1438, 'C') << 1 << true
                                                << Recs{{at(0, 0), 120000, a}};
    // 1444 letters are accepted and the last four make no record, while 1439 are refused in
    // minuteMapRefused().
    QTest::newRow("letters after 1440 unread") << QByteArray(1440, 'C') + "AAAA" << 0 << true << Recs{};
}

void TestRecordFormats::minuteMap()
{
    QFETCH(QByteArray, stream);
    QFETCH(int, choice);
    QFETCH(bool, ordinaryOn);
    QFETCH(Recs, expected);
    RecordReplies::DayHead head;
    QString text;
    // Reading and building are two steps: this one checks the reply and gives out the day and the
    // letters, from which minuteRecords() makes the records.
    QCOMPARE(RecordReplies::readMinuteMap(minuteMapReply(stream).constData(), &head, &text), 0);
    QCOMPARE(head.channelId, 2);
    QCOMPARE(head.day, kDay);
    RecordFilters filters;
    filters.ordinary = ordinaryOn;
    const std::vector<ArchiveRecordPtr> records =
        RecordReplies::minuteRecords(head.day, text, filters, choice, "NVR_CH_02");
    QCOMPARE(simple(records), expected);
    for (const ArchiveRecordPtr& r : records) {
        // A record of the minute map has its clip set to its full span; one made from a file name
        // keeps a clip of 0 to 0.
        QCOMPARE(r->clipStart(), r->startTime());
        QCOMPARE(r->clipEnd(), r->startTime() + r->duration());
        QCOMPARE(r->deviceId, std::string("NVR_CH_02"));
    }
}

// Each row spoils one thing in a reply: the number of letters, the attribute, the root, the XML or
// the day.
void TestRecordFormats::minuteMapRefused_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::newRow("1439 letters") << minuteMapReply(QByteArray(1439, 'A'));
    QTest::newRow("no stream") << QByteArray("<RESPONSE_PARAM ChannelId=\"1\" Time=\"20240305\"/>");
    QTest::newRow("other root") << QByteArray("<REQUEST_PARAM ChannelId=\"1\" Time=\"20240305\" Stream=\"")
                                       + QByteArray(1440, 'A') + "\"/>";
    QTest::newRow("not xml") << QByteArray("<RESPONSE_PARAM Stream=");
    QTest::newRow("day 32") << minuteMapReply(QByteArray(1440, 'A'), "20240332");
    QTest::newRow("day with letters") << minuteMapReply(QByteArray(1440, 'A'), "2024030x");
    QTest::newRow("no day") << minuteMapReply(QByteArray(1440, 'A'), "");
}

void TestRecordFormats::minuteMapRefused()
{
    QFETCH(QByteArray, xml);
    RecordReplies::DayHead head;
    QString stream;
    QCOMPARE(RecordReplies::readMinuteMap(xml.constData(), &head, &stream), -1);
    // A null reply gives the same -1 as a malformed one.
    QCOMPARE(RecordReplies::readMinuteMap(nullptr, &head, &stream), -1);
}

// A slice is a start and an end, each of six digits HHMMSS, then a letter; commas part the slices.
void TestRecordFormats::timeSlices_data()
{
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("slices");
    QTest::addColumn<Recs>("expected");
    // 240000 is no time of day but is taken as an end, so the slice lasts the full hour to
    // midnight.
    QTest::newRow("up to midnight") << "20240305" << "230000-240000-D"
                                    << Recs{{at(23, 0), 3600 * 1000LL, 0xFF0000}};
    // 08:00:00 to 08:30:15 is 1815 s. The letter A has another colour here than in the minute map,
    // where it is 0x5451FF.
    QTest::newRow("ordinary is blue here") << "20240305" << "080000-083015-A,090000-090001-K"
                                           << Recs{{at(8, 0), 1815 * 1000LL, 0x0000FF}, {at(9, 0), 1000, 0x808000}};
    QTest::newRow("nothing and filtered") << "20240305" << "080000-090000-C,100000-110000-F" << Recs{};
    QTest::newRow("two pieces and empty ones passed over") << "20240305" << ",080000-090000,,100000-100010-B,"
                                                           << Recs{{at(10, 0), 10000, 0x00FF00}};
    // Such a slice is kept, with a duration of minus one hour. archiveRecordContains() shows that
    // a record of negative duration contains neither its start nor an earlier time.
    QTest::newRow("end before start") << "20240305" << "100000-090000-A" << Recs{{at(10, 0), -3600 * 1000LL, 0x0000FF}};
    // An hour of 25, times of four digits and a letter within a time each cost that slice, not the
    // whole reply.
    QTest::newRow("bad times passed over") << "20240305" << "250000-260000-A,1000-1100-A,10a000-110000-A" << Recs{};
    QTest::newRow("no day") << "" << "080000-090000-A" << Recs{};
    QTest::newRow("bad day") << "20241305" << "080000-090000-A" << Recs{};
    QTest::newRow("empty") << "20240305" << "" << Recs{};
}

void TestRecordFormats::timeSlices()
{
    QFETCH(QString, day);
    QFETCH(QString, slices);
    QFETCH(Recs, expected);
    RecordFilters filters;
    filters.human_shape = false; // F is filtered
    const QByteArray xml = "<RESPONSE_PARAM ChannelId=\"1\" Time=\"" + day.toLatin1() + "\" TimeSliceInfo=\""
                           + slices.toLatin1() + "\"/>";
    RecordReplies::DayHead head;
    QString text;
    // The result is 0 in every row, even without a usable day: unlike readMinuteMap(), this leaves
    // the day to sliceRecords(), which then returns no records.
    QCOMPARE(RecordReplies::readTimeSlices(xml.constData(), &head, &text), 0);
    QCOMPARE(text, slices);
    QCOMPARE(simple(RecordReplies::sliceRecords(head.time, text, filters, "x")), expected);
    QCOMPARE(RecordReplies::readTimeSlices("<OTHER TimeSliceInfo=\"\"/>", &head, &text), -1);
    int64_t start = 0, duration = 0;
    // A null day or a null slice is reported as -1.
    QCOMPARE(RecordReplies::parseSliceTimes(QString(), "080000-090000-A", &start, &duration), -1);
    QCOMPARE(RecordReplies::parseSliceTimes("20240305", QString(), &start, &duration), -1);
}

void TestRecordFormats::monthMap_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("read");
    QTest::addColumn<int>("channel");
    QTest::newRow("month") << QByteArray(R"(<RESPONSE_PARAM Time="202403" ChannelId="3" RecordData="0110"/>)")
                           << true << 3;
    // An empty map counts as a failed read, just as a missing month does.
    QTest::newRow("no data") << QByteArray(R"(<RESPONSE_PARAM Time="202403" ChannelId="3" RecordData=""/>)")
                             << false << 0;
    QTest::newRow("no time") << QByteArray(R"(<RESPONSE_PARAM ChannelId="3" RecordData="01"/>)") << false << 0;
    QTest::newRow("other root") << QByteArray(R"(<X Time="202403" RecordData="01"/>)") << false << 0;
    QTest::newRow("not xml") << QByteArray("RecordData=") << false << 0;
}

void TestRecordFormats::monthMap()
{
    QFETCH(QByteArray, xml);
    QFETCH(bool, read);
    QFETCH(int, channel);
    std::string month, days;
    int channelId = 0;
    QCOMPARE(RecordReplies::readMonthMap(xml.constData(), &month, &channelId, &days), read);
    // The outputs are looked at after a successful read alone. The map stays a string of digits,
    // one character for each day.
    if (read) {
        QCOMPARE(month, std::string("202403"));
        QCOMPARE(channelId, channel);
        QCOMPARE(days, std::string("0110"));
    }
}

void TestRecordFormats::fileList_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("result");
    QTest::addColumn<QList<int>>("durations");
    // Durations come in seconds and are kept in milliseconds: 61 becomes 61000. A file without one
    // gets 1800000, half an hour. The second element is named x and still counts as a file.
    QTest::newRow("two files") << QByteArray(R"(<RESPONSE_PARAM FileCount="2"><File FilePath="/r/083015.mp4" FileLength="99" FileDuration="61"/><x FilePath="/r/120000.mp4"/></RESPONSE_PARAM>)")
                               << 0 << QList<int>{61000, 1800000};
    // A duration that is present but unreadable becomes 0, not the half hour of a missing one.
    QTest::newRow("duration not a number") << QByteArray(R"(<RESPONSE_PARAM><f FileDuration="ten"/></RESPONSE_PARAM>)")
                                           << 0 << QList<int>{0};
    // 2147483000 is the largest whole number of seconds, in milliseconds, that fits a 32-bit int;
    // one second more would overflow.
    QTest::newRow("huge duration kept in range") << QByteArray(R"(<RESPONSE_PARAM><f FileDuration="99999999999"/></RESPONSE_PARAM>)")
                                                 << 0 << QList<int>{2147483 * 1000};
    // A sound reply without files gives -2, which a caller paging through the list can tell from
    // the -1 of a bad reply.
    QTest::newRow("last page") << QByteArray(R"(<RESPONSE_PARAM FileCount="2"/>)") << -2 << QList<int>{};
    QTest::newRow("other root") << QByteArray(R"(<REQUEST_PARAM><f/></REQUEST_PARAM>)") << -1 << QList<int>{};
    QTest::newRow("not xml") << QByteArray("<RESPONSE_PARAM") << -1 << QList<int>{};
}

void TestRecordFormats::fileList()
{
    QFETCH(QByteArray, xml);
    QFETCH(int, result);
    QFETCH(QList<int>, durations);
    RecordFileQuery query;
    QCOMPARE(query.parseResponse(xml.constData()), result);
    QList<int> got;
    for (const RecordFileInfo& f : query.results)
        got.append(f.duration);
    QCOMPARE(got, durations);
    if (QByteArray(QTest::currentDataTag()) == "two files") {
        QCOMPARE(query.results[0].FilePath, std::string("/r/083015.mp4"));
        QCOMPARE(query.results[0].FileLength, std::string("99"));
        // The count stands on the root element and is copied to the files.
        QCOMPARE(query.results[1].FileCount, std::string("2"));
        // A second page appends.
        QCOMPARE(query.parseResponse(xml.constData()), 0);
        QCOMPARE(int(query.results.size()), 4);
        // Since results pile up from page to page, a new search needs them cleared first.
        query.clearResults();
        QVERIFY(query.results.empty());
    }
}

// The start time is the first six characters after the last "/", put on the given day. Of the five
// files two yield a record; the others are passed over.
void TestRecordFormats::fileRecordsStartFromTheName()
{
    std::vector<RecordFileInfo> files(5);
    files[0].FilePath = "/mnt/disk/083015-090000-A.mp4";
    files[0].duration = 5000;
    files[1].FilePath = "083015.mp4";     // no "/"
    files[2].FilePath = "/mnt/disk/0830"; // too short for a time
    // Hour 25 and minute 60 do not exist, so six digits alone are not enough.
    files[3].FilePath = "/mnt/disk/256000.mp4";
    files[4].FilePath = "/a/b/235959";
    const std::vector<ArchiveRecordPtr> records = RecordReplies::fileRecords(files, "20240305", "dev");
    QCOMPARE(int(records.size()), 2);
    QCOMPARE(records[0]->startTime(), at(8, 30, 15));
    QCOMPARE(records[0]->duration(), 5000);
    QCOMPARE(records[0]->filePath, files[0].FilePath);
    QCOMPARE(records[0]->colour, ArchiveRecord::kNewColour);
    // A file's record is not coloured on the time line.
    QCOMPARE(records[0]->clipStart(), 0);
    QCOMPARE(records[0]->clipEnd(), 0);
    QCOMPARE(records[1]->startTime(), at(23, 59, 59));
    // Without a full date no file can be placed in time, so the list is empty.
    QVERIFY(RecordReplies::fileRecords(files, "2024", "dev").empty());
}

void TestRecordFormats::fileQueryBodyByteForByte()
{
    RecordFileQuery query;
    // A query left as constructed covers the whole of the current day.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    QCOMPARE(QByteArray::fromStdString(query.body()),
             QByteArray("<REQUEST_PARAM\nRecordMode=\"ALL\"\nStartTime=\"") + today.toLatin1()
                 + " 00:00:00\"\nEndTime=\"" + today.toLatin1()
                 + " 23:59:59\"\nMediaType=\"AUDIOVIDEO\"\nStreamIndex=\"0\"\nMinSize=\"-1\"\nMaxSize=\"-1\"\nPage=\"0\"\n/>");
    query.StartTime = "20240305 00:00:00";
    query.EndTime = "20240305 23:59:59";
    query.MediaType = "VIDEO";
    query.StreamIndex = 2;
    query.Page = 11;
    QCOMPARE(QByteArray::fromStdString(query.body()),
             QByteArray("<REQUEST_PARAM\nRecordMode=\"ALL\"\nStartTime=\"20240305 00:00:00\"\n"
                        "EndTime=\"20240305 23:59:59\"\nMediaType=\"VIDEO\"\nStreamIndex=\"2\"\n"
                        "MinSize=\"-1\"\nMaxSize=\"-1\"\nPage=\"11\"\n/>"));
}

void TestRecordFormats::recordTypeMasks_data()
{
    QTest::addColumn<QStringList>("on");
    QTest::addColumn<int>("mask");
    // 0x17CD has nine bits set for eleven switches: out_of_bounds and area add nothing, as the row
    // below shows.
    QTest::newRow("all") << QStringList{"*"} << 0x17CD;
    QTest::newRow("ordinary only") << QStringList{"ordinary"} << 0x1;
    QTest::newRow("out of bounds and area only") << QStringList{"out_of_bounds", "area"} << 0;
    QTest::newRow("none") << QStringList{} << 0;
    QTest::newRow("alarm and parabola") << QStringList{"alarm", "high_parabola"} << 0x1004;
}

void TestRecordFormats::recordTypeMasks()
{
    QFETCH(QStringList, on);
    QFETCH(int, mask);
    RecordFilters f;
    const bool all = on == QStringList{"*"};
    // Assigns the switch either way, so no default of RecordFilters slips into a row's mask.
    auto set = [&](bool& flag, const char* name) { flag = all || on.contains(QLatin1String(name)); };
    set(f.ordinary, "ordinary");
    set(f.move, "move");
    set(f.alarm, "alarm");
    set(f.out_of_bounds, "out_of_bounds");
    set(f.area, "area");
    set(f.vehicle_shape, "vehicle_shape");
    set(f.human_shape, "human_shape");
    set(f.license_plate, "license_plate");
    set(f.human_face, "human_face");
    set(f.animal, "animal");
    set(f.high_parabola, "high_parabola");
    QCOMPARE(f.mask(), mask);
    QCOMPARE(RecordFilters().mask(), 0x17CD);
    // Even the default filters, whose mask is the full one, do not show the letter for nothing
    // recorded.
    QVERIFY(!RecordLetter::of('C').shownBy(RecordFilters()));
}

// The start belongs to the record and the end does not: 1000 plus 500 covers 1000 to 1499.
void TestRecordFormats::archiveRecordContains()
{
    ArchiveRecord r;
    r.startMs = 1000;
    r.durationMs = 500;
    QVERIFY(!r.contains(999));
    QVERIFY(r.contains(1000));
    QVERIFY(r.contains(1499));
    QVERIFY(!r.contains(1500));
    r.durationMs = -500;
    QVERIFY(!r.contains(1000));
    QVERIFY(!r.contains(700));
}

// The count comes from the device's header, so it is held between 0 and 256, the size of the
// field, before it sets the length of a copy.
void TestRecordFormats::streamInfoFromTheHeader_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("copied");
    QTest::newRow("ten bytes") << 10 << 10;
    QTest::newRow("negative count") << -5 << 0;
    QTest::newRow("huge count") << 100000 << 256;
    QTest::newRow("the whole field") << 256 << 256;
}

void TestRecordFormats::streamInfoFromTheHeader()
{
    QFETCH(int, count);
    QFETCH(int, copied);
    const std::vector<unsigned char> h = header(count);
    VideoStreamInfo v;
    // A non-zero fill shows fields the builder leaves unwritten: reserved and the tail of extra
    // must come out as 0.
    std::memset(&v, 0x5A, sizeof(v));
    QVERIFY(StreamInfoBuilder::video(h.data(), int(h.size()), &v));
    QCOMPARE(v.reserved, 0);
    QCOMPARE(std::memcmp(v.codec, h.data() + 36, 32), 0);
    QCOMPARE(v.headerWord292, wordAt(h, 292));
    QCOMPARE(v.headerWord296, wordAt(h, 296));
    QCOMPARE(v.headerWord304, wordAt(h, 304));
    // Multiplied unsigned because the product passes 32 bits: on a little-endian machine
    // 0x655E5750 times 4 wraps to 0x95795D40, and signed overflow would be undefined.
    QCOMPARE(uint32_t(v.headerWord304x4), uint32_t(wordAt(h, 304)) * 4u);
    QCOMPARE(v.headerWord308, wordAt(h, 308));
    QCOMPARE(v.extradataCount, copied);
    QCOMPARE(std::memcmp(v.extra, h.data() + 312, size_t(copied)), 0);
    for (int i = copied; i < 256; ++i)
        QCOMPARE(int(v.extra[i]), 0);

    AudioStreamInfo a;
    QVERIFY(StreamInfoBuilder::audio(h.data(), int(h.size()), &a));
    QVERIFY(StreamInfoBuilder::hasAudio(h.data(), int(h.size())));
    // The audio codec begins at 572, right after the four bytes of the count at 568.
    QCOMPARE(std::memcmp(a.codec, h.data() + 572, 32), 0);
    QCOMPARE(a.sampleRate, wordAt(h, 828));
    QCOMPARE(a.bitsPerSample, wordAt(h, 832));
    QCOMPARE(a.channels, wordAt(h, 836));
    // The last two words change places.
    QCOMPARE(a.headerWord844, wordAt(h, 844));
    QCOMPARE(a.headerWord840, wordAt(h, 840));
    // Read by raw offset, because the named fields alone would not show where they lie in the
    // struct: the word from 844 must come first, at 48.
    int32_t at48, at52;
    std::memcpy(&at48, reinterpret_cast<const char*>(&a) + 48, 4);
    std::memcpy(&at52, reinterpret_cast<const char*>(&a) + 52, 4);
    QCOMPARE(at48, wordAt(h, 844));
    QCOMPARE(at52, wordAt(h, 840));
}

// A block of its own size on the heap, so that a read past it is caught
// by the address sanitizer.
void TestRecordFormats::shortHeaderIsRefusedUnread()
{
    // 600 bytes already reach past the audio flag and the count, and 1359 is one byte short; both
    // are still refused.
    for (int len : {0, 600, 1359}) {
        // Exactly the length given, so that a sanitizer sees a read past it.
        std::unique_ptr<unsigned char[]> cut(new unsigned char[size_t(len)]);
        // The flag bytes are non-zero, so a false from hasAudio() can't come from reading an empty
        // flag.
        std::memset(cut.get(), 0xFF, size_t(len));
        VideoStreamInfo v;
        AudioStreamInfo a;
        QVERIFY(!StreamInfoBuilder::video(cut.get(), len, &v));
        QVERIFY(!StreamInfoBuilder::audio(cut.get(), len, &a));
        QVERIFY(!StreamInfoBuilder::hasAudio(cut.get(), len));
    }
    VideoStreamInfo v;
    // A null header is refused even when the length given is sufficient.
    QVERIFY(!StreamInfoBuilder::video(nullptr, 1360, &v));
}

// Runs without a GUI application, so these tests need no display.
QTEST_GUILESS_MAIN(TestRecordFormats)
#include "tst_recordformats.moc"
