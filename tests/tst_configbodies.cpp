// The readers of the configuration pages' replies (2500, 2505, 3020, 3500,
// 3502) and the bodies of their writes (2520, 2525, 3025, 3501, 3503),
// without any widget: what a reply gives and what a write sends, byte for
// byte.
#include "config/CloudConfigFormat.h"
#include "config/DiskListXml.h"
#include "config/GeneralConfigXml.h"
#include "config/RebootScheduleXml.h"
#include "config/TimeConfigXml.h"

#include <QtTest>

namespace {

// Every byte of a literal, a zero byte inside it too.
template <size_t N>
QByteArray bytes(const char (&text)[N])
{
    // N counts the literal's closing zero as well, hence N - 1.
    return QByteArray(text, int(N - 1));
}

// An apostrophe, the three blanks an attribute would fold and a zero byte,
// as bytes and as a text.
const QByteArray kAwkward = bytes("it's\ta\nb\rc\0d");
// The size is passed because fromUtf8 would otherwise stop at the zero byte. This must stay below
// kAwkward, as objects in one file are initialized in the order they are defined.
const QString kAwkwardText = QString::fromUtf8(kAwkward.constData(), kAwkward.size());

// A filled form shared by the time tests, which change only the fields they are about. The row
// values count from 0, as list positions do, while the body counts from 1.
TimeConfigForm timeForm()
{
    TimeConfigForm f;
    f.zone = 13;
    f.format = 1;
    f.time = QStringLiteral("2026-03-05 07:08:09");
    f.dstEnabled = true;
    f.advance = false;
    f.adjust = QStringLiteral("30");
    f.startRows[0] = 2;
    f.startRows[1] = 4;
    f.startRows[2] = 6;
    f.startTime = QStringLiteral("02:00");
    f.endRows[0] = 9;
    f.endRows[1] = 0;
    f.endRows[2] = 0;
    f.endTime = QStringLiteral("03:30");
    return f;
}

// A rule as "month week weekday HH:mm" rows plus one, for comparing.
QString ruleText(const std::optional<DstRule>& r)
{
    // A missing rule gives "none" and a rule without a usable time ends in "-", so the two cases
    // stay apart in the comparison.
    if (!r)
        return QStringLiteral("none");
    return QStringLiteral("%1 %2 %3 %4")
        .arg(r->monthRow)
        .arg(r->weekRow)
        .arg(r->weekdayRow)
        .arg(r->time.isValid() ? r->time.toString("HH:mm") : QStringLiteral("-"));
}

} // namespace

// Each slot with a _data partner runs once per row of that table. The tests hand text straight to
// the readers and body builders, so they need no device and share no changing state.
class TestConfigBodies : public QObject {
    Q_OBJECT
private slots:
    void timeBody_data();
    void timeBody();
    void timeReplyAttributes_data();
    void timeReplyAttributes();
    void timeReplySummerTime_data();
    void timeReplySummerTime();

    void generalBody();
    void generalBodyKeepsApostropheBlanksAndNul();
    void generalReply_data();
    void generalReply();
    void resolutionList_data();
    void resolutionList();

    void rebootBody_data();
    void rebootBody();
    void rebootReply_data();
    void rebootReply();

    void diskBodies();
    void diskListSkipsWhatCannotBeListed();
    void diskNumberAndSizes_data();
    void diskNumberAndSizes();
    void storagePolicy_data();
    void storagePolicy();

    void cloudBodyEscapesApostropheAndBlanksKeepsNul();
};

void TestConfigBodies::timeBody_data()
{
    QTest::addColumn<bool>("advance");
    QTest::addColumn<bool>("dst");
    // Holds only the two lines that depend on the flags; the rest of the body is the same for each
    // row.
    QTest::addColumn<QByteArray>("summer");
    // The sign of OffSet carries the direction: 30 delayed is sent as 30, and 30 in advance as
    // -30.
    QTest::newRow("delayed") << false << true
                             << QByteArray("Enable=\"1\"\r\nOffSet=\"30\"\r\n");
    QTest::newRow("advance") << true << true << QByteArray("Enable=\"1\"\r\nOffSet=\"-30\"\r\n");
    // Off, the rule and the shift still go.
    QTest::newRow("off") << true << false << QByteArray("Enable=\"0\"\r\nOffSet=\"-30\"\r\n");
}

void TestConfigBodies::timeBody()
{
    QFETCH(bool, advance);
    QFETCH(bool, dst);
    QFETCH(QByteArray, summer);
    TimeConfigForm f = timeForm();
    f.advance = advance;
    f.dstEnabled = dst;
    // Zone 13 and format 1 go out unchanged, but each rule row goes out one higher: rows 2, 4, 6
    // with 02:00 become 3:5:7:02:00, and rows 9, 0, 0 with 03:30 become 10:1:1:03:30.
    QCOMPARE(TimeConfigXml::body(f),
             "<TimeConfig\r\nEnable=\"1\"\r\nTimezone=\"13\"\r\nFormat=\"1\"\r\nTime=\"2026-03-05 07:08:09\"\r\n>"
             "\r\n<SummerTime\r\n"
                 + summer
                 + "WeekStartTime=\"3:5:7:02:00\"\r\nWeekEndTime=\"10:1:1:03:30\"\r\n/>\r\n</TimeConfig>");
}

void TestConfigBodies::timeReplyAttributes_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("zone");   // -1: not given
    QTest::addColumn<int>("format"); // -1: not given
    QTest::addColumn<QString>("time"); // empty: not given
    // Attributes may come in any order and numbers without leading zeros; 3 is also the highest
    // format accepted.
    QTest::newRow("single digits, any order")
        << QByteArray("<TimeConfig Time=\"2026-3-5 7:08:09\" Timezone=\"13\" Format=\"3\"/>") << 13 << 3
        << "2026-03-05 07:08:09";
    // Zones run from 0 to 33 and formats from 0 to 3, so 34 and 4 are the first values dropped.
    QTest::newRow("zone and format past their tables")
        << QByteArray("<X Timezone=\"34\" Format=\"4\"/>") << -1 << -1 << QString();
    QTest::newRow("negative zone") << QByteArray("<X Timezone=\"-1\" Format=\"-2\"/>") << -1 << -1 << QString();
    QTest::newRow("last zone") << QByteArray("<X Timezone=\"33\" Format=\"0\"/>") << 33 << 0 << QString();
    QTest::newRow("time without colon") << QByteArray("<X Time=\"2026-3-5\"/>") << -1 << -1 << QString();
    // The time needs all six numbers; a missing seconds field isn't filled in with 0.
    QTest::newRow("five numbers") << QByteArray("<X Time=\"2026-3-5 7:08\"/>") << -1 << -1 << QString();
    // Six numbers aren't enough either: they must make a real date and time, which 30 February and
    // hour 24 don't.
    QTest::newRow("no such day") << QByteArray("<X Time=\"2026-2-30 7:08:09\"/>") << -1 << -1 << QString();
    QTest::newRow("hour 24") << QByteArray("<X Time=\"2026-2-3 24:00:00\"/>") << -1 << -1 << QString();
    // The year doesn't fit a 32-bit int and must give no time, not one made from a wrapped number.
    QTest::newRow("huge numbers")
        << QByteArray("<X Time=\"99999999999-1-1 1:1:1\"/>") << -1 << -1 << QString();
}

void TestConfigBodies::timeReplyAttributes()
{
    QFETCH(QByteArray, xml);
    QFETCH(int, zone);
    QFETCH(int, format);
    QFETCH(QString, time);
    const TimeConfigReply r = TimeConfigXml::read(xml.constData());
    // The reply stays valid even when none of its attributes can be used. Each field is optional
    // by itself, so a caller has to check the fields and not just this flag. The element's name
    // doesn't matter, as the rows with X show.
    QVERIFY(r.valid);
    QCOMPARE(r.zone.value_or(-1), zone);
    QCOMPARE(r.format.value_or(-1), format);
    QCOMPARE(r.time ? r.time->toString("yyyy-MM-dd HH:mm:ss") : QString(), time);
}

void TestConfigBodies::timeReplySummerTime_data()
{
    QTest::addColumn<QByteArray>("child");
    QTest::addColumn<int>("enabled"); // -1 not given, 0, 1
    QTest::addColumn<int>("advance"); // -1 not given, 0, 1
    QTest::addColumn<QString>("adjust");
    QTest::addColumn<QString>("start");
    // The reader splits the signed offset: -60 becomes advance with the text 60, while 45 is
    // delayed and keeps its text. An Enable of 2 counts as on.
    QTest::newRow("advance 60") << QByteArray("<S Enable=\"1\" OffSet=\"-60\"/>") << 1 << 1 << "60" << "none";
    QTest::newRow("delayed 45 as it came") << QByteArray("<S Enable=\"2\" OffSet=\"45\"/>") << 1 << 0 << "45"
                                           << "none";
    // Zero has no sign to go by and is read as advance, so only an offset above 0 means delayed.
    QTest::newRow("0 is advance") << QByteArray("<S Enable=\"0\" OffSet=\"0\"/>") << 0 << 1 << "0" << "none";
    // The reverse of what the body does: 3:5:7 gives rows 2, 4, 6, and the time 2:0 is padded to
    // 02:00.
    QTest::newRow("rule") << QByteArray("<S WeekStartTime=\"3:5:7:2:0\"/>") << -1 << -1 << "" << "2 4 6 02:00";
    // A 0 lies below the first entry but still gives row 0, not -1.
    QTest::newRow("rule of zeros") << QByteArray("<S WeekStartTime=\"0:0:0:0:0\"/>") << -1 << -1 << ""
                                   << "0 0 0 00:00";
    // Of "::12::5" only 12 and 5 remain, so they move up to month and week: rows 11 and 4. The
    // weekday, hour and minute are then missing and count as 0.
    QTest::newRow("empty fields skipped, missing ones 0")
        << QByteArray("<S WeekStartTime=\"::12::5\"/>") << -1 << -1 << "" << "11 4 0 00:00";
    // Month 13, week 6 and weekday 8 each lie one past their list and give -1, and hour 25 makes
    // the time invalid. The sixth field is ignored.
    QTest::newRow("past the lists") << QByteArray("<S WeekStartTime=\"13:6:8:25:0:9\"/>") << -1 << -1 << ""
                                    << "-1 -1 -1 -";
    // A child that holds anything is not read.
    QTest::newRow("child with content")
        << QByteArray("<S Enable=\"1\" OffSet=\"-30\" WeekStartTime=\"3:5:7:2:0\"><X/></S>") << -1 << -1 << ""
        << "none";
}

void TestConfigBodies::timeReplySummerTime()
{
    QFETCH(QByteArray, child);
    QFETCH(int, enabled);
    QFETCH(int, advance);
    QFETCH(QString, adjust);
    QFETCH(QString, start);
    // The line breaks put blank text around the child, as in the body that is written, and the
    // reader must still find the child.
    const QByteArray xml = "<TimeConfig Timezone=\"1\">\r\n" + child + "\r\n</TimeConfig>";
    const TimeConfigReply r = TimeConfigXml::read(xml.constData());
    QCOMPARE(r.dstEnabled ? int(*r.dstEnabled) : -1, enabled);
    QCOMPARE(r.advance ? int(*r.advance) : -1, advance);
    QCOMPARE(r.adjustText, adjust);
    QCOMPARE(ruleText(r.start), start);
    // No row has an end rule, so a start rule alone must not fill it.
    QVERIFY(!r.end);
}

void TestConfigBodies::generalBody()
{
    GeneralConfigForm f;
    f.language = "English";
    f.transparency = 5; // any other index is the third entry
    f.devId = QStringLiteral("12");
    f.resolution = QStringLiteral("1920*1080");
    f.guideEnable = true;
    // The last attribute is followed by a bare newline where the others have a carriage return
    // too; the comparison is byte for byte, so the difference has to be kept.
    QCOMPARE(GeneralConfigXml::body(f),
             QByteArray("<GeneralConfig\r\nLanguage=\"English\"\r\nTransparency=\"2\"\r\nDevID=\"12\"\r\n"
                        "Resolution=\"1920*1080\"\r\nGuideEnable=\"1\"\n/>"));
    // Values that came from the recorder cannot end their attribute.
    f.language = "a\"b";
    f.devId = QStringLiteral("<&>");
    f.transparency = 0;
    f.guideEnable = false;
    // The ampersand must be escaped once only: if it were replaced after the angle brackets, &lt;
    // would turn into &amp;lt;.
    QCOMPARE(GeneralConfigXml::body(f),
             QByteArray("<GeneralConfig\r\nLanguage=\"a&quot;b\"\r\nTransparency=\"0\"\r\nDevID=\"&lt;&amp;&gt;\"\r\n"
                        "Resolution=\"1920*1080\"\r\nGuideEnable=\"0\"\n/>"));
}

// The pages' bodies escape markup alone: what the recorder sent goes back
// as it came.
void TestConfigBodies::generalBodyKeepsApostropheBlanksAndNul()
{
    // Transparency and GuideEnable are left alone, so the zeros expected below are the form's
    // defaults. The language is held as bytes and the device id as a QString, and both have to
    // give the same bytes.
    GeneralConfigForm f;
    f.language = kAwkward;
    f.devId = kAwkwardText;
    f.resolution = QStringLiteral("1920*1080");
    QCOMPARE(GeneralConfigXml::body(f),
             "<GeneralConfig\r\nLanguage=\"" + kAwkward + "\"\r\nTransparency=\"0\"\r\nDevID=\"" + kAwkward
                 + "\"\r\nResolution=\"1920*1080\"\r\nGuideEnable=\"0\"\n/>");
}

void TestConfigBodies::generalReply_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("transparency"); // -1 not given
    QTest::addColumn<int>("guide");        // -1 not given
    QTest::addColumn<QByteArray>("language");
    QTest::newRow("translucent, enabled")
        << QByteArray("<GeneralConfig Language=\"English\" Transparency=\"1\" GuideEnable=\"1\"/>") << true << 1
        << 1 << QByteArray("English");
    // Only 0 and 1 keep their meaning as a transparency; 5 becomes 2, the same entry the body
    // falls back to. For GuideEnable, "true" isn't 1 and so reads as off.
    QTest::newRow("other values") << QByteArray("<G Transparency=\"5\" GuideEnable=\"true\"/>") << true << 2 << 0
                                  << QByteArray();
    // An attribute that is present but empty still counts as given: the transparency becomes 2,
    // where a missing one would stay at -1.
    QTest::newRow("empty values") << QByteArray("<G Transparency=\"\" GuideEnable=\"0\"/>") << true << 2 << 0
                                  << QByteArray();
    // 17 letters go in and A to O, the first 15, come out.
    QTest::newRow("language cut to 15 bytes") << QByteArray("<G Language=\"ABCDEFGHIJKLMNOPQ\"/>") << true << -1
                                              << -1 << QByteArray("ABCDEFGHIJKLMNO");
    // Content of either kind, text or a child, makes the whole reply invalid, and the attributes
    // that were readable aren't reported.
    QTest::newRow("element with content")
        << QByteArray("<G Transparency=\"1\" GuideEnable=\"1\">text</G>") << false << -1 << -1 << QByteArray();
    QTest::newRow("element with a child")
        << QByteArray("<G Transparency=\"1\"><X/></G>") << false << -1 << -1 << QByteArray();
    QTest::newRow("not XML") << QByteArray("<G Transparency=\"1\"") << false << -1 << -1 << QByteArray();
    // An empty string is not a null pointer; null is tried separately at the end of the test.
    QTest::newRow("nothing") << QByteArray("") << false << -1 << -1 << QByteArray();
}

void TestConfigBodies::generalReply()
{
    QFETCH(QByteArray, xml);
    QFETCH(bool, valid);
    QFETCH(int, transparency);
    QFETCH(int, guide);
    QFETCH(QByteArray, language);
    const GeneralConfigReply r = GeneralConfigXml::read(xml.constData());
    QCOMPARE(r.valid, valid);
    QCOMPARE(r.transparency.value_or(-1), transparency);
    QCOMPARE(r.guideEnable ? int(*r.guideEnable) : -1, guide);
    // A missing language and an empty one look the same here, since both compare as an empty
    // array.
    QCOMPARE(r.language.value_or(QByteArray()), language);
    QVERIFY(!GeneralConfigXml::read(nullptr).valid);
}

void TestConfigBodies::resolutionList_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("entries");
    // The comma closes an entry and doesn't merely separate two, so text after the last comma is
    // dropped, as the next row shows.
    QTest::newRow("comma after each") << "1024*768,1920*1080," << QStringList{"1024*768", "1920*1080"};
    QTest::newRow("last one lost") << "1024*768,1920*1080" << QStringList{"1024*768"};
    // Reading stops at the first empty entry. A leading comma is such an entry, so nothing after
    // it is listed.
    QTest::newRow("starts with a comma") << ",1024*768," << QStringList{};
    QTest::newRow("empty entry ends it") << "a,,b," << QStringList{"a"};
    QTest::newRow("empty") << "" << QStringList{};
}

void TestConfigBodies::resolutionList()
{
    QFETCH(QString, list);
    QFETCH(QStringList, entries);
    QCOMPARE(GeneralConfigXml::resolutionList(list), entries);
}

void TestConfigBodies::rebootBody_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QByteArray>("enableDay");
    // The page's rows and the day numbers sent differ at the ends: row 0 is sent as day 8, row 7
    // as day 0, and row 8 as Enable 0 with day 0. Rows between them, such as 3, go out as they
    // are.
    QTest::newRow("Close") << 8 << QByteArray("Enable=\"0\"\r\nDay=\"0\"");
    QTest::newRow("Everyday") << 0 << QByteArray("Enable=\"1\"\r\nDay=\"8\"");
    QTest::newRow("Sunday") << 7 << QByteArray("Enable=\"1\"\r\nDay=\"0\"");
    QTest::newRow("Wednesday") << 3 << QByteArray("Enable=\"1\"\r\nDay=\"3\"");
    // A row with no entry isn't refused; its number is sent as the day, with Enable 1.
    QTest::newRow("row outside the table") << 11 << QByteArray("Enable=\"1\"\r\nDay=\"11\"");
}

void TestConfigBodies::rebootBody()
{
    QFETCH(int, row);
    QFETCH(QByteArray, enableDay);
    QCOMPARE(RebootScheduleXml::body(row, QStringLiteral("02:30")),
             "<REQUEST_PARAM\r\n" + enableDay + "\r\nTime=\"02:30\"\r\n/>");
}

void TestConfigBodies::rebootReply_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("row"); // -1: the day stays
    QTest::addColumn<QString>("time"); // "-": none or no time of day
    // Undoes the mapping of the body: day 0 gives row 7 again, and day 8 gives row 0.
    QTest::newRow("Sunday at 3:05") << QByteArray("<R Enable=\"1\" Day=\"0\" Time=\"3:05\"/>") << true << 7 << "03:05";
    QTest::newRow("every day") << QByteArray("<R Enable=\"1\" Day=\"8\"/>") << true << 0 << "-";
    // Days 0 and 7 both lead to row 7, although the body writes only 0 for it.
    QTest::newRow("7 is Sunday too") << QByteArray("<R Enable=\"1\" Day=\"7\"/>") << true << 7 << "-";
    // Attributes take effect in the order they stand. A Day counts only once an Enable of 1 has
    // been read, so here it is lost and no row is given.
    QTest::newRow("Day before Enable 1") << QByteArray("<R Day=\"3\" Enable=\"1\"/>") << true << -1 << "-";
    // Enable 0 picks row 8 by itself, whether a Day stands before or after it.
    QTest::newRow("Day before Enable 0") << QByteArray("<R Day=\"3\" Enable=\"0\"/>") << true << 8 << "-";
    QTest::newRow("Enable 0 with a day") << QByteArray("<R Enable=\"0\" Day=\"3\"/>") << true << 8 << "-";
    // A value other than 0 and 1 neither closes the schedule nor lets the Day count.
    QTest::newRow("Enable 2") << QByteArray("<R Enable=\"2\" Day=\"3\"/>") << true << -1 << "-";
    // Days run from 0 to 8. One outside leaves the row unset but the reply valid, so a caller can
    // keep the day it had.
    QTest::newRow("Day past the table") << QByteArray("<R Enable=\"1\" Day=\"9\"/>") << true << -1 << "-";
    QTest::newRow("negative day") << QByteArray("<R Enable=\"1\" Day=\"-1\"/>") << true << -1 << "-";
    // Only the first two fields are used, so 4:5:6 gives 04:05. The time doesn't depend on Enable.
    QTest::newRow("time of more fields") << QByteArray("<R Time=\"4:5:6\"/>") << true << -1 << "04:05";
    QTest::newRow("no time of day") << QByteArray("<R Time=\"25:00\"/>") << true << -1 << "-";
    QTest::newRow("element with content") << QByteArray("<R Enable=\"1\" Day=\"3\"><X/></R>") << false << -1 << "-";
}

void TestConfigBodies::rebootReply()
{
    QFETCH(QByteArray, xml);
    QFETCH(bool, valid);
    QFETCH(int, row);
    QFETCH(QString, time);
    const RebootScheduleReply r = RebootScheduleXml::read(xml.constData());
    QCOMPARE(r.valid, valid);
    QCOMPARE(r.row.value_or(-1), row);
    QCOMPARE(r.time.isValid() ? r.time.toString("HH:mm") : QStringLiteral("-"), time);
}

void TestConfigBodies::diskBodies()
{
    DiskRecord disk;
    disk.DevIndex = 2;
    disk.VerifyMark = 14991;
    // Only the index and the mark of the record go into the format request. The policy body below
    // has blanks around its equals sign, which belong to the expected bytes.
    QCOMPARE(DiskListXml::formatBody(disk), QByteArray("<FORMAT_PARAM\r\nDevIndex=\"2\"\r\nVerifyMark=\"14991\"\r\n/>"));
    QCOMPARE(DiskListXml::policyBody(1), QByteArray("<StrategyConfig\r\nStoragePolicy = \"1\"\r\n/>"));
}

void TestConfigBodies::diskListSkipsWhatCannotBeListed()
{
    const QByteArray name(80, 'n');
    // Five children, two of which can be listed. The second has a total of 0, the third lacks a
    // DevIndex and the fourth has content; the first and the last are kept.
    const QByteArray xml = "<DiskInfo>"
                           "<Disk DevIndex=\"0\" VerifyMark=\"7\" DevName=\"sata-1\" Total=\"2048\" Used=\"512\" "
                           "Status=\"1\" Mounted=\"1\"/>"
                           "<Disk DevIndex=\"1\" DevName=\"sata-2\" Total=\"0\" Used=\"0\"/>"
                           "<Disk VerifyMark=\"9\" DevName=\"sata-3\" Total=\"100\"/>"
                           "<Disk DevIndex=\"4\" Total=\"100\">inside</Disk>"
                           "<Other DevIndex=\"5\" Total=\"300\" DevName=\""
                           + name + "\"/></DiskInfo>";
    const QVector<DiskRow> rows = DiskListXml::read(xml.constData());
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].record.DevIndex, 0);
    QCOMPARE(rows[0].record.VerifyMark, 7);
    QCOMPARE(rows[0].record.Status, 1);
    QCOMPARE(rows[0].record.Mounted, 1);
    QCOMPARE(rows[0].usedText, QString("512MB"));
    // Sizes come in megabytes: 2048 / 1024 = 2.0GB, while 512 stays below one gigabyte and is
    // shown in MB.
    QCOMPARE(rows[0].totalText, QString("2.0GB"));
    // Whatever its name; missing values stay unset, the name is cut to 63.
    QCOMPARE(rows[1].record.DevIndex, 5);
    QCOMPARE(QByteArray(rows[1].record.DevName), name.left(63));
    QCOMPARE(rows[1].usedText, QString());
    // -1 marks a value the reply didn't give, which keeps it apart from a real 0.
    QCOMPARE(rows[1].record.Status, -1);
    // The name is all letters with no dash, so the number falls back to 1.
    QCOMPARE(rows[1].number, 1);
    // An empty reply, a list without children, text in place of children and a reply that breaks
    // off each give an empty list.
    for (const char* empty : {"", "<DiskInfo/>", "<DiskInfo>text</DiskInfo>", "<DiskInfo><Disk"})
        QVERIFY(DiskListXml::read(empty).isEmpty());
}

void TestConfigBodies::diskNumberAndSizes_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("mb");
    QTest::addColumn<QString>("size");
    // The number is what follows the dash in the name, and 512 is below the step to GB.
    QTest::newRow("sata-2") << QByteArray("sata-2") << 2 << 512 << "512MB";
    // Without a dash the number is 1. A size of exactly 1024 already counts as GB.
    QTest::newRow("sda") << QByteArray("sda") << 1 << 1024 << "1.0GB";
    // With a dash but no digits after it the number is 0, not the 1 of a name without a dash.
    QTest::newRow("x-y") << QByteArray("x-y") << 0 << 1536 << "1.5GB";
    // A dash in the first position doesn't count as one, so this name gets the fallback 1.
    QTest::newRow("only a leading dash") << QByteArray("-abc") << 1 << 0 << "0MB";
    // 12 follows the last dash, and the 1 before it is ignored. 953869 / 1024 is about 931.51,
    // shown with one decimal.
    QTest::newRow("last dash counts") << QByteArray("a-1-12") << 12 << 953869 << "931.5GB";
}

void TestConfigBodies::diskNumberAndSizes()
{
    QFETCH(QByteArray, name);
    QFETCH(int, number);
    QFETCH(int, mb);
    QFETCH(QString, size);
    QCOMPARE(DiskListXml::diskNumber(name.constData()), number);
    // sizeText takes the size both as a number and as text, so both are made from the same value.
    // The temporary array lives until the whole comparison is done, which keeps its pointer valid.
    QCOMPARE(DiskListXml::sizeText(mb, QByteArray::number(mb).constData()), size);
}

void TestConfigBodies::storagePolicy_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("policy"); // -1: nothing
    QTest::newRow("cover") << QByteArray("<StrategyConfig StoragePolicy=\"0\"/>") << 0;
    // Blanks around the equals sign are allowed in XML, and policyBody writes the attribute that
    // way, so the reader has to accept both forms.
    QTest::newRow("stop") << QByteArray("<S StoragePolicy = \"1\" Other=\"x\"/>") << 1;
    // Only 0 and 1 are choices; any other number reads like a missing attribute, and so does an
    // element with content.
    QTest::newRow("no such choice") << QByteArray("<S StoragePolicy=\"2\"/>") << -1;
    QTest::newRow("missing") << QByteArray("<S Other=\"1\"/>") << -1;
    QTest::newRow("with content") << QByteArray("<S StoragePolicy=\"1\"><X/></S>") << -1;
}

void TestConfigBodies::storagePolicy()
{
    QFETCH(QByteArray, xml);
    QFETCH(int, policy);
    QCOMPARE(DiskListXml::readPolicy(xml.constData()).value_or(-1), policy);
}

// The attribute-style bodies (cloud, network, GB28181) keep a typed
// apostrophe and blanks as entities, so that a reader gets them back; a
// zero byte stays.
void TestConfigBodies::cloudBodyEscapesApostropheAndBlanksKeepsNul()
{
    // An XML reader turns a raw tab or line break in an attribute into a blank, so they go as
    // &#9;, &#10; and &#13;. The expected text needs bytes(), because a QByteArray made from the
    // plain literal would end at the zero byte after c.
    QCOMPARE(CloudConfigFormat::body(kAwkwardText),
             bytes("<CloudConfig\r\nPasswd=\"it&apos;s&#9;a&#10;b&#13;c\0d\"\r\n/>"));
}

QTEST_GUILESS_MAIN(TestConfigBodies)
#include "tst_configbodies.moc"
