// The simulated recorder's cameras as the PTZ side meets them: texts read
// leniently, a position per channel, presets set, listed, called and
// cleared, and the answers in the forms the panel reads.
#include "vexanet.h"
#include "vexanet_sim.h"

#include "coravel_defaults.h"
#include "tests/support/SimProfileFile.h"

#include <QtTest>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

// Status-21 texts from the library's threads.
class Answers {
public:
    // The library calls back through a plain function pointer and onStatus ignores the user
    // argument, so this pointer leads it to the object that collects. init sets it and cleanup
    // clears it.
    static Answers* current;
    static int onStatus(int handle, int status, const void* data, void*)
    {
        // Other statuses, and calls while no object is set, are dropped with the same 0 that a
        // stored answer returns.
        if (status != VX_STATUS_PTZ_ANSWER || !current)
            return 0;
        std::lock_guard<std::mutex> lock(current->m_mutex);
        // QByteArray copies the text, so it outlives the callback; null data is kept as an empty
        // answer. The handle is stored too, though next() gives back just the text.
        current->m_texts.append(qMakePair(handle, QByteArray(data ? static_cast<const char*>(data) : "")));
        current->m_changed.notify_all();
        return 0;
    }
    // The next answer after those already taken.
    QByteArray next(int ms = 5000)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The condition is tested before waiting, so an answer that came earlier returns at once.
        // The wait releases the mutex, or onStatus could never append. After ms without one, the
        // caller gets a text that fails its comparison readably.
        if (!m_changed.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_taken < m_texts.size(); }))
            return "no answer";
        return m_texts[m_taken++].second;
    }
    // Counts what has arrived and was not taken, without waiting for more.
    int pending()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_texts.size() - m_taken;
    }

private:
    std::mutex m_mutex; // guards m_texts
    std::condition_variable m_changed;
    QList<QPair<int, QByteArray>> m_texts;
    // Index of the first answer not yet taken. Texts stay in the list and this moves on, under
    // m_mutex as well.
    int m_taken = 0;
};
Answers* Answers::current = nullptr;

// Tests count channels from 1, the text from 0: channel 3 is sent as channelid 2, in front of the
// command's own root.
QByteArray onChannel(int channel, const QByteArray& text)
{
    return "<channelid>" + QByteArray::number(channel - 1) + "</channelid>\n" + text;
}

// The preset goes in as it is, so a name with < or & must come already escaped.
QByteArray presetText(const char* cmd, const QByteArray& preset)
{
    return QByteArray("<xml><cmd>") + cmd + "</cmd>\n\t\t\t<preset>" + preset
           + "</preset>\n\t\t\t<flag>1</flag></xml>";
}

const QByteArray kList = "<xml>\n<cmd>GetPresetList</cmd>\n</xml>";

} // namespace

class TestVexanetPtz : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void directionsMoveAndPresetsGoBack();
    void presetsAreListedSetAndCleared();
    void textsAreReadLeniently();
    void watchPositionAndQueries();

private:
    int send(int channel, const QByteArray& text) { return VX_TextCommand(m_handle, onChannel(channel, text).constData()); }
    // next() hands out the oldest answer not taken, so earlier answers must be read before a list
    // is asked for.
    QByteArray listOf(int channel)
    {
        if (send(channel, kList) != 0)
            return "refused";
        return m_answers.next();
    }
    VXSIM_PTZ_POSITION position(int channel)
    {
        VXSIM_PTZ_POSITION p{};
        vxsim_ptz_position(channel, &p);
        return p;
    }

    std::unique_ptr<SimProfileFile> m_profile;
    // One test object serves all test functions, so an answer left unread would be the first one
    // the next test takes.
    Answers m_answers;
    int m_handle = 0;
};

void TestVexanetPtz::init()
{
    // Each test finds the cameras where the profile puts them.
    m_profile = std::make_unique<SimProfileFile>(
        R"({"channels": 4, "keepState": false, "delays": {"status": 1, "login": 5, "reply": 1}})");
    QVERIFY(m_profile->ok());
    QCOMPARE(VX_Init(), 0);
    // Set before the callback is registered, so that no answer finds it null.
    Answers::current = &m_answers;
    VX_SetStatusCallback(Answers::onStatus, nullptr);
    m_handle = VX_Login(CORAVEL_DEFAULT_RECORDER_IP, 555, "admin", CORAVEL_DEFAULT_PASSWORD, 0);
    // A positive handle says only that the login has begun; the repeated stop below waits until
    // commands are accepted.
    QVERIFY(m_handle > 0);
    // Commands count once the login is through.
    QTRY_COMPARE_WITH_TIMEOUT(send(1, "<xml><cmd>stop</cmd></xml>"), 0, 5000);
}

void TestVexanetPtz::cleanup()
{
    // The library is shut down first, while current is still set and the profile still exists,
    // since its threads may be calling onStatus until then.
    VX_Cleanup();
    Answers::current = nullptr;
    m_profile.reset();
}

void TestVexanetPtz::directionsMoveAndPresetsGoBack()
{
    QCOMPARE(vxsim_ptz_position(5, nullptr), -1);
    VXSIM_PTZ_POSITION none{};
    QCOMPARE(vxsim_ptz_position(0, &none), -1);
    const VXSIM_PTZ_POSITION start = position(2);
    QByteArray right = "<xml>                       <cmd>right</cmd>                       <panspeed>7</panspeed>"
                             "                       <tiltspeed>7</tiltspeed>\t\t\t\t\t\t</xml>";
    QCOMPARE(send(2, right), 0);
    // A pan step equals the speed and wraps at a full turn: 358 + 7 would give 5.
    QCOMPARE(position(2).pan, (start.pan + 7) % 360);
    QCOMPARE(position(1).pan, 0); // another channel's camera stays
    QCOMPARE(send(2, "<xml>                            <cmd>zoomtele</cmd>                            </xml>"), 0);
    QCOMPARE(position(2).zoom, start.zoom + 1);
    QCOMPARE(send(2, "<xml><cmd>stop</cmd></xml>"), 0);

    // A preset keeps the place it was set at; calling it goes back there.
    QCOMPARE(send(2, presetText("setpreset", "9")), 0);
    const VXSIM_PTZ_POSITION atNine = position(2);
    // replace() changes the text in place, so this moves left and up at the same speeds of 7.
    QCOMPARE(send(2, right.replace("right", "left_up")), 0);
    QVERIFY(position(2).pan != atNine.pan);
    QCOMPARE(send(2, presetText("callpreset", "9")), 0);
    QCOMPARE(position(2).pan, atNine.pan);
    QCOMPARE(position(2).tilt, atNine.tilt);
    QCOMPARE(position(2).zoom, atNine.zoom);
    // Setting it again moves it.
    QCOMPARE(send(2, "<xml>                       <cmd>down</cmd>                       <panspeed>3</panspeed>"
                     "                       <tiltspeed>3</tiltspeed>\t\t\t\t\t\t</xml>"), 0);
    QCOMPARE(send(2, "<xml><cmd>setpreset</cmd>\n\t\t\t\t\t\t\t\t\t\t   \t<preset>9</preset>\n"
                     "\t\t\t\t\t\t\t\t\t\t\t<flag>1</flag></xml>"), 0);
    // Preset 1 takes the camera elsewhere first; without it the camera would still stand where 9
    // was just set, and the next call would prove nothing.
    QCOMPARE(send(2, presetText("callpreset", "1")), 0);
    QCOMPARE(send(2, presetText("callpreset", "9")), 0);
    // The camera was back at atNine before it went down at speed 3, so the preset's new place is 3
    // lower.
    QCOMPARE(position(2).tilt, atNine.tilt - 3);
}

void TestVexanetPtz::presetsAreListedSetAndCleared()
{
    // The count comes first, then the names, each closed by ^. A new camera has presets 1, 2 and
    // 3.
    QCOMPARE(listOf(3), QByteArray("<PresetList>\n3^1^2^3^\n</PresetList>"));
    QCOMPARE(send(3, presetText("setpreset", "Gate west")), 0);
    QCOMPARE(send(3, presetText("setpreset", "7")), 0);
    QCOMPARE(send(3, presetText("setpreset", "7")), 0); // set again: listed once
    QCOMPARE(listOf(3).split('\n').value(1), QByteArray("5^1^2^3^Gate west^7^"));
    QCOMPARE(send(3, presetText("clearpreset", "2")), 0);
    // A preset that is gone can be neither cleared again nor called.
    QCOMPARE(send(3, presetText("clearpreset", "2")), -1);
    QCOMPARE(send(3, presetText("callpreset", "2")), -1);
    QCOMPARE(listOf(3).split('\n').value(1), QByteArray("4^1^3^Gate west^7^"));
    QCOMPARE(listOf(4).split('\n').value(1), QByteArray("3^1^2^3^"));

    // Names the list could not carry are refused.
    QCOMPARE(send(3, presetText("setpreset", "a^b")), -1);
    // 64 characters are one too many; the 63 further down are the longest name tried that is
    // taken, and that preset counts in the long list.
    QCOMPARE(send(3, presetText("setpreset", QByteArray(64, 'n'))), -1);
    QCOMPARE(send(3, presetText("setpreset", "")), -1);
    QCOMPARE(send(3, presetText("setpreset", QByteArray(63, 'n'))), 0);

    // A long list comes in lines of ten between its first and last line feed.
    for (int i = 10; i < 30; ++i)
        QCOMPARE(send(3, presetText("setpreset", QByteArray::number(i))), 0);
    const QList<QByteArray> lines = listOf(3).split('\n');
    // 4 presets, the 63-character one and 20 numbers make 25: lines of 10, 10 and 5 between the
    // opening and closing tags.
    QCOMPARE(lines.size(), 5);
    QVERIFY(lines[1].startsWith("25^1^3^Gate west^7^"));
    QByteArray body = lines.mid(1, 3).join();
    // One ^ after the count and one after each of the 25 names.
    QCOMPARE(body.count('^'), 26);
}

void TestVexanetPtz::textsAreReadLeniently()
{
    // Blanks round the values, entities and a missing root.
    QCOMPARE(send(1, "<xml><cmd> setpreset </cmd><preset>\n a&lt;b&amp;c </preset></xml>"), 0);
    // The name is stored trimmed and decoded, and the list gives it back without entities.
    QCOMPARE(listOf(1).split('\n').value(1), QByteArray("4^1^2^3^a<b&c^"));
    QCOMPARE(send(1, "<cmd>clearpreset</cmd>\n<preset>a&lt;b&amp;c</preset>"), 0);
    QCOMPARE(listOf(1).split('\n').value(1), QByteArray("3^1^2^3^"));
    const int pan = position(1).pan;
    QCOMPARE(send(1, "<xml><cmd>\tright\t</cmd><panspeed> 4</panspeed></xml>"), 0);
    QCOMPARE(position(1).pan, pan + 4);
    // Speeds out of range count as the nearest one.
    QCOMPARE(send(1, "<xml><cmd>right</cmd><panspeed>99</panspeed><tiltspeed>99</tiltspeed></xml>"), 0);
    // 4 from the step before plus 10: a speed of 99 counts as 10.
    QCOMPARE(position(1).pan, pan + 14);
    QCOMPARE(send(1, "<xml><cmd></cmd></xml>"), -1);
    QCOMPARE(send(1, "no command at all"), -1);
    // Channelid 9 would be channel 10, beyond the profile's four.
    QCOMPARE(VX_TextCommand(m_handle, "<channelid>9</channelid>\n<xml><cmd>stop</cmd></xml>"), -1);
    QCOMPARE(m_answers.pending(), 0);
}

void TestVexanetPtz::watchPositionAndQueries()
{
    // The watch position must be an existing preset, and a new camera has no 5.
    QCOMPARE(send(2, "<xml>\n<cmd>SetWatchGuard</cmd>\n<guard>5</guard>\n</xml>"), -1);
    QCOMPARE(send(2, "<xml>\n<cmd>CallWatchGuard</cmd>\n</xml>"), -1);
    QCOMPARE(send(2, "<xml>\n<cmd>SetWatchGuard</cmd>\n<guard>3</guard>\n</xml>"), 0);
    QCOMPARE(send(2, "<xml>\n<cmd>GetWatchGuard</cmd>\n</xml>"), 0);
    QCOMPARE(m_answers.next(), QByteArray("<PresetList><guard>3</guard>\n3^1^2^3^\n</PresetList>"));
    // Moves off to preset 1, so that the pan checked below can come only from the watch call.
    QCOMPARE(send(2, presetText("callpreset", "1")), 0);
    QCOMPARE(send(2, "<xml>\n<cmd>CallWatchGuard</cmd>\n</xml>"), 0);
    QCOMPARE(position(2).pan, 240); // preset 3 of a new camera
    QCOMPARE(send(2, "<xml>\n<cmd>DeleteWatchGuard</cmd>\n</xml>"), 0);
    QCOMPARE(listOf(2), QByteArray("<PresetList>\n3^1^2^3^\n</PresetList>"));

    QCOMPARE(send(2, "<xml>\n<cmd>GetLocateCfg</cmd>\n</xml>"), 0);
    QVERIFY(m_answers.next().startsWith("<GetLocateCfg "));
    QCOMPARE(send(2, "<xml>\n<cmd>GetLocusList</cmd>\n</xml>"), 0);
    QVERIFY(m_answers.next().contains("<line_data line_0=\"1,10,20\"/>"));
    QCOMPARE(send(2, "<xml>\n<cmd>GetOrbitList</cmd>\n</xml>"), 0);
    QVERIFY(m_answers.next().contains("<normal_line_data line_0=\"1[1:10],[2:10]\"/>"));
    // Camera functions are taken without an answer.
    QCOMPARE(send(2, "<xml>                <cmd>BLCOff</cmd>                </xml>"), 0);
    QCOMPARE(m_answers.pending(), 0);
}

QTEST_GUILESS_MAIN(TestVexanetPtz)
#include "tst_vexanetptz.moc"
