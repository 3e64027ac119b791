// The camera's command texts byte for byte, and the readers of its answers.
#include "ptz/PtzCommands.h"
#include "ptz/PtzReplyReader.h"

#include <QtTest>

namespace {

// The runs of spaces in the expected texts are given as counts, so a padding can be read off: 23
// around the pan and tilt elements, 28 around a lens command, 16 around an advanced one.
QByteArray blanks(int n)
{
    return QByteArray(n, ' ');
}

QByteArray tabs(int n)
{
    return QByteArray(n, '\t');
}

// One speed fills both the panspeed and the tiltspeed element. Without name and digits the text
// has 141 bytes, so "up" at speed 7 comes to 141 + 2 + 1 + 1 = 145.
QByteArray panTiltText(const QByteArray& name, int speed)
{
    const QByteArray s = QByteArray::number(speed);
    return "<xml>" + blanks(23) + "<cmd>" + name + "</cmd>" + blanks(23) + "<panspeed>" + s
           + "</panspeed>" + blanks(23) + "<tiltspeed>" + s + "</tiltspeed>" + tabs(6) + "</xml>";
}

// Setting, calling and clearing a preset share this frame and differ in the command name. With
// "setpreset" the frame takes 70 bytes plus the preset text, which is where the lengths in
// presetTextsCannotBreakOut come from.
QByteArray presetText(const QByteArray& cmd, const QByteArray& preset)
{
    return "<xml><cmd>" + cmd + "</cmd>\n\t\t\t<preset>" + preset + "</preset>\n\t\t\t<flag>1</flag></xml>";
}

// Reads an entry up to its closing zero byte and decodes it as UTF-8, so a reader that left a
// record without its zero would show up here as extra text.
QStringList entries(const VEC_PTZPRESET& list)
{
    QStringList out;
    for (const PTZPRESET& p : list)
        out.append(QString::fromUtf8(p.entry));
    return out;
}

// The record is zeroed first, and qstrncpy cuts a long name and still closes it with a zero byte.
// Such a cut goes by bytes and may split a UTF-8 letter, so keep the names given here short.
VEC_PTZPRESET presets(const QStringList& names)
{
    VEC_PTZPRESET out;
    for (const QString& n : names) {
        PTZPRESET p{};
        qstrncpy(p.entry, n.toUtf8().constData(), sizeof(p.entry));
        out.append(p);
    }
    return out;
}

using Points = QList<QList<int>>;

// Flattens each record to line, preset, time in that order, so that expected points can be written
// as plain nested lists such as {2, 1, 10}.
Points points(const QVector<PTZLINE>& lines)
{
    Points out;
    for (const PTZLINE& l : lines)
        out.append({l.line, l.preset, l.time});
    return out;
}

} // namespace

// QtTest keeps table cells by their meta type, and panTilt_data has a column of this enum. The
// macro has to stand outside the unnamed namespace above.
Q_DECLARE_METATYPE(PtzCommands::PanTilt)
Q_DECLARE_METATYPE(PtzCommands::Lens)
Q_DECLARE_METATYPE(PtzCommands::Query)

class TestPtzCommands : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs the private slots in the order declared here. A slot whose name ends in _data is
    // not a test of its own: it fills the table for the slot of the same name without the suffix,
    // which then runs once per row.
    void panTilt_data();
    void panTilt();
    void quotedTexts();
    void lensAndStop_data();
    void lensAndStop();
    void advanced_data();
    void advanced();
    void queries_data();
    void queries();
    void presets_data();
    void presets();
    void presetTextsCannotBreakOut();

    void kindOf_data();
    void kindOf();
    void presetList_data();
    void presetList();
    void presetEntriesAreCutToTheirRecord();
    void guard_data();
    void guard();
    void orbit();
    void locus();
    void locate();
};

// Nine moves at ten speeds make 90 rows, named like "left_up 7", so a failure tells the move and
// the speed at once.
void TestPtzCommands::panTilt_data()
{
    QTest::addColumn<PtzCommands::PanTilt>("command");
    QTest::addColumn<int>("speed");
    QTest::addColumn<QByteArray>("text");
    // Each enum value is paired with its name by hand, so the check does not depend on the numeric
    // order of the enum.
    const struct {
        PtzCommands::PanTilt command;
        const char* name;
    } commands[] = {{PtzCommands::Up, "up"},           {PtzCommands::Down, "down"},
                    {PtzCommands::Left, "left"},       {PtzCommands::Right, "right"},
                    {PtzCommands::LeftUp, "left_up"},  {PtzCommands::RightUp, "right_up"},
                    {PtzCommands::LeftDown, "left_down"}, {PtzCommands::RightDown, "right_down"},
                    {PtzCommands::Auto, "auto"}};
    for (const auto& c : commands) {
        // The range ends at 10 inclusive, because that is the one speed with two digits and so the
        // one that lengthens the text.
        for (int speed = 1; speed <= 10; ++speed)
            QTest::addRow("%s %d", c.name, speed) << c.command << speed << panTiltText(c.name, speed);
    }
}

void TestPtzCommands::panTilt()
{
    QFETCH(PtzCommands::PanTilt, command);
    QFETCH(int, speed);
    QFETCH(QByteArray, text);
    QCOMPARE(PtzCommands::panTilt(command, speed), text);
}

// The complete texts as the camera documentation quotes them.
void TestPtzCommands::quotedTexts()
{
    // The helper above could share a miscount of blanks with the code under test, so here the text
    // is typed out in full. Its 147 bytes include two "%d" of two bytes each; replace changes
    // both, and with "7" the text shrinks to 145.
    QByteArray up = "<xml>                       <cmd>up</cmd>                       <panspeed>%d</panspeed>"
                    "                       <tiltspeed>%d</tiltspeed>\t\t\t\t\t\t</xml>";
    QCOMPARE(up.size(), 147);
    up.replace("%d", "7");
    QCOMPARE(PtzCommands::panTilt(PtzCommands::Up, 7), up);
    // The longest move name at both ends of the speed range: 141 bytes of frame and 10 of name,
    // plus two digits twice for 155 or one digit twice for 153.
    QCOMPARE(PtzCommands::panTilt(PtzCommands::RightDown, 10).size(), 155);
    QCOMPARE(PtzCommands::panTilt(PtzCommands::RightDown, 1).size(), 153);

    // 86 bytes: 22 for the tags, 8 for the name and twice 28 blanks.
    const QByteArray zoomwide = "<xml>                            <cmd>zoomwide</cmd>                            </xml>";
    QCOMPARE(zoomwide.size(), 86);
    QCOMPARE(PtzCommands::lens(PtzCommands::ZoomWide), zoomwide);

    const QByteArray blcOff = "<xml>                <cmd>BLCOff</cmd>                </xml>";
    QCOMPARE(blcOff.size(), 60);
    QCOMPARE(PtzCommands::advanced(0), blcOff);

    QCOMPARE(PtzCommands::query(PtzCommands::GetPresetList),
             QByteArray("<xml>\n<cmd>GetPresetList</cmd>\n</xml>"));
    // Overwriting sends the same setpreset command as setting does; the two texts differ in white
    // space alone. Here ten tabs, three blanks and a tab stand before the preset, and eleven tabs
    // before the flag.
    QCOMPARE(PtzCommands::overwritePreset("4"),
             QByteArray("<xml><cmd>setpreset</cmd>\n\t\t\t\t\t\t\t\t\t\t   \t<preset>4</preset>\n"
                        "\t\t\t\t\t\t\t\t\t\t\t<flag>1</flag></xml>"));
}

// The commands are already built while the table is filled, so the rows hold finished texts and
// can mix calls of lens, stop and panTilt. The test itself only compares two byte arrays.
void TestPtzCommands::lensAndStop_data()
{
    QTest::addColumn<QByteArray>("built");
    QTest::addColumn<QByteArray>("text");
    const auto lens = [](const char* name) {
        return "<xml>" + blanks(28) + "<cmd>" + name + "</cmd>" + blanks(28) + "</xml>";
    };
    // The spelling of the camera's names is not uniform: iris and focus are in mixed case with
    // "AutoOff" at the end, zoom is in lower case without it. The comparison is by bytes, so case
    // counts.
    QTest::newRow("iris open") << PtzCommands::lens(PtzCommands::IrisOpen) << lens("IrisOpenAutoOff");
    QTest::newRow("iris close") << PtzCommands::lens(PtzCommands::IrisClose) << lens("IrisCloseAutoOff");
    QTest::newRow("focus far") << PtzCommands::lens(PtzCommands::FocusFar) << lens("FocusFarAutoOff");
    QTest::newRow("focus near") << PtzCommands::lens(PtzCommands::FocusNear) << lens("FocusNearAutoOff");
    QTest::newRow("zoom wide") << PtzCommands::lens(PtzCommands::ZoomWide) << lens("zoomwide");
    QTest::newRow("zoom tele") << PtzCommands::lens(PtzCommands::ZoomTele) << lens("zoomtele");
    QTest::newRow("stop") << PtzCommands::stop() << QByteArray("<xml><cmd>stop</cmd></xml>");
    // A value that names no command yields an empty text instead of some other command. A caller
    // can tell by isEmpty that there is nothing to send.
    QTest::newRow("no such lens") << PtzCommands::lens(PtzCommands::Lens(6)) << QByteArray();
    QTest::newRow("no such move") << PtzCommands::panTilt(PtzCommands::PanTilt(-1), 5) << QByteArray();
}

void TestPtzCommands::lensAndStop()
{
    QFETCH(QByteArray, built);
    QFETCH(QByteArray, text);
    QCOMPARE(built, text);
}

void TestPtzCommands::advanced_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("label");
    QTest::addColumn<QByteArray>("command");
    // The position in this table is the index given to advanced and advancedLabel, so the order is
    // part of what is checked: position 10 is "Low illumination off" with Min.SenOff. On or off
    // cannot be worked out from an odd or even index: up to 13 the off command comes first in a
    // pair, from 15 on the on command does.
    const char* const table[][2] = {
        {"Black and white mode", "BLCOff"}, {"Color mode", "BLCOn"},
        {"Mirror off", "MirrorOff"}, {"Mirror on", "MirrorOn"},
        {"Image freeze off", "FreezeOff"}, {"Image freeze on", "FreezeOn"},
        {"Digital zoom off", "StepsZOff"}, {"Digital zoom on", "StepsZOn"},
        {"Screen off", "ScreenOff"}, {"Screen on", "ScreenOn"},
        {"Low illumination off", "Min.SenOff"}, {"Low illumination on", "Min.SenOn"},
        {"Backlight compensation off", "ILLOff"}, {"Backlight compensation on", "ILLOn"},
        {"Camera reset", "CamReset"}, {"Self-balancing", "AWBOn"},
        {"Self-balancing manual", "AWBOff"}, {"White balance R", "RWB"},
        {"White balance B", "BWB"}, {"White balance M", "MWB"},
        {"White balance G", "GWB"}, {"default setting", "InitSet"},
        {"Control the menu", "Menu"}, {"Patrol", "Orbit"},
        {"The tour stop", "OrbitStop"}, {"Line sweep start point", "ScanBegin"},
        {"Line sweep end point", "ScanEnd"}, {"Line sweep on", "ScanOn"},
        {"Line sweep off", "ScanOff"}, {"Turn on automatic tracking", "TrackOn"},
        {"Turn off automatic tracking", "TrackOff"}, {"Open the mode path", "PathOn"},
        {"Set the mode path", "PathOff"}, {"Wipers 1 on", "Wiper1On"},
        {"Wipers 1 off", "Wiper1Off"}, {"Wipers 2 on", "Wiper2On"},
        {"Wipers 2 off", "Wiper2Off"}, {"Color black and white automatic", "BLCAuto"},
        {"Wide dynamic open", "WDROn"}, {"Wide dynamic off", "WDROff"}};
    // The loop below runs to kAdvancedCount. If the count grew without the table, it would read
    // past the table's end, so a mismatch already stops the build.
    static_assert(sizeof(table) / sizeof(table[0]) == PtzCommands::kAdvancedCount, "40 functions");
    for (int i = 0; i < PtzCommands::kAdvancedCount; ++i)
        QTest::addRow("%d %s", i, table[i][1]) << i << QByteArray(table[i][0])
                                               << ("<xml>" + blanks(16) + "<cmd>" + table[i][1]
                                                   + "</cmd>" + blanks(16) + "</xml>");
    // -1 and 40 are the nearest indexes outside 0 to 39. For them both the command and the label
    // have to be empty.
    QTest::newRow("below") << -1 << QByteArray() << QByteArray();
    QTest::newRow("above") << 40 << QByteArray() << QByteArray();
}

void TestPtzCommands::advanced()
{
    QFETCH(int, index);
    QFETCH(QByteArray, label);
    QFETCH(QByteArray, command);
    QCOMPARE(PtzCommands::advanced(index), command);
    // The wrapping makes this a comparison of contents, not of addresses. A null and an empty
    // QByteArray compare equal, so the rows outside the range accept either as "no label".
    QCOMPARE(QByteArray(PtzCommands::advancedLabel(index)), label);
}

void TestPtzCommands::queries_data()
{
    QTest::addColumn<QByteArray>("built");
    QTest::addColumn<QByteArray>("text");
    // Queries use line feeds where the move commands use blanks. The name is turned into a
    // QByteArray first, because two plain C strings cannot be joined with a plus sign.
    const auto q = [](const char* name) { return "<xml>\n<cmd>" + QByteArray(name) + "</cmd>\n</xml>"; };
    QTest::newRow("GetPresetList") << PtzCommands::query(PtzCommands::GetPresetList) << q("GetPresetList");
    QTest::newRow("GetLocusList") << PtzCommands::query(PtzCommands::GetLocusList) << q("GetLocusList");
    QTest::newRow("GetOrbitList") << PtzCommands::query(PtzCommands::GetOrbitList) << q("GetOrbitList");
    QTest::newRow("GetLocateCfg") << PtzCommands::query(PtzCommands::GetLocateCfg) << q("GetLocateCfg");
    QTest::newRow("GetWatchGuard") << PtzCommands::query(PtzCommands::GetWatchGuard) << q("GetWatchGuard");
    QTest::newRow("CallWatchGuard") << PtzCommands::query(PtzCommands::CallWatchGuard) << q("CallWatchGuard");
    QTest::newRow("DeleteWatchGuard")
        << PtzCommands::query(PtzCommands::DeleteWatchGuard) << q("DeleteWatchGuard");
    // SetWatchGuard carries an argument and so has its own builder; the other two watch guard
    // commands go through query, since their texts hold nothing but the name.
    QTest::newRow("SetWatchGuard") << PtzCommands::setWatchGuard("12")
                                   << QByteArray("<xml>\n<cmd>SetWatchGuard</cmd>\n<guard>12</guard>\n</xml>");
}

void TestPtzCommands::queries()
{
    QFETCH(QByteArray, built);
    QFETCH(QByteArray, text);
    QCOMPARE(built, text);
}

void TestPtzCommands::presets_data()
{
    QTest::addColumn<QByteArray>("built");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("set 7") << PtzCommands::setPreset("7") << presetText("setpreset", "7");
    QTest::newRow("set a name") << PtzCommands::setPreset("Gate west") << presetText("setpreset", "Gate west");
    QTest::newRow("overwrite") << PtzCommands::overwritePreset("Gate")
                               << ("<xml><cmd>setpreset</cmd>\n" + tabs(10) + blanks(3) + tabs(1)
                                   + "<preset>Gate</preset>\n" + tabs(11) + "<flag>1</flag></xml>");
    // The explicit QByteArray picks the overload that takes a text, the bare 12 in the next row
    // the one that takes a number. Both have to give the same bytes.
    QTest::newRow("call by text") << PtzCommands::callPreset(QByteArray("12")) << presetText("callpreset", "12");
    QTest::newRow("call by number") << PtzCommands::callPreset(12) << presetText("callpreset", "12");
    QTest::newRow("clear by text") << PtzCommands::clearPreset(QByteArray("3")) << presetText("clearpreset", "3");
    QTest::newRow("clear by number") << PtzCommands::clearPreset(255) << presetText("clearpreset", "255");
    // A name that looks like a format is inserted as it stands.
    QTest::newRow("percent") << PtzCommands::setPreset("%s%d") << presetText("setpreset", "%s%d");
}

void TestPtzCommands::presets()
{
    QFETCH(QByteArray, built);
    QFETCH(QByteArray, text);
    QCOMPARE(built, text);
}

void TestPtzCommands::presetTextsCannotBreakOut()
{
    // A listed name with markup stays inside its element.
    const QByteArray evil = "1</preset><cmd>clearpreset</cmd><preset>2&";
    // Each of the three markup characters is replaced exactly once. If the ampersand were replaced
    // after the angle brackets, "<" would end up as "&amp;lt;" and the comparison would fail.
    const QByteArray call = PtzCommands::callPreset(evil);
    QCOMPARE(call, presetText("callpreset",
                              "1&lt;/preset&gt;&lt;cmd&gt;clearpreset&lt;/cmd&gt;&lt;preset&gt;2&amp;"));
    // The one element left is the call's own; the "<cmd>" inside the name has become
    // "&lt;cmd&gt;".
    QCOMPARE(call.count("<cmd>"), 1);
    QCOMPARE(PtzCommands::setWatchGuard("<a>"),
             QByteArray("<xml>\n<cmd>SetWatchGuard</cmd>\n<guard>&lt;a&gt;</guard>\n</xml>"));
    // A text that would not fit its 256 bytes is refused, not cut.
    QCOMPARE(PtzCommands::setPreset(QByteArray(185, 'x')).size(), 255);
    // The frame takes 70 bytes, so 185 letters give 255 and leave room for a closing zero within
    // 256. One letter more is too long, and the result is empty.
    QVERIFY(PtzCommands::setPreset(QByteArray(186, 'x')).isEmpty());
    // The limit applies to the text after escaping. As they stand, 63 ampersands would fit with 71
    // + 63 = 134 bytes, but each grows to five bytes, and 71 + 315 = 386 is too long.
    QVERIFY(PtzCommands::callPreset(QByteArray(63, '&')).isEmpty());
}

// The kind is carried as int, which spares a meta type declaration for the enum.
void TestPtzCommands::kindOf_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("kind");
    QTest::newRow("locate") << QByteArray("<GetLocateCfg status=\"1\"/>") << int(PtzReplyReader::Locate);
    QTest::newRow("locus") << QByteArray("<GetLocusList line_max=\"1\"/>") << int(PtzReplyReader::Locus);
    // The locus word counts wherever it stands, even without "<" before it, while the orbit word
    // in the row after next needs its bracket.
    QTest::newRow("locus without bracket") << QByteArray("xGetLocusList") << int(PtzReplyReader::Locus);
    QTest::newRow("orbit") << QByteArray("<GetOrbitList time_min=\"1\"/>") << int(PtzReplyReader::Orbit);
    QTest::newRow("orbit needs its bracket") << QByteArray("GetOrbitList") << int(PtzReplyReader::PresetList);
    // When a text holds several of the words, a fixed order decides and not their position: locate
    // goes before locus, and locus before orbit.
    QTest::newRow("locus before orbit")
        << QByteArray("<GetOrbitList/><GetLocusList/>") << int(PtzReplyReader::Locus);
    QTest::newRow("locate first") << QByteArray("<GetLocusList/><GetLocateCfg/>") << int(PtzReplyReader::Locate);
    // PresetList is also the answer when nothing else matches, so this kind does not promise a
    // well-formed list. Refusing bad text is left to readPresetList.
    QTest::newRow("case matters") << QByteArray("<getlocatecfg/>") << int(PtzReplyReader::PresetList);
    QTest::newRow("preset list") << QByteArray("x\n3^1^2^3^\nx") << int(PtzReplyReader::PresetList);
}

void TestPtzCommands::kindOf()
{
    QFETCH(QByteArray, text);
    QFETCH(int, kind);
    QCOMPARE(int(PtzReplyReader::kindOf(text)), kind);
}

// The body lies between the first and the last line feed and reads count, caret, then entries each
// closed by a caret. Result 0 means the list was replaced, even by an empty one; with a negative
// result the former "old" entry has to remain.
void TestPtzCommands::presetList_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("three") << QByteArray("<a>\n3^1^2^3^\n</a>") << 0 << QStringList{"1", "2", "3"};
    // An empty entry ends the list although the count promises three, so the "3" behind it is not
    // reached.
    QTest::newRow("empty entry ends") << QByteArray("<a>\n3^1^^3^\n</a>") << 0 << QStringList{"1"};
    QTest::newRow("count ends") << QByteArray("<a>\n2^1^2^3^\n</a>") << 0 << QStringList{"1", "2"};
    // The "2" has no caret after it and is dropped: an entry counts only once it is closed.
    QTest::newRow("missing caret ends") << QByteArray("a\n3^1^2\nb") << 0 << QStringList{"1"};
    QTest::newRow("names") << QByteArray("a\n2^Gate^Yard west^\nb") << 0 << QStringList{"Gate", "Yard west"};
    // Line feeds within the body are left out, so this reads as 4^1^2^3^4^.
    QTest::newRow("lines inside the body")
        << QByteArray("<a>\n4^1^2^\n3^\n4^\n</a>") << 0 << QStringList{"1", "2", "3", "4"};
    // The outer lines look like lists themselves, yet only "1^5^" between the two line feeds is
    // read.
    QTest::newRow("first and last lines not read")
        << QByteArray("9^x^y^\n1^5^\n9^z^") << 0 << QStringList{"5"};
    QTest::newRow("empty list") << QByteArray("a\n0^\nb") << 0 << QStringList();
    QTest::newRow("count not a number") << QByteArray("a\nx^1^\nb") << 0 << QStringList();
    // The count is an upper limit, not a size to rely on: reading ends with the two entries that
    // are there. Reserving memory by this number would ask for room for two thousand million
    // records.
    QTest::newRow("oversized count") << QByteArray("a\n2147483647^1^2^\nb") << 0 << QStringList{"1", "2"};
    QTest::newRow("no line feed") << QByteArray("3^1^2^3^") << -3 << QStringList{"old"};
    // A single line feed is the first and the last at once, so there is no body between them, and
    // the carets outside it do not help. That gives -2, while a text without a line feed gives -3.
    QTest::newRow("one line feed") << QByteArray("3^1^2^3^\n") << -2 << QStringList{"old"};
    QTest::newRow("one line feed before the body") << QByteArray("a\n3^1^2^3^") << -2 << QStringList{"old"};
    QTest::newRow("no caret") << QByteArray("a\n3 1 2 3\nb") << -2 << QStringList{"old"};
    QTest::newRow("empty") << QByteArray() << -3 << QStringList{"old"};
}

void TestPtzCommands::presetList()
{
    QFETCH(QByteArray, text);
    QFETCH(int, result);
    QFETCH(QStringList, entries);
    // The list starts with an entry so that both outcomes can be seen: kept after a refusal, gone
    // after a success. The "::" is needed because the test slot presets, and below it the fetched
    // column entries, hide the helpers of those names.
    VEC_PTZPRESET list = ::presets({"old"});
    QCOMPARE(PtzReplyReader::readPresetList(text, &list), result);
    QCOMPARE(::entries(list), entries);
}

void TestPtzCommands::presetEntriesAreCutToTheirRecord()
{
    const QByteArray long70(70, 'n');
    // 31 two-byte letters and one more: the 64th byte would split it.
    const QByteArray wide = QString(32, QChar(0x00E9)).toUtf8();
    VEC_PTZPRESET list;
    QCOMPARE(PtzReplyReader::readPresetList("a\n2^" + long70 + "^" + wide + "^\nb", &list), 0);
    QCOMPARE(list.size(), 2);
    // A record has room for 63 bytes and the closing zero, so 70 letters lose seven.
    QCOMPARE(QByteArray(list[0].entry), long70.left(63));
    QCOMPARE(QByteArray(list[1].entry), wide.left(62));
    QCOMPARE(QString::fromUtf8(list[1].entry), QString(31, QChar(0x00E9)));

    // Bytes that are no UTF-8 are cut at the record's size, not to nothing.
    const QByteArray trail(70, char(0x96));
    // A four-byte character across the cut goes as a whole.
    const QByteArray four = QByteArray(60, 'x') + "\xF0\x9F\x98\x80" + "y";
    // In the second entry byte 63 falls within the four-byte character that starts after 60
    // letters, so the cut moves back to 60. In the first, every byte looks like the inside of a
    // character and no start is found; the way back has to be given up there, or the name would
    // end up empty.
    QCOMPARE(PtzReplyReader::readPresetList("a\n2^" + trail + "^" + four + "^\nb", &list), 0);
    QCOMPARE(list.size(), 2);
    QCOMPARE(QByteArray(list[0].entry), trail.left(63));
    QCOMPARE(QByteArray(list[1].entry), four.left(60));
}

void TestPtzCommands::guard_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("guard"); // -1 none
    // The guard is searched for in the whole text, including the first line, which the preset list
    // leaves out.
    QTest::newRow("first line") << QByteArray("<a><guard>3</guard>\n3^1^2^3^\n</a>") << 3;
    // Blanks around the number do no harm.
    QTest::newRow("anywhere") << QByteArray("x\n1^1^\n<guard> 12 </guard>") << 12;
    QTest::newRow("first of two") << QByteArray("<guard>4</guard><guard>5</guard>") << 4;
    QTest::newRow("none") << QByteArray("x\n1^1^\n") << -1;
    QTest::newRow("not closed") << QByteArray("<guard>4") << -1;
    QTest::newRow("not a number") << QByteArray("<guard>Gate</guard>") << -1;
}

void TestPtzCommands::guard()
{
    QFETCH(QByteArray, text);
    QFETCH(int, guard);
    // With an expected -1 the second comparison also makes sure that a failed read stores no
    // number, such as the 0 that converting "Gate" would give.
    int found = -1;
    QCOMPARE(PtzReplyReader::readGuard(text, &found), guard >= 0);
    QCOMPARE(found, guard);
}

void TestPtzCommands::orbit()
{
    PTZORBITCFG cfg;
    // The stale point 9, 9, 9 has to be gone after the call: the reader replaces the lists and
    // does not append to them.
    QVector<PTZLINE> cruise{PTZLINE{9, 9, 9}}, track;
    // The answer is a row of elements without a common root. In "2[1:10],[3:15]" the number before
    // the bracket is the line, and each bracket holds preset and time, which gives 2, 1, 10 and 2,
    // 3, 15. In "4[x:5],,[6:7]" the x is read as 0 and the empty piece is passed over.
    PtzReplyReader::readOrbit(
        "<GetOrbitList time_min=\"1\" time_max=\"60\" track_time_min=\"2\" track_time_max=\"50\" "
        "tarck_time_step=\"3\" preset_max=\"255\" normal_line_max=\"3\" track_line_max=\"0\"/>\r\n"
        "<normal_line_data line_0=\"2[1:10],[3:15]\" line_1=\"2\" line_2=\"4[x:5],,[6:7]\" line_3=\"5[1:1]\"/>\r\n"
        "<track_line_data line_0=\"7[8:9]\" line_1=\"8[1:1]\"/>",
        &cfg, &cruise, &track);
    QCOMPARE(QList<int>({cfg.time_min, cfg.time_max, cfg.track_time_min, cfg.track_time_max,
                         cfg.tarck_time_step, cfg.preset_max, cfg.normal_line_max, cfg.track_line_max}),
             QList<int>({1, 60, 2, 50, 3, 255, 3, 0}));
    // "2" alone gives no point; line_3 lies beyond normal_line_max; line_0 of
    // the tracking lines counts even with track_line_max 0.
    QCOMPARE(points(cruise), Points({{2, 1, 10}, {2, 3, 15}, {4, 0, 5}, {4, 6, 7}}));
    QCOMPARE(points(track), Points({{7, 8, 9}}));

    // The first missing attribute ends the walk; malformed text reads nothing.
    PtzReplyReader::readOrbit("<GetOrbitList normal_line_max=\"9\"/><normal_line_data line_0=\"1[1:1]\" "
                              "line_2=\"1[2:2]\"/>",
                              &cfg, &cruise, &track);
    QCOMPARE(points(cruise), Points({{1, 1, 1}}));
    PtzReplyReader::readOrbit("<GetOrbitList time_min=\"1\"", &cfg, &cruise, &track);
    // Unlike readPresetList, this reader clears its results on malformed text: time_min is 0
    // although a 1 could be seen in the broken tag.
    QCOMPARE(cfg.time_min, 0);
    QVERIFY(cruise.isEmpty() && track.isEmpty());
}

void TestPtzCommands::locus()
{
    // -1 is a value none of the answers holds, so the comparisons of max show that the reader
    // wrote it.
    int32_t max = -1;
    QVector<PTZLINE> lines;
    PtzReplyReader::readLocus("<line_data line_0=\"9,9,9\"/>\r\n<GetLocusList line_max=\"3\"/>\r\n"
                              "<line_data line_0=\"1,2\" line_1=\"1,2,3\" line_2=\"4, 5 ,x\" line_3=\"7,7,7\"/>",
                              &max, &lines);
    QCOMPARE(max, 3);
    // Before GetLocusList nothing counts; "1,2" is passed over; only three lines.
    QCOMPARE(points(lines), Points({{1, 2, 3}, {4, 5, 0}}));
    // The walk has to end at the missing line_1. Trying each number up to line_max would mean
    // about two thousand million lookups.
    PtzReplyReader::readLocus("<GetLocusList line_max=\"2147483647\"/><line_data line_0=\"1,1,1\"/>", &max, &lines);
    QCOMPARE(points(lines), Points({{1, 1, 1}}));
    PtzReplyReader::readLocus("not xml <", &max, &lines);
    QCOMPARE(max, 0);
    QVERIFY(lines.isEmpty());
}

void TestPtzCommands::locate()
{
    // A value that is no number becomes 0 and leaves the other fields as read.
    PTZLOCATECFG cfg = PtzReplyReader::readLocate(
        "<GetLocateCfg status=\"1\" time_min=\"10\" time_max=\"600\" time_step=\"x\" time_now=\"60\"/>");
    QCOMPARE(QList<int>({cfg.status, cfg.time_min, cfg.time_max, cfg.time_step, cfg.time_now}),
             QList<int>({1, 10, 600, 0, 60}));
    // The element counts only at the top level; inside another one it is ignored, and the fields
    // stay 0.
    cfg = PtzReplyReader::readLocate("<Other><GetLocateCfg status=\"1\"/></Other>");
    QCOMPARE(QList<int>({cfg.status, cfg.time_min, cfg.time_max, cfg.time_step, cfg.time_now}),
             QList<int>({0, 0, 0, 0, 0}));
    cfg = PtzReplyReader::readLocate("<GetLocateCfg status=\"1\"");
    QCOMPARE(cfg.status, 0);
}

// No application object is created, which is enough for code that only handles texts. The moc file
// is included because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_APPLESS_MAIN(TestPtzCommands)
#include "tst_ptzcommands.moc"
