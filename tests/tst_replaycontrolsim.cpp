// The playback window's transport against the simulated recorder: a
// channel's day replayed from its first recording, the cursor on the frame
// times, pause, single frame, the steps of fast and slow, seeks from the
// time line, the restart of a stalled replay and the end of the day.
#include "tests/support/ChildWidget.h"
#include "tests/support/PlaybackWindowFixture.h"
#include "tests/support/ProgramTestMain.h"
#include "tests/support/SimRecorderPhase.h"
#include "tests/support/SimTestSupport.h"

#include "app/Coravel.h"
#include "common/AppSettings.h"
#include "device/DeviceRequests.h"
#include "playback/CRecordPlayBack.h"
#include "playback/DeviceTree.h"
#include "playback/MyCalendar.h"
#include "playback/MySortFilterProxyModel.h"
#include "playback/RecordWnd.h"
#include "playback/TimeLine.h"
#include "playback/VideoWidget.h"
#include "playback/VideoWnd.h"
#include "playback/device/Global.h"
#include "playback/device/QVexanetEvent.h"
#include "playback/device/VexanetImpl.h"

#include <QPushButton>
#include <QStandardItemModel>
#include <QtTest>

#include <memory>

namespace {

constexpr int kWait = 10000;
constexpr int kFrameMs = 1000 / VXSIM_FPS;

VXSIM_REPLAY_STATE replayOf(const PlayerDevicePtr& dev)
{
    VXSIM_REPLAY_STATE s{};
    s.positionMs = -2;
    vxsim_replay_state(int(dev->loginId.load()), &s);
    return s;
}

// Counts the statuses of one login that reach the window.
class LoginStatuses : public QObject {
public:
    LoginStatuses(QObject* window, int login) : m_login(login) { window->installEventFilter(this); }
    int count(int status) const { return m_seen.count(status); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Type(QVexanetEvent::Status)) {
            const QVexanetEvent::Fields& f = static_cast<QVexanetEvent*>(event)->fields();
            if (f.loginId == m_login)
                m_seen << f.argument;
        }
        return false;
    }

private:
    const int m_login;
    QList<int> m_seen;
};

void call(QObject* w, const char* slot, bool on = false)
{
    QVERIFY(QMetaObject::invokeMethod(w, slot, Q_ARG(bool, on)));
}

} // namespace

class TestReplayControlSim : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void replayFollowsTheDaysRecordings();
    void fastAndSlowSteps();
    void timeLineSeeksInTheOpenReplay();
    void stalledReplayReopensAtItsPositionWithItsSpeed();
    void endOfTheDayStopsOnce();
    void directDeviceStepsThroughItsRecords();
    void restartEndsTheReplay_data();
    void restartEndsTheReplay();

private:
    // Starts the control, chooses yesterday and replays channel 2 from its
    // first recording; delays go into the profile's delays, top before them.
    void startReplaying(const QByteArray& delays = QByteArray(), const QByteArray& top = QByteArray());
    RecordWnd* window() const { return m_f->window(); }
    int64_t at(int h, int m, int s) const
    {
        return QDateTime(QDate::currentDate().addDays(-1), QTime(h, m, s)).toMSecsSinceEpoch();
    }
    QByteArray text(int64_t ms) const { return QDateTime::fromMSecsSinceEpoch(ms).toString("yyyyMMddHHmmss").toLatin1(); }

    std::unique_ptr<PlaybackWindowFixture> m_f;
    PlayerDevicePtr m_ch;
};

void TestReplayControlSim::init()
{
    m_f = std::make_unique<PlaybackWindowFixture>();
}

void TestReplayControlSim::cleanup()
{
    DeviceRequests::setPauseHook(nullptr);
    m_f.reset();
    m_ch.reset();
}

void TestReplayControlSim::startReplaying(const QByteArray& delays, const QByteArray& top)
{
    m_f->start(R"({"channels": 4, "online": [1, 2, 3], "keepState": false,)" + top + R"(
        "delays": {"status": 1, "login": 5, "reply": 1, "streamStart": 5)" + delays + R"(},
        "accounts": [{"user": "admin", "password": ")" + AppSettings::defaultPassword().toUtf8() + R"("}],
        "recordings": {"days": 7, "segments": [
            {"channel": 2, "daysBack": 1, "start": "10:00:00", "end": "10:00:03", "type": "A"},
            {"channel": 2, "daysBack": 1, "start": "10:00:10", "end": "10:00:40", "type": "A"},
            {"channel": 2, "daysBack": 1, "start": "14:00:00", "end": "15:00:00", "type": "A"}]}})");
    if (QTest::currentTestFailed())
        return;
    RecordWnd* w = window();
    DeviceTree* tree = w->deviceTree();
    m_ch = channel(1);
    QCOMPARE(m_ch->replayState.load(), int(PlayerDevice::NeverStarted));
    auto node = [&] { return m_f->nodeOf(m_ch); };
    QTRY_VERIFY_WITH_TIMEOUT(node().isValid() && tree->isExpanded(node().parent()), kWait);
    w->calendar()->setSelectedDate(QDate::currentDate().addDays(-1));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualRect(node()).center());
    QTRY_VERIFY_WITH_TIMEOUT(m_ch->replayState == PlayerDevice::Playing && replayOf(m_ch).frames > 3, kWait);
    QCOMPARE(QByteArray(replayOf(m_ch).start), text(at(10, 0, 0)));
    QCOMPARE(w->timeLine()->records().size(), size_t(3));
}

void TestReplayControlSim::replayFollowsTheDaysRecordings()
{
    startReplaying();
    RecordWnd* w = window();
    TimeLine* line = w->timeLine();
    auto* play = child<QPushButton>(w, "btn_play");
    // The cursor stands on the frame times, counted from midnight.
    QTRY_VERIFY_WITH_TIMEOUT(line->cursorTime() > at(10, 0, 0), kWait);
    QVERIFY(line->cursorTime() < at(10, 0, 3));
    QTRY_VERIFY(play->isChecked());
    QCOMPARE(play->toolTip(), RecordWnd::tr("Pause"));
    QVERIFY(w->grid()->cellAt(0)->isActive());

    // Pause holds the replay and the cursor.
    play->click();
    QCOMPARE(m_ch->replayState.load(), int(PlayerDevice::Paused));
    QCOMPARE(play->toolTip(), RecordWnd::tr("Play"));
    QVERIFY(replayOf(m_ch).paused);
    QVERIFY(w->grid()->cellAt(0)->isPaused());
    QTest::qWait(200);
    const int64_t held = line->cursorTime();
    const int frames = replayOf(m_ch).frames;
    const int64_t position = int64_t(m_ch->replayPosition.load());
    QTest::qWait(300);
    QCOMPARE(line->cursorTime(), held);
    QCOMPARE(replayOf(m_ch).frames, frames);

    // Single frame: one picture further, still paused; play resumes.
    call(w, "onBtnFrameSkipClicked");
    QTRY_COMPARE(replayOf(m_ch).frames, frames + 1);
    QVERIFY(!play->isChecked());
    QCOMPARE(m_ch->replayState.load(), int(PlayerDevice::Paused));
    QTRY_COMPARE(int64_t(m_ch->replayPosition.load()), position + kFrameMs);
    play->click();
    QCOMPARE(m_ch->replayState.load(), int(PlayerDevice::Playing));
    QVERIFY(!replayOf(m_ch).paused);

    // Past the first recording the replay goes on with the next one.
    QTRY_VERIFY_WITH_TIMEOUT(line->cursorTime() >= at(10, 0, 10), kWait);
    QVERIFY(line->cursorTime() < at(10, 0, 20));
    QCOMPARE(QByteArray(replayOf(m_ch).start), text(at(10, 0, 0))); // the same replay

    // Stop; play on a stopped channel starts its record from the beginning.
    child<QPushButton>(w, "btn_stop")->click();
    QCOMPARE(m_ch->replayState.load(), int(PlayerDevice::Stopped));
    QCOMPARE(line->cursorTime(), int64_t(0));
    QVERIFY(!m_ch->replayOpen);
    play->setEnabled(true);
    play->click();
    QTRY_COMPARE(m_ch->replayState.load(), int(PlayerDevice::Playing));
    QTRY_VERIFY_WITH_TIMEOUT(replayOf(m_ch).running && replayOf(m_ch).frames > 0, kWait);
    QCOMPARE(QByteArray(replayOf(m_ch).start), text(at(10, 0, 0)));
}

void TestReplayControlSim::fastAndSlowSteps()
{
    startReplaying();
    RecordWnd* w = window();
    VideoWidget* cell = w->grid()->cellAt(0);
    // What the recorder was sent and what the cell shows after each press.
    struct Step {
        const char* slot;
        int speed;
        const char* overlay;
    };
    const Step steps[] = {
        {"onBtnFastClicked", 2, "2X"},  {"onBtnFastClicked", 4, "4X"},   {"onBtnFastClicked", 8, "8X"},
        {"onBtnFastClicked", 16, "16X"}, {"onBtnFastClicked", 32, "32X"}, {"onBtnFastClicked", 0, ""},
        {"onBtnSlowClicked", -2, ""},   {"onBtnSlowClicked", -4, ""},    {"onBtnSlowClicked", -8, ""},
        {"onBtnSlowClicked", -16, ""},  {"onBtnSlowClicked", -32, ""},   {"onBtnSlowClicked", 0, ""},
        // slow keeps the text it finds; fast after slow starts again at 2
        {"onBtnFastClicked", 2, "2X"},  {"onBtnFastClicked", 4, "4X"},   {"onBtnSlowClicked", -8, "4X"},
        {"onBtnFastClicked", 2, "2X"},
    };
    for (const Step& s : steps) {
        call(w, s.slot);
        const VXSIM_REPLAY_STATE r = replayOf(m_ch);
        QVERIFY2(r.speed == s.speed, s.slot);
        QCOMPARE(r.lastValue, s.speed);
        QCOMPARE(m_ch->speed.load(), s.speed);
        QCOMPARE(cell->overlayText(), QString::fromLatin1(s.overlay));
    }
    // Play goes back to normal speed.
    call(w, "onBtnPlayClicked", true);
    QCOMPARE(m_ch->speed.load(), 0);
    QCOMPARE(cell->overlayText(), QString());
}

void TestReplayControlSim::timeLineSeeksInTheOpenReplay()
{
    startReplaying();
    RecordWnd* w = window();
    TimeLine* line = w->timeLine();
    const int logins = vxsim_login_count();
    line->seek(at(14, 30, 0));
    VXSIM_REPLAY_STATE r = replayOf(m_ch);
    QCOMPARE(QByteArray(r.lastSeek), text(at(14, 30, 0)));
    QCOMPARE(QByteArray(r.start), text(at(10, 0, 0))); // no new replay
    QVERIFY(r.running);
    QCOMPARE(vxsim_login_count(), logins);
    QTRY_VERIFY_WITH_TIMEOUT(line->cursorTime() >= at(14, 30, 0), kWait);

    // A click between recordings does nothing; a click on one seeks there,
    // and resumes a paused replay first.
    QTest::mouseClick(line, Qt::LeftButton, Qt::NoModifier, QPoint(int(line->xOf(at(12, 0, 0))), 10));
    QCOMPARE(QByteArray(replayOf(m_ch).lastSeek), text(at(14, 30, 0)));
    call(w, "onBtnPlayClicked", false);
    QCOMPARE(m_ch->replayState.load(), int(PlayerDevice::Paused));
    const int x = int(std::ceil(line->xOf(at(14, 45, 0))));
    QTest::mouseClick(line, Qt::LeftButton, Qt::NoModifier, QPoint(x, 10));
    r = replayOf(m_ch);
    QCOMPARE(QByteArray(r.lastSeek), text(line->timeAt(x)));
    QVERIFY(!r.paused);
    QCOMPARE(m_ch->replayState.load(), int(PlayerDevice::Playing));
    QCOMPARE(QByteArray(r.start), text(at(10, 0, 0)));
}

// Frames stop after a while and no reply comes: the cell's time-out
// reopens the channel where it stood, after the pause, with its speed.
void TestReplayControlSim::stalledReplayReopensAtItsPositionWithItsSpeed()
{
    startReplaying(QByteArray(), R"("faults": {"replayStallMs": 1500},)");
    RecordWnd* w = window();
    call(w, "onBtnFastClicked");
    call(w, "onBtnFastClicked");
    QCOMPARE(m_ch->speed.load(), 4);
    // Where the replay stands is fixed once the recorder holds it and the
    // program has decoded the last frame it sent. (Fast, the recorder sends
    // key frames only, 500 ms apart: a quiet spell is no stall.)
    QTRY_VERIFY_WITH_TIMEOUT(replayOf(m_ch).stalled, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(int64_t(m_ch->replayPosition.load()), int64_t(replayOf(m_ch).positionMs), kWait);
    const int64_t position = int64_t(m_ch->replayBase + m_ch->replayPosition.load());
    QVERIFY(position > at(10, 0, 0));

    QList<int> pauses;
    bool closedDuringPause = false;
    VideoWidget* cell = w->grid()->cellAt(0);
    DeviceRequests::setPauseHook([&](int ms) {
        pauses << ms;
        closedDuringPause = !m_ch->replayOpen && m_ch->replayState == PlayerDevice::Stopped;
        cell->setClock(nullptr);
        // A second time-out during the wait starts nothing.
        QMetaObject::invokeMethod(w, "onRenderTimeout", Q_ARG(int, 0));
    });
    // The cell's own silence watch, each of its looks 16 s after the one
    // before: the first look without a picture finds the silence long
    // enough, however many decoded pictures were still to be drawn.
    auto ahead = std::make_shared<qint64>(0);
    cell->setClock([ahead] { return FrameWatch::systemClock() + (*ahead += 16000); });
    QTRY_COMPARE_WITH_TIMEOUT(pauses, QList<int>({300}), kWait);
    QVERIFY(closedDuringPause);
    QCOMPARE(m_ch->replayState.load(), int(PlayerDevice::Playing));
    QTRY_VERIFY_WITH_TIMEOUT(replayOf(m_ch).frames > 0, kWait);
    const VXSIM_REPLAY_STATE r = replayOf(m_ch);
    QCOMPARE(QByteArray(r.start), text(position));
    QCOMPARE(r.speed, 4);
    QCOMPARE(w->grid()->cellAt(0)->overlayText(), QStringLiteral("4X"));
}

// After the last recording of the day the replay ends: the time-out that
// follows stops it, once, and no replay starts again.
void TestReplayControlSim::endOfTheDayStopsOnce()
{
    startReplaying();
    RecordWnd* w = window();
    w->timeLine()->seek(at(14, 59, 58));
    QTRY_VERIFY_WITH_TIMEOUT(!replayOf(m_ch).running, kWait);
    QVERIFY(m_ch->replayPosition.load() >= double(at(14, 59, 58) - w->timeLine()->dayStart()));
    int pauses = 0;
    DeviceRequests::setPauseHook([&](int) { ++pauses; });
    for (int i = 0; i < 3; ++i)
        QMetaObject::invokeMethod(w, "onRenderTimeout", Q_ARG(int, 0));
    QCOMPARE(pauses, 0);
    QCOMPARE(m_ch->replayState.load(), int(PlayerDevice::Stopped));
    QVERIFY(!m_ch->replayOpen);
    QVERIFY(!replayOf(m_ch).running);
    QVERIFY(!child<QPushButton>(w, "btn_play")->isEnabled());
}

// A device whose recordings are files: previous and next walk the time
// line's list, the end of a record opens the next after the pause, the end
// of the last one leaves the cell black and the replay paused. (Its files
// do not open on the simulated recorder, so each start leaves it stopped.)
void TestReplayControlSim::directDeviceStepsThroughItsRecords()
{
    startReplaying();
    RecordWnd* w = window();
    PlayerDevicePtr dev = PlayerDevice::create();
    dev->id = "direct-1";
    dev->kind = PlayerDevice::Direct;
    Global::instance()->addOrUpdateDevice(dev, false);
    std::vector<ArchiveRecordPtr> recs;
    for (int i = 0; i < 3; ++i) {
        auto r = std::make_shared<ArchiveRecord>();
        r->startMs = at(8 + i, 0, 0);
        r->durationMs = 600000;
        r->filePath = "/records/" + std::to_string(i) + ".vxr";
        r->deviceId = dev->id;
        dev->addRecord(r);
        recs.push_back(r);
    }
    w->timeLine()->setRecords(recs);
    w->timeLine()->seek(at(8, 0, 5));
    QCOMPARE(w->currentDevice(), dev);
    QCOMPARE(dev->currentRecordIndex(), 0);
    QCOMPARE(dev->replayState.load(), int(PlayerDevice::Stopped)); // the file did not open

    // What each button leaves as the current record.
    struct Step {
        const char* slot;
        int index;
    };
    const Step steps[] = {{"onBtnPrevClicked", 0}, {"onBtnNextClicked", 1}, {"onBtnNextClicked", 2},
                          {"onBtnNextClicked", 2}, {"onBtnPrevClicked", 1}};
    for (const Step& s : steps) {
        call(w, s.slot);
        QVERIFY2(dev->currentRecordIndex() == s.index, s.slot);
    }

    // The end of record 1: close, pause, open the next from its start.
    QStringList order;
    DeviceRequests::setPauseHook([&](int ms) {
        order << QStringLiteral("pause %1, state %2").arg(ms).arg(dev->replayState.load());
    });
    QCOMPARE(w->onReplayEnd(dev->id.c_str()), 0);
    QCOMPARE(order, QStringList({"pause 300, state 7"}));
    QCOMPARE(dev->currentRecord(), recs[2]);
    // The end of the last one: paused, the cell black.
    dev->replayState = PlayerDevice::Playing;
    QCOMPARE(w->onReplayEnd(dev->id.c_str()), 0);
    QCOMPARE(order.size(), 1);
    QCOMPARE(dev->replayState.load(), int(PlayerDevice::Paused));
    QVERIFY(w->grid()->cellAt(w->selectedCell())->isStopped());
    QVERIFY(!child<QPushButton>(w, "btn_play")->isChecked());
    QCOMPARE(w->onReplayEnd("nobody"), -1);

    // A channel ignores previous and next.
    w->timeLine()->setRecords(m_ch->records());
    w->timeLine()->seek(at(14, 0, 0));
    QCOMPARE(w->currentDevice(), m_ch);
    const int index = m_ch->currentRecordIndex();
    call(w, "onBtnNextClicked");
    call(w, "onBtnPrevClicked");
    QCOMPARE(m_ch->currentRecordIndex(), index);
    Global::instance()->removeDevice(dev);
}

void TestReplayControlSim::restartEndsTheReplay_data()
{
    QTest::addColumn<bool>("paused");
    QTest::newRow("playing") << false;
    QTest::newRow("paused") << true;
}

// The recorder restarts under a replay, playing or paused: the replay ends
// (reply 3010 with -1) and its reopen is refused while the recorder is
// away, so the channel stands stopped, not shown as playing: the cell
// black, the transport off, and the tree shows the channels offline. A
// choice on the time line meanwhile is refused as well and leaves it so;
// once the channel's login is back the same choice replays from there.
void TestReplayControlSim::restartEndsTheReplay()
{
    QFETCH(bool, paused);
    startReplaying(R"(, "reconnectMs": 500)", R"("faults": {"restart": {"afterMs": 5000, "downMs": 2000}},)");
    RecordWnd* w = window();
    LoginStatuses statuses(w, int(m_ch->loginId.load()));
    auto* play = child<QPushButton>(w, "btn_play");
    VideoWidget* cell = w->grid()->cellAt(0);
    if (paused) {
        play->click();
        QCOMPARE(m_ch->replayState.load(), int(PlayerDevice::Paused));
    }
    QCOMPARE(simRecorderPhase().restarts, 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_ch->replayState.load(), int(PlayerDevice::Stopped), kWait);
    QCOMPARE(simRecorderPhase().away, 1);
    QVERIFY(!m_ch->replayOpen);
    QVERIFY(!replayOf(m_ch).running);
    QVERIFY(cell->isStopped());
    QVERIFY(!play->isChecked());
    QVERIFY(!play->isEnabled());
    QCOMPARE(play->toolTip(), RecordWnd::tr("Play"));
    // The tree shows the recorder's channels offline until it is back.
    DeviceTree* tree = w->deviceTree();
    auto icons = [&] {
        QStringList out;
        for (int i = 0; i < 4; ++i) {
            const qint64 key = tree->findItemById(channel(i)->id.c_str())->icon().cacheKey();
            out << (key == tree->icon(DeviceTree::Online).cacheKey() ? "on" : "off");
        }
        return out.join(' ');
    };
    QCOMPARE(icons(), QStringLiteral("off off off off"));
    w->timeLine()->seek(at(14, 30, 0));
    QCOMPARE(m_ch->replayState.load(), int(PlayerDevice::Stopped));
    QVERIFY(!m_ch->replayOpen);

    QTRY_COMPARE_WITH_TIMEOUT(icons(), QStringLiteral("on on on off"), kWait);
    QTRY_COMPARE_WITH_TIMEOUT(statuses.count(4), 1, kWait);
    w->timeLine()->seek(at(14, 30, 0));
    QCOMPARE(m_ch->replayState.load(), int(PlayerDevice::Playing));
    QTRY_VERIFY_WITH_TIMEOUT(replayOf(m_ch).running && replayOf(m_ch).frames > 0, kWait);
    QCOMPARE(QByteArray(replayOf(m_ch).start), text(at(14, 30, 0)));
    QTRY_VERIFY(play->isChecked());
    QVERIFY(!cell->isStopped());
}

CORAVEL_PROGRAM_TEST_MAIN(TestReplayControlSim)
#include "tst_replaycontrolsim.moc"
