// The playback window in the control against the simulated recorder: the
// device tree follows the recorder and its channels, a click on a channel
// searches its day and replays it in the first free cell, the calendar
// marks the first channel's days, and refusals leave the window usable.
#include "tests/support/ChildWidget.h"
#include "tests/support/PaintCounter.h"
#include "tests/support/PlaybackWindowFixture.h"
#include "tests/support/ProgramTestMain.h"
#include "tests/support/SimTestSupport.h"

#include "app/Coravel.h"
#include "common/AppSettings.h"
#include "common/ManualTimerClock.h"
#include "common/QCoravelMessageBox.h"
#include "common/SeamTimer.h"
#include "playback/CRecordPlayBack.h"
#include "playback/DeviceTree.h"
#include "playback/MyCalendar.h"
#include "playback/MySortFilterProxyModel.h"
#include "playback/RecordWnd.h"
#include "playback/TimeLine.h"
#include "playback/VideoWidget.h"
#include "playback/VideoWnd.h"
#include "playback/device/Global.h"
#include "playback/device/VexanetImpl.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QStandardItemModel>
#include <QtTest>

#include <memory>

namespace {

constexpr int kWait = 10000;

QString boxText(QCoravelMessageBox* box)
{
    return box->isVisible() ? box->findChild<QLabel*>(QStringLiteral("m_labelText"))->text() : QString();
}

// Days of the profile's recordings on channel 1, counted back from today.
const int kChannel1DaysBack[] = {0, 1, 3};

bool channel1Records(const QDate& day)
{
    for (int back : kChannel1DaysBack)
        if (day == QDate::currentDate().addDays(-back))
            return true;
    return false;
}

// Whether a drawn picture of a cell shows something other than black.
bool showsPicture(VideoWidget* cell)
{
    const QImage image = cell->grabFramebuffer();
    for (int y = 4; y < image.height(); y += 8)
        for (int x = 4; x < image.width(); x += 8)
            if (qGray(image.pixel(x, y)) > 40)
                return true;
    return false;
}

} // namespace

class TestPlaybackWindowSim : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void treeShowsTheRecorderAndFilters();
    void treeIconsFollowTheStates();
    void clickReplaysTheChannelInTheFirstFreeCell();
    void calendarMarksTheFirstChannelsDays();
    void cellChoiceGivesTheRecordsBeforeTheCalendarMonth();
    void monthQueryLeavesTheReplayedRecords();
    void allCellsBusyHandsTheCurrentCellOver();
    void refusedDaySearchLeavesTheWindowUsable();
    void replayLimitStopsOnlyTheRefusedChannel();
    void recordTypeSwitchesNeedTheCapability_data();
    void recordTypeSwitchesNeedTheCapability();
    void styleSheetHoldsToThePlaybackWindow();
    void ticksRepaintOnlyWhatChanged();

private:
    // extra: more of the recordings' keys; delays: more of the delays' keys.
    void start(const QByteArray& extra, const QByteArray& delays = QByteArray(), const QByteArray& top = QByteArray(),
               const QString& user = AppSettings::defaultUser(),
               const QString& password = AppSettings::defaultPassword());
    RecordWnd* window() const { return m_f->window(); }
    QModelIndex nodeOf(const PlayerDevicePtr& dev) const { return m_f->nodeOf(dev); }
    void clickNode(const PlayerDevicePtr& dev, Qt::MouseButton button = Qt::LeftButton);
    // The channel chosen in the tree for yesterday, replaying with its one record.
    void replayYesterday(const PlayerDevicePtr& dev);

    std::unique_ptr<PlaybackWindowFixture> m_f;
};

void TestPlaybackWindowSim::init()
{
    m_f = std::make_unique<PlaybackWindowFixture>();
}

void TestPlaybackWindowSim::start(const QByteArray& extra, const QByteArray& delays, const QByteArray& top,
                                  const QString& user, const QString& password)
{
    m_f->start("{" + top + R"("channels": 5, "online": [1, 2, 3, 5], "channelNames": ["大门"], "keepState": false,
        "delays": {"status": 1, "login": 5, "reply": 1, "streamStart": 5)" + delays + R"(},
        "accounts": [{"user": "admin", "password": ")" + AppSettings::defaultPassword().toUtf8() + R"("},
                     {"user": "viewer", "password": "135790", "remoteRights": "1111101111"}],
        "recordings": {"days": 7, "segments": [
            {"channel": 1, "daysBack": 0, "start": "00:00:00", "end": "00:00:01", "type": "A"},
            {"channel": 1, "daysBack": 1, "start": "08:00:00", "end": "09:00:00", "type": "A"},
            {"channel": 1, "daysBack": 3, "start": "10:00:00", "end": "11:00:00", "type": "A"},
            {"channel": 2, "daysBack": 1, "start": "00:00:00", "end": "24:00:00", "type": "A"},
            {"channel": 3, "daysBack": 1, "start": "06:00:00", "end": "07:00:00", "type": "A"},
            {"channel": 4, "daysBack": 1, "start": "06:00:00", "end": "07:00:00", "type": "A"},
            {"channel": 5, "daysBack": 1, "start": "06:00:00", "end": "07:00:00", "type": "A"}])"
                   + extra + "}}",
               user, password);
    if (QTest::currentTestFailed())
        return;
    // The tree is expanded by the window's first timer tick.
    QTRY_VERIFY_WITH_TIMEOUT(nodeOf(channel(4)).isValid() && window()->deviceTree()->isExpanded(nodeOf(channel(4)).parent()),
                             kWait);
}

void TestPlaybackWindowSim::cleanup()
{
    m_f.reset();
}

void TestPlaybackWindowSim::clickNode(const PlayerDevicePtr& dev, Qt::MouseButton button)
{
    DeviceTree* tree = window()->deviceTree();
    const QModelIndex index = nodeOf(dev);
    QVERIFY(index.isValid());
    QTest::mouseClick(tree->viewport(), button, Qt::NoModifier, tree->visualRect(index).center());
}

void TestPlaybackWindowSim::replayYesterday(const PlayerDevicePtr& dev)
{
    window()->calendar()->setSelectedDate(QDate::currentDate().addDays(-1));
    clickNode(dev);
    QTRY_VERIFY_WITH_TIMEOUT(dev->replayState == PlayerDevice::Playing, kWait);
    QCOMPARE(window()->timeLine()->records().size(), size_t(1));
}

void TestPlaybackWindowSim::treeShowsTheRecorderAndFilters()
{
    start("");
    DeviceTree* tree = window()->deviceTree();
    PlayerDevicePtr nvr = Global::instance()->findDevice(AppSettings::deviceId().toLatin1().constData());
    QStandardItem* top = tree->findItemById(nvr->id.c_str());
    QVERIFY(top);
    QCOMPARE(tree->model()->rowCount(), 1);
    QCOMPARE(top->rowCount(), 5);
    // A node carries its device's id; names come from the live side's list.
    QCOMPARE(tree->itemData(nodeOf(channel(0))).toString(), QString::fromStdString(channel(0)->id));
    QTRY_COMPARE_WITH_TIMEOUT(top->child(0)->text(), QString::fromUtf8("01-大门"), kWait);
    QCOMPARE(channel(0)->channelName, QString::fromUtf8("01-大门"));
    QCOMPARE(top->child(1)->text(), QStringLiteral("CH_02"));

    const QString recorderName = top->text();
    QVERIFY(!recorderName.isEmpty());
    struct Case {
        QString filter;
        bool recorder;
        QList<int> channels;
    };
    const Case cases[] = {
        {QString(), true, {0, 1, 2, 3, 4}},
        {recorderName.left(5), true, {0, 1, 2, 3, 4}}, // the recorder keeps all its channels
        {QString::fromUtf8("大门"), true, {0}},      // a channel keeps its recorder
        {QStringLiteral("ch_0"), false, {}},         // case-sensitive
        {QStringLiteral("CH_0"), true, {1, 2, 3, 4}},
        {QStringLiteral("nothing"), false, {}},
    };
    auto* filter = child<QLineEdit>(window(), "txt_filter");
    for (const Case& c : cases) {
        filter->setText(c.filter);
        const QModelIndex topIndex = tree->proxy()->mapFromSource(top->index());
        QVERIFY2(topIndex.isValid() == c.recorder, qPrintable(c.filter));
        QList<int> shown;
        for (int i = 0; i < 5; ++i)
            if (nodeOf(channel(i)).isValid())
                shown << i;
        QVERIFY2(shown == c.channels, qPrintable(c.filter));
        if (c.recorder)
            QVERIFY(tree->isExpanded(topIndex));
    }
    filter->clear();

    // Clicking the recorder chooses nothing; a right click on a channel
    // raises its trace counter.
    clickNode(nvr);
    QVERIFY(window()->selectedDeviceId().empty());
    QVERIFY(!window()->currentDevice());
    const int traces = channel(1)->traceCounter;
    clickNode(channel(1), Qt::RightButton);
    clickNode(channel(1), Qt::RightButton);
    QCOMPARE(channel(1)->traceCounter.load(), traces + 2);
}

void TestPlaybackWindowSim::treeIconsFollowTheStates()
{
    start("");
    DeviceTree* tree = window()->deviceTree();
    PlayerDevicePtr nvr = Global::instance()->findDevice(AppSettings::deviceId().toLatin1().constData());
    auto iconOf = [&](const PlayerDevicePtr& dev) {
        return tree->findItemById(dev->id.c_str())->icon().cacheKey();
    };
    auto key = [&](DeviceTree::Icon which) { return tree->icon(which).cacheKey(); };
    QTRY_COMPARE_WITH_TIMEOUT(iconOf(channel(0)), key(DeviceTree::Online), kWait);
    QCOMPARE(iconOf(nvr), key(DeviceTree::Service));
    QCOMPARE(iconOf(channel(2)), key(DeviceTree::Online));
    QCOMPARE(iconOf(channel(3)), key(DeviceTree::Offline));

    // A recorder that has not reported its login: every node warns.
    nvr->loginReported = false;
    Global::instance()->notifyDevStatusChange();
    QCOMPARE(iconOf(nvr), key(DeviceTree::ErrPwService));
    for (int i = 0; i < 5; ++i)
        QCOMPARE(iconOf(channel(i)), key(DeviceTree::ErrPwCamera));
    nvr->loginReported = true;
    Global::instance()->notifyDevStatusChange(nvr->id.c_str());
    QCOMPARE(iconOf(channel(3)), key(DeviceTree::Offline));
}

void TestPlaybackWindowSim::clickReplaysTheChannelInTheFirstFreeCell()
{
    start("");
    RecordWnd* w = window();
    DeviceRecord* rec = findRecord(AppSettings::defaultRecorderIp());
    const QDate yesterday = QDate::currentDate().addDays(-1);
    // The month is known and today is recorded, so the click asks only for the day.
    QTRY_VERIFY_WITH_TIMEOUT(w->calendar()->isMarked(QDate::currentDate()), kWait);
    w->calendar()->setSelectedDate(yesterday);

    PlayerDevicePtr ch = channel(1);
    clickNode(ch);
    QCOMPARE(w->currentDevice(), ch);
    QCOMPARE(ch->renderIndex.load(), 0);
    VideoWidget* cell = w->grid()->cellAt(0);
    QCOMPARE(cell->deviceId(), QString::fromStdString(ch->id));
    QVERIFY(cell->isSelected());
    QCOMPARE(w->currentDeviceLabel()->toolTip(), QString::fromStdString(ch->name) + QStringLiteral("(CH_02)"));
    VXSIM_RECORD_QUERY q{};
    QCOMPARE(vxsim_last_record_query(&q), 0);
    QCOMPARE(q.kind, 2);
    QCOMPARE(q.loginHandle, rec->loginHandle.load());
    QCOMPARE(q.channel, 2);
    QCOMPARE(QByteArray(q.text), yesterday.toString("yyyyMMdd").toLatin1());

    // The day's record starts the replay, on the channel's own login.
    QTRY_VERIFY_WITH_TIMEOUT(ch->replayState == PlayerDevice::Playing && ch->isLoggedIn(), kWait);
    QVERIFY(ch->loginId.load() != rec->loginHandle.load());
    VXSIM_REPLAY_STATE replay{};
    QTRY_VERIFY_WITH_TIMEOUT(vxsim_replay_state(int(ch->loginId.load()), &replay) == 0 && replay.frames > 5, kWait);
    QCOMPARE(replay.channel, 2);
    QCOMPARE(QByteArray(replay.start), yesterday.toString("yyyyMMdd").toLatin1() + "000000");
    QCOMPARE(w->timeLine()->records().size(), size_t(1));
    QVERIFY(cell->isActive());
    QTRY_VERIFY_WITH_TIMEOUT(showsPicture(cell), kWait);
    QVERIFY(!cell->lastViewport().isEmpty());

    // A second channel takes the next free cell.
    clickNode(channel(0));
    QCOMPARE(channel(0)->renderIndex.load(), 1);
    QVERIFY(!cell->isSelected());
    QVERIFY(w->grid()->cellAt(1)->isSelected());
    QCOMPARE(w->selectedCell(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(channel(0)->replayState == PlayerDevice::Playing, kWait);

    // Clicking the first channel again selects its cell instead.
    clickNode(ch);
    QCOMPARE(w->selectedCell(), 0);
    QCOMPARE(w->currentDevice(), ch);
    QCOMPARE(ch->renderIndex.load(), 0);

    // Reset: no replay, no selection but cell 0, an empty time line.
    w->resetPlayback();
    QVERIFY(!w->currentDevice());
    QVERIFY(w->selectedDeviceId().empty());
    QCOMPARE(w->selectedCell(), 0);
    QVERIFY(w->deviceTree()->selectionModel()->selectedIndexes().isEmpty());
    QVERIFY(w->timeLine()->records().empty());
    for (int i = 0; i < RecordWnd::kCellCount; ++i) {
        QVERIFY(w->grid()->cellAt(i)->isStopped());
        QCOMPARE(w->grid()->cellAt(i)->isSelected(), i == 0);
    }
    QVERIFY(!ch->replayOpen);
    QCOMPARE(ch->renderIndex.load(), -1);
    QCOMPARE(w->grid()->firstFreeCell(), 0);
}

void TestPlaybackWindowSim::calendarMarksTheFirstChannelsDays()
{
    start("");
    RecordWnd* w = window();
    MyCalendar* calendar = w->calendar();
    const QDate today = QDate::currentDate();
    auto marksMatch = [&](int year, int month) {
        const QDate first(year, month, 1);
        for (QDate d = first; d.month() == month; d = d.addDays(1))
            if (calendar->isMarked(d) != channel1Records(d))
                return false;
        return calendar->month() == first.toString("yyyyMM").toStdString();
    };
    // The first channel-count status asked for the month once.
    QTRY_VERIFY_WITH_TIMEOUT(!w->isMonthQueryPending(), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(marksMatch(today.year(), today.month()), kWait);

    // With the second channel chosen, the marks still come from the first.
    clickNode(channel(1));
    const QDate past = today.addMonths(-1);
    calendar->setCurrentPage(past.year(), past.month());
    VXSIM_RECORD_QUERY q{};
    QCOMPARE(vxsim_last_record_query(&q), 0);
    QCOMPARE(q.kind, 1);
    QCOMPARE(q.channel, 1);
    QCOMPARE(QByteArray(q.text), past.toString("yyyyMM").toLatin1());
    QTRY_VERIFY_WITH_TIMEOUT(marksMatch(past.year(), past.month()), kWait);
    calendar->setCurrentPage(today.year(), today.month());
    QVERIFY(marksMatch(today.year(), today.month()));

    // Another search comes last; the cached month asks nothing again.
    QCOMPARE(channel(1)->queryDay(), 0);
    QCOMPARE(vxsim_last_record_query(&q), 0);
    QCOMPARE(q.kind, 2);
    calendar->setCurrentPage(past.year(), past.month());
    QVERIFY(marksMatch(past.year(), past.month()));
    QCOMPARE(vxsim_last_record_query(&q), 0);
    QCOMPARE(q.kind, 2);

    // Month replies as they come: only a month of six digits and a known
    // channel are taken, into that channel's cache and the calendar.
    struct Reply {
        const char* text;
        bool taken;
    };
    const Reply replies[] = {
        {R"(<RESPONSE_PARAM Time="209901" ChannelId="3" RecordData="0100"/>)", true},
        {R"(<RESPONSE_PARAM Time="2099" ChannelId="3" RecordData="1111"/>)", false},
        {R"(<RESPONSE_PARAM Time="20990x" ChannelId="3" RecordData="1111"/>)", false},
        {R"(<RESPONSE_PARAM Time="209902" ChannelId="9" RecordData="1111"/>)", false},
        {R"(<RESPONSE_PARAM Time="209903" ChannelId="3"/>)", false},
        {R"(<OTHER Time="209904" ChannelId="3" RecordData="1111"/>)", false},
        {R"(<RESPONSE_PARAM Time="2099)", false},
    };
    for (const Reply& r : replies) {
        const std::string before = calendar->month();
        w->onMonthRecords(r.text);
        QCOMPARE(calendar->month() != before, r.taken);
    }
    QCOMPARE(channel(2)->monthDays("209901"), std::string("0100"));
    QVERIFY(calendar->isMarked(QDate(2099, 1, 2)));
    QVERIFY(!calendar->isMarked(QDate(2099, 1, 1)));
    QVERIFY(channel(0)->monthDays("209901").empty());
}

// Choosing a cell whose day lies in another month: the time line has the
// day and its records when the calendar turns to that month and asks for it.
void TestPlaybackWindowSim::cellChoiceGivesTheRecordsBeforeTheCalendarMonth()
{
    start("");
    RecordWnd* w = window();
    MyCalendar* calendar = w->calendar();
    const QDate yesterday = QDate::currentDate().addDays(-1);
    PlayerDevicePtr ch = channel(1);
    replayYesterday(ch);

    const QDate away = yesterday.addMonths(-2);
    calendar->setSelectedDate(away);
    QTest::mouseClick(w->grid()->cellAt(1), Qt::LeftButton);
    QVERIFY(!w->currentDevice());
    // The time line left at another day, as another cell's replay leaves it.
    w->timeLine()->setDate(QDateTime(away, QTime(0, 0)).toMSecsSinceEpoch());
    int pageChanges = 0;
    size_t recordsAtTheChange = 0;
    int64_t dayAtTheChange = 0;
    const QMetaObject::Connection probe =
        connect(calendar, &QCalendarWidget::currentPageChanged, [&] {
            ++pageChanges;
            recordsAtTheChange = w->timeLine()->records().size();
            dayAtTheChange = w->timeLine()->dayStart();
        });
    QTest::mouseClick(w->grid()->cellAt(0), Qt::LeftButton);
    disconnect(probe);
    QCOMPARE(w->currentDevice(), ch);
    QCOMPARE(pageChanges, 1);
    QCOMPARE(recordsAtTheChange, size_t(1));
    QCOMPARE(QDateTime::fromMSecsSinceEpoch(dayAtTheChange), QDateTime(yesterday, QTime(0, 0)));
    QCOMPARE(calendar->selectedDate(), yesterday);
}

// The calendar's month queries go to the first channel while it replays:
// its day's records stay for the time line and the replay goes on.
void TestPlaybackWindowSim::monthQueryLeavesTheReplayedRecords()
{
    start("");
    RecordWnd* w = window();
    MyCalendar* calendar = w->calendar();
    const QDate yesterday = QDate::currentDate().addDays(-1);
    PlayerDevicePtr first = channel(0);
    replayYesterday(first);
    VXSIM_REPLAY_STATE replay{};
    QTRY_VERIFY_WITH_TIMEOUT(vxsim_replay_state(int(first->loginId.load()), &replay) == 0 && replay.frames > 3, kWait);

    const QDate away = yesterday.addMonths(-2);
    calendar->setCurrentPage(away.year(), away.month());
    VXSIM_RECORD_QUERY q{};
    QCOMPARE(vxsim_last_record_query(&q), 0);
    QCOMPARE(q.kind, 1);
    QCOMPARE(QByteArray(q.text), away.toString("yyyyMM").toLatin1());
    QTRY_VERIFY_WITH_TIMEOUT(!first->monthDays(away.toString("yyyyMM").toLatin1().constData()).empty(), kWait);
    calendar->setCurrentPage(yesterday.year(), yesterday.month());
    QCOMPARE(first->records().size(), size_t(1));

    // The cell chosen again shows the day from the channel's list.
    QTest::mouseClick(w->grid()->cellAt(1), Qt::LeftButton);
    QTest::mouseClick(w->grid()->cellAt(0), Qt::LeftButton);
    QCOMPARE(w->currentDevice(), first);
    QCOMPARE(w->timeLine()->records().size(), size_t(1));
    const int frames = replay.frames;
    QTRY_VERIFY_WITH_TIMEOUT(vxsim_replay_state(int(first->loginId.load()), &replay) == 0 && replay.frames > frames + 5,
                             kWait);
    QCOMPARE(first->replayState.load(), int(PlayerDevice::Playing));
}

void TestPlaybackWindowSim::allCellsBusyHandsTheCurrentCellOver()
{
    start("");
    RecordWnd* w = window();
    w->calendar()->setSelectedDate(QDate::currentDate().addDays(-1));
    for (int i = 0; i < RecordWnd::kCellCount; ++i) {
        clickNode(channel(i));
        QCOMPARE(channel(i)->renderIndex.load(), i);
        QTRY_VERIFY_WITH_TIMEOUT(channel(i)->replayState == PlayerDevice::Playing && channel(i)->replayOpen, kWait);
    }
    QCOMPARE(w->grid()->firstFreeCell(), -1);
    QCOMPARE(w->currentDevice(), channel(3));

    // The fifth takes the current device's cell; the others play on.
    PlayerDevicePtr fifth = channel(4);
    clickNode(fifth);
    QCOMPARE(fifth->renderIndex.load(), 3);
    QCOMPARE(w->currentDevice(), fifth);
    QCOMPARE(channel(3)->renderIndex.load(), -1);
    QVERIFY(!channel(3)->replayOpen);
    QCOMPARE(channel(3)->replayState.load(), int(PlayerDevice::Stopped));
    QTRY_VERIFY_WITH_TIMEOUT(fifth->replayState == PlayerDevice::Playing && fifth->replayOpen, kWait);
    QCOMPARE(w->grid()->cellAt(3)->deviceId(), QString::fromStdString(fifth->id));
    for (int i = 0; i < 3; ++i)
        QVERIFY(channel(i)->replayOpen);
}

void TestPlaybackWindowSim::refusedDaySearchLeavesTheWindowUsable()
{
    start("", "", "", QStringLiteral("viewer"), QStringLiteral("135790"));
    RecordWnd* w = window();
    const QString refused = RecordWnd::tr("No remote permissions, the logged in user does not have "
                                          "corresponding remote permissions");
    clickNode(channel(1));
    // The choice's own search is refused too; the user closes its box.
    QTRY_COMPARE_WITH_TIMEOUT(boxText(w->messageBox()), refused, kWait);
    w->messageBox()->hide();
    // A day chosen on the calendar disables it until a day result comes.
    emit w->calendar()->clicked(QDate::currentDate());
    QTRY_COMPARE_WITH_TIMEOUT(boxText(w->messageBox()), refused, kWait);
    QVERIFY(w->calendar()->isEnabled());
    QVERIFY(channel(1)->replayState != PlayerDevice::Playing);
    // The window goes on: the cell that never played is free again.
    w->messageBox()->hide();
    clickNode(channel(0));
    QCOMPARE(w->currentDevice(), channel(0));
    QCOMPARE(channel(0)->renderIndex.load(), 0);
    QCOMPARE(w->currentDeviceLabel()->toolTip(), QString::fromStdString(channel(0)->name) + QString::fromUtf8("(01-大门)"));
    QTRY_VERIFY_WITH_TIMEOUT(w->messageBox()->isVisible(), kWait);
}

void TestPlaybackWindowSim::replayLimitStopsOnlyTheRefusedChannel()
{
    // The refusal comes late, after another cell was chosen.
    start(R"(, "maxReplays": 1)", R"(, "replyByCode": {"3002": 500})");
    RecordWnd* w = window();
    w->calendar()->setSelectedDate(QDate::currentDate().addDays(-1));
    PlayerDevicePtr first = channel(1);
    clickNode(first);
    QTRY_VERIFY_WITH_TIMEOUT(first->replayState == PlayerDevice::Playing && first->replayOpen, kWait);
    VXSIM_REPLAY_STATE replay{};
    QTRY_VERIFY_WITH_TIMEOUT(vxsim_replay_state(int(first->loginId.load()), &replay) == 0 && replay.frames > 3, kWait);

    PlayerDevicePtr second = channel(0);
    clickNode(second);
    QCOMPARE(second->renderIndex.load(), 1);
    QTest::mouseClick(w->grid()->cellAt(0), Qt::LeftButton);
    QCOMPARE(w->currentDevice(), first);
    QTRY_COMPARE_WITH_TIMEOUT(boxText(w->messageBox()),
                              RecordWnd::tr("The maximum number of connections has been reached"), kWait);
    QCOMPARE(second->replayState.load(), int(PlayerDevice::Stopped));
    QVERIFY(!second->replayOpen);
    QVERIFY(w->grid()->cellAt(1)->isStopped());
    // The first goes on playing.
    QVERIFY(first->replayOpen);
    QCOMPARE(first->replayState.load(), int(PlayerDevice::Playing));
    const int frames = replay.frames;
    QTRY_VERIFY_WITH_TIMEOUT(vxsim_replay_state(int(first->loginId.load()), &replay) == 0 && replay.frames > frames + 5,
                             kWait);
    QVERIFY(replay.running);
}

void TestPlaybackWindowSim::recordTypeSwitchesNeedTheCapability_data()
{
    QTest::addColumn<QByteArray>("top");
    QTest::addColumn<bool>("switches");
    QTest::newRow("recorder with record-type search") << QByteArray() << true;
    QTest::newRow("recorder without") << QByteArray(R"("capabilities": "GB28181_NVR",)") << false;
}

void TestPlaybackWindowSim::recordTypeSwitchesNeedTheCapability()
{
    QFETCH(QByteArray, top);
    QFETCH(bool, switches);
    start("", "", top);
    RecordWnd* w = window();
    PlayerDevicePtr nvr = Global::instance()->findDevice(AppSettings::deviceId().toLatin1().constData());
    QTRY_VERIFY_WITH_TIMEOUT(!nvr->capabilityString.empty(), kWait);
    w->calendar()->setSelectedDate(QDate::currentDate().addDays(-1));
    PlayerDevicePtr ch = channel(1);
    clickNode(ch);
    VXSIM_REPLAY_STATE replay{};
    QTRY_VERIFY_WITH_TIMEOUT(vxsim_replay_state(int(ch->loginId.load()), &replay) == 0 && replay.frames > 0, kWait);
    const int allTypes = replay.mask;
    QCOMPARE(allTypes, RecordFilters().mask());

    auto* move = child<QPushButton>(w, "btn_move");
    QTest::mouseClick(move, Qt::LeftButton);
    QCOMPARE(move->isChecked(), !switches);
    QCOMPARE(ch->filters.move, !switches);
    if (switches) {
        // The search runs again and the replay asks for the other types only.
        QTRY_VERIFY_WITH_TIMEOUT(vxsim_replay_state(int(ch->loginId.load()), &replay) == 0 &&
                                     replay.running && replay.mask == ch->filters.mask(),
                                 kWait);
        QVERIFY(replay.mask != allTypes);
    } else {
        QTest::qWait(200);
        QCOMPARE(vxsim_replay_state(int(ch->loginId.load()), &replay), 0);
        QCOMPARE(replay.mask, allTypes);
    }
}

void TestPlaybackWindowSim::styleSheetHoldsToThePlaybackWindow()
{
    start("");
    QVERIFY(qApp->styleSheet().contains(QStringLiteral("#RecordWnd")));
    QCOMPARE(QDir::currentPath(), QCoreApplication::applicationDirPath());
    // Every rule names the playback window, so the live side keeps its look.
    const QStringList rules = qApp->styleSheet().split(QLatin1Char('}'));
    for (const QString& rule : rules) {
        const QString selectors = rule.section(QLatin1Char('{'), 0, 0).remove(QRegularExpression(QStringLiteral("/\\*.*\\*/"), QRegularExpression::DotMatchesEverythingOption));
        if (!rule.contains(QLatin1Char('{')))
            continue;
        for (const QString& s : selectors.split(QLatin1Char(',')))
            QVERIFY2(s.trimmed().contains(QStringLiteral("RecordWnd")), qPrintable(s));
    }
    auto* play = child<QPushButton>(window(), "btn_play");
    QVERIFY(!play->isEnabled());
    QCOMPARE(play->size(), QSize(28, 28));
    QCOMPARE(child<QSlider>(window(), "sld_volume")->value(), 100);
    // The window never closes itself.
    window()->close();
    QVERIFY(window()->isVisible());
}

// The window's 20 ms tick, on a clock the test moves: with nothing new
// (no replay, a paused one) nothing in the window repaints and the window
// is not composed; while a replay plays only its cell repaints (the time
// line when its cursor moves a column), in the full-screen grid likewise.
void TestPlaybackWindowSim::ticksRepaintOnlyWhatChanged()
{
    ManualTimerClock clock; // the window's tick runs on it
    start("");
    RecordWnd* w = window();
    QVERIFY(w->repaintTimer()->isActive());
    QCOMPARE(w->repaintTimer()->interval(), RecordWnd::kRepaintMs);
    QTRY_VERIFY_WITH_TIMEOUT(w->calendar()->isMarked(QDate::currentDate()), kWait);
    PaintCounter paints;
    paints.watchAll();
    paints.watchCompositions(w->grid()->cellAt(0));
    auto ticks = [&](int n, bool realTime) {
        for (int i = 0; i < n; ++i) {
            if (realTime)
                QTest::qWait(RecordWnd::kRepaintMs); // the replay's pictures come meanwhile
            clock.advance(RecordWnd::kRepaintMs);
            QCoreApplication::processEvents();
        }
    };
    auto quiet = [&] {
        paints.reset();
        ticks(10, true);
        return paints.all() == 0 && paints.compositions() == 0;
    };
    QTRY_VERIFY_WITH_TIMEOUT(quiet(), kWait); // the start's own paints are over
    ticks(50, false);
    QVERIFY2(paints.all() == 0, qPrintable(paints.who()));
    QCOMPARE(paints.compositions(), 0);

    PlayerDevicePtr ch = channel(1);
    replayYesterday(ch);
    VideoWidget* cell = w->grid()->cellAt(ch->renderIndex);
    TimeLine* line = w->timeLine();
    QTRY_VERIFY_WITH_TIMEOUT(ch->replayPosition.load() > 0, kWait);
    paints.reset();
    const int64_t from = line->cursorTime();
    ticks(50, true);
    QVERIFY(line->cursorTime() > from); // the cursor follows on the ticks
    QVERIFY(paints.of(cell) > 10);
    for (int i = 0; i < RecordWnd::kCellCount; ++i)
        if (w->grid()->cellAt(i) != cell)
            QCOMPARE(paints.of(w->grid()->cellAt(i)), 0);
    QCOMPARE(paints.of(w->grid()), 0);
    // A second of the day is a small part of a column.
    QVERIFY(paints.of(line) <= 1);

    auto* play = child<QPushButton>(w, "btn_play");
    play->click();
    QTRY_COMPARE_WITH_TIMEOUT(ch->replayState.load(), int(PlayerDevice::Paused), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(quiet(), kWait);
    ticks(50, true);
    QVERIFY2(paints.all() == 0, qPrintable(paints.who()));
    QCOMPARE(paints.compositions(), 0);

    // The full-screen grid takes the replay, and the same rule.
    play->click();
    QTRY_COMPARE_WITH_TIMEOUT(ch->replayState.load(), int(PlayerDevice::Playing), kWait);
    w->setFullScreen(true);
    VideoWnd* full = w->fullScreenGrid();
    QVERIFY(full);
    QVERIFY(QTest::qWaitForWindowExposed(full));
    VideoWidget* fullCell = full->cellAt(ch->renderIndex);
    paints.reset();
    ticks(50, true);
    QVERIFY(paints.of(fullCell) > 10);
    QCOMPARE(paints.of(cell), 0);
    QCOMPARE(paints.of(full), 0);
    play->click();
    QTRY_COMPARE_WITH_TIMEOUT(ch->replayState.load(), int(PlayerDevice::Paused), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(quiet(), kWait);
    ticks(50, true);
    QVERIFY2(paints.all() == 0, qPrintable(paints.who()));
    w->setFullScreen(false);
}

CORAVEL_PROGRAM_TEST_MAIN(TestPlaybackWindowSim)
#include "tst_playbackwindowsim.moc"
