// The playback side's device layer against the simulated recorder: the
// recorder's login taken over, its channels logging in by themselves, the
// record searches, and replays into a cell with their controls.
#include "tests/EventCollector.h"
#include "tests/support/PlaybackTestSupport.h"
#include "tests/support/ProgramTestMain.h"
#include "tests/support/SimProfileFile.h"
#include "tests/support/Yesterday.h"

#include "common/AppSettings.h"
#include "device/AudioPlayer.h"
#include "device/DeviceManager.h"
#include "device/DeviceRecord.h"
#include "device/DeviceRegistry.h"
#include "device/LiveControl.h"
#include "playback/CRecordPlayBack.h"
#include "playback/device/Global.h"
#include "playback/device/PlaybackSide.h"
#include "playback/device/RecordReplies.h"
#include "playback/device/VexanetImpl.h"
#include "playback/device/VexanetTask.h"

#include "vexanet_sim.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <memory>

namespace {

// Upper limit in milliseconds for each wait on the simulator. The waits return as soon as their
// condition holds, so only a failing test spends it all.
constexpr int kWait = 10000;

// A decoder that is always full, counting the attempts.
std::atomic<int> g_fullAttempts{0};
// The frame is never taken, so the layer keeps offering it again. The count lets a test see that
// it is retrying and how often it still tries during a close.
int alwaysFull(int, const unsigned char*, int, int, int64_t)
{
    ++g_fullAttempts;
    return -33;
}

// A decoder that refuses the first three live frames' inputs, and the
// pauses the layer takes meanwhile.
std::atomic<int> g_liveInputs{0};
// Count and sum are kept apart so that both the number of pauses and their length can be checked:
// 3 pauses and 150 ms mean 50 ms each.
std::atomic<int> g_pauses{0};
std::atomic<int> g_pausedMs{0};
// The time stamps of the first inputs, which tell the frames apart.
std::atomic<int64_t> g_inputStamps[4];
// The stamps of the first four inputs are kept, so a test can tell a repeated frame from a later
// one.
int refusesThreeInputs(int, const unsigned char*, int, int, int64_t stamp)
{
    // The incremented value is kept in a local, so the array index and the result below speak of
    // the same input even if another one comes in meanwhile.
    const int n = ++g_liveInputs;
    if (n <= 4)
        g_inputStamps[n - 1] = stamp;
    // Inputs 1 to 3 fail and everything from the fourth on is accepted, so no further pauses
    // follow.
    return n <= 3 ? -1 : 0;
}
// Takes the place of the layer's pause and returns at once: the time asked for is added up, not
// slept.
void countPause(int ms)
{
    ++g_pauses;
    g_pausedMs += ms;
}

// Milliseconds since midnight, the unit of a replay position. 08:30:05 gives ((8 * 60 + 30) * 60 +
// 5) * 1000 = 30605000, and a whole day of 86400000 still fits an int.
int msOf(int h, int m, int s)
{
    return ((h * 60 + m) * 60 + s) * 1000;
}

// The luma of the patch's centre in a sub-stream picture as delivered.
int patchLuma(const QByteArray& picture, int width)
{
    int x, y, w, h;
    vxsim_patch_rect(1, &x, &y, &w, &h);
    // The luma rows start after 16 leading bytes and are width bytes long. With a width of 100 and
    // a patch at x 10, y 20 of size 8 by 4, the centre is at 16 + 22 * 100 + 10 + 4 = 2230.
    const int at = 16 + (y + h / 2) * width + x + w / 2;
    // The cast keeps luma above 127 from turning negative where char is signed. A picture too
    // short to reach the patch gives -1.
    return at < picture.size() ? uchar(picture[at]) : -1;
}

} // namespace

// Every test starts with a layer freshly built by init and logged in to the simulated recorder,
// and cleanup takes it down again. Tests that need another profile stop the layer, rewrite the
// profile and start it again themselves.
class TestPlaybackSim : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void searchesGoOnTheRecordersLogin();
    void fileSearchOfADirectDevice();
    void replayOnTheChannelsOwnLogin();
    void replayShowsTheChannelFromTheAskedTime();
    void pauseResumeAndSingleFrame();
    void fastSeekAndStop();
    void closeGivesUpOnAFullDecoder();
    void liveFrameWaitsAfterEachFailedInput();
    void nothingAfterUninitOrLogout_data();
    void nothingAfterUninitOrLogout();
    void cutHeaderThenAWholeOne();
    void replayEndedWithAnErrorOpensAgain();

private:
    void useProfile(const QByteArray& json);
    void startLayer();
    void stopLayer();
    // The index counts from 0 while the recorder counts its channels from 1. The result is null as
    // long as the playback side has not made the channel.
    PlayerDevicePtr channel(int index) const;
    // Gives null when the channel is missing or the replay does not open, so callers check the
    // result before they use it.
    PlayerDevicePtr replaying(int index, const QString& time, CountingRenderer* cell);
    // Counts from the moment of the call, so earlier frames do not help. By default two new frames
    // are needed, since a single one could be the last still on its way.
    static bool grows(const CountingRenderer& cell, int by = 2)
    {
        const int before = cell.frames;
        return QTest::qWaitFor([&] { return cell.frames >= before + by; }, kWait);
    }
    // Takes at least 650 ms: a first wait lets frames already under way arrive, then the count
    // must not move during the second.
    static bool stands(const CountingRenderer& cell)
    {
        QTest::qWait(250); // what was on its way
        const int before = cell.frames;
        QTest::qWait(400);
        return cell.frames == before;
    }

    // The cells outlive the devices that draw into them, as the window's do.
    CountingRenderer& cell(int index) { return *m_cells[index]; }
    std::unique_ptr<CountingRenderer> m_cells[2];

    QTemporaryDir m_dir;
    std::unique_ptr<SimProfileFile> m_profile;
    // The manager is given this object's plain address, so the collector has to outlive it. The
    // order of the members and the resets in stopLayer both keep to that.
    std::unique_ptr<EventCollector> m_events;
    std::unique_ptr<DeviceManager> m_manager;
    std::unique_ptr<CRecordPlayBack> m_page;
    FakeWindow m_window;
    // Filled in by the registry's addDevice and never deleted here. stopLayer clears it once the
    // manager is gone.
    DeviceRecord* m_nvr = nullptr;
};

void TestPlaybackSim::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // From here on relative paths resolve inside the temporary folder, which is removed with the
    // test object.
    QDir::setCurrent(m_dir.path());
    startPlaybackSide();
}

// Later calls rewrite the file of the first one, so a running layer is stopped before the profile
// changes.
void TestPlaybackSim::useProfile(const QByteArray& json)
{
    if (!m_profile)
        m_profile = std::make_unique<SimProfileFile>();
    QVERIFY(m_profile->write(json));
}

void TestPlaybackSim::init()
{
    // New cells start without the frame counts and stopped marks of the test before.
    for (auto& c : m_cells)
        c = std::make_unique<CountingRenderer>();
    // The expected values in the tests come from here. Yesterday, channel 1 has one hour of type A
    // and four seconds of type B, and channel 2 has the whole day.
    useProfile(R"({"channels": 4, "audio": [1],
        "delays": {"status": 1, "login": 5, "reply": 1, "streamStart": 5},
        "recordings": {"segments": [
            {"channel": 1, "daysBack": 1, "start": "08:00:00", "end": "09:00:00", "type": "A"},
            {"channel": 1, "daysBack": 1, "start": "10:00:00", "end": "10:00:04", "type": "B"},
            {"channel": 2, "daysBack": 1, "start": "00:00:00", "end": "24:00:00", "type": "J"}]}})");
    startLayer();
}

// The live side logs the recorder in; the playback side takes the login
// over and makes the channels from the channel count.
void TestPlaybackSim::startLayer()
{
    m_events = std::make_unique<EventCollector>();
    m_manager = std::make_unique<DeviceManager>(m_events.get());
    m_manager->init();
    DeviceManager::setInstance(m_manager.get());
    std::shared_ptr<Global> global = Global::instance();
    global->init();
    // Events of the playback side go to the fake window, whose log the tests search for replies
    // and statuses.
    global->setReceiver(&m_window);
    VexanetImpl::instance()->init();

    DeviceRecord src;
    src.kind = 1;
    copyField(src.address, AppSettings::defaultRecorderIp().toLatin1().constData());
    copyField(src.deviceId, AppSettings::deviceId().toLatin1().constData());
    copyField(src.user, "admin");
    copyField(src.password, AppSettings::defaultPassword().toUtf8().constData());
    QCOMPARE(m_manager->registry()->addDevice(&src, &m_nvr), 0);
    // The 0 does not mean that the channels are there yet. They appear later, which the wait at
    // the end is for.
    QCOMPARE(m_manager->liveControl()->login(m_nvr), 0);
    m_page = std::make_unique<CRecordPlayBack>(nullptr);
    m_page->setDevice(m_nvr);
    // Index 1 is the second channel, and every profile used with this function has at least two.
    QTRY_VERIFY_WITH_TIMEOUT(channel(1), kWait);
}

// Qt runs this after a failed test too, so a replaced decoder input or pause never reaches the
// next test.
void TestPlaybackSim::cleanup()
{
    VexanetImpl::setVideoInput(nullptr);
    VexanetImpl::setPause(nullptr);
    stopLayer();
    m_profile.reset();
    for (auto& c : m_cells)
        c.reset();
}

// Releases things in the reverse direction of their use: first the playback side lets go of the
// login, then the live side logs out, then the manager goes. A second call in a row changes
// nothing.
void TestPlaybackSim::stopLayer()
{
    std::shared_ptr<Global> global = Global::instance();
    // A test may have stopped the layer already, and then there is nothing left to take down.
    if (!m_manager)
        return;
    if (PlayerDevicePtr nvr = global->findDevice(AppSettings::deviceId().toLatin1().constData())) {
        // The recorder's login belongs to the live side. The playback side gives it up here,
        // before the logout further down ends it.
        VexanetImpl::instance()->detachLogin(nvr);
        global->removeDevice(nvr);
    }
    global->stopAll();
    VexanetImpl::instance()->uninit();
    global->setReceiver(nullptr);
    // The page was given the recorder's record, so it goes while that record still exists.
    m_page.reset();
    // The logout needs both the record and the manager, so it comes before the manager's reset.
    if (m_manager && m_nvr)
        m_manager->liveControl()->logout(m_nvr);
    m_manager.reset();
    m_events.reset();
    m_nvr = nullptr;
    // Events still queued are delivered now and wiped with the log below. Otherwise they could
    // arrive in the next test and upset its exact reply counts.
    QCoreApplication::sendPostedEvents();
    m_window.events.clear();
    m_window.signalLog.clear();
}

PlayerDevicePtr TestPlaybackSim::channel(int index) const
{
    const std::string id = VexanetTask::makeChannelId(AppSettings::deviceId().toStdString(), index);
    return Global::instance()->findDevice(id.c_str());
}

// The time is text of the form yyyyMMddHHmmss, such as yesterday's date followed by 083000.
PlayerDevicePtr TestPlaybackSim::replaying(int index, const QString& time, CountingRenderer* cell)
{
    PlayerDevicePtr ch = channel(index);
    if (!ch)
        return ch;
    // Renderer and cell index are set before the replay opens, so the very first picture already
    // has a cell to go to.
    ch->setRenderer(cell);
    ch->renderIndex = index;
    ch->login();
    if (ch->openReplayAt(index, time.toLatin1().constData()) != 0)
        return PlayerDevicePtr();
    return ch;
}

void TestPlaybackSim::searchesGoOnTheRecordersLogin()
{
    PlayerDevicePtr ch = channel(0);
    // The day search takes its day from this field, not from an argument.
    ch->queryDayText = yesterday().toStdString();
    QCOMPARE(ch->queryDay(), 0);
    VXSIM_RECORD_QUERY q{};
    QCOMPARE(vxsim_last_record_query(&q), 0);
    // The simulator notes a day search as kind 2 and a month search as kind 1.
    QCOMPARE(q.kind, 2);
    QCOMPARE(q.loginHandle, m_nvr->loginHandle.load());
    // Index 0 here is channel 1 at the recorder.
    QCOMPARE(q.channel, 1);
    QTRY_COMPARE_WITH_TIMEOUT(int(ch->records().size()), 2, kWait);
    // Midnight at the start of yesterday in local time. Record times are checked as this plus the
    // milliseconds into the day.
    const qint64 day = QDateTime(QDate::currentDate().addDays(-1), QTime(0, 0)).toMSecsSinceEpoch();
    QCOMPARE(ch->records()[0]->startTime(), day + msOf(8, 0, 0));
    QCOMPARE(ch->records()[0]->duration(), 3600 * 1000LL);
    QCOMPARE(ch->records()[1]->colour, 0x00FF00u);
    QVERIFY(!ch->isLoggedIn()); // a search needs no login of the channel

    // The first six characters of yyyyMMdd are the month, so 20240315 asks for 202403.
    QCOMPARE(ch->queryMonth(yesterday().left(6).toLatin1().constData()), 0);
    QCOMPARE(vxsim_last_record_query(&q), 0);
    QCOMPARE(q.kind, 1);
    QCOMPARE(q.loginHandle, m_nvr->loginHandle.load());
    QTRY_VERIFY_WITH_TIMEOUT(m_window.count(QVexanetEvent::Reply, 3016) == 1, kWait);
    QCOMPARE(int(ch->records().size()), 2); // the month leaves the day's records
    std::string month, days;
    int channelId = 0;
    const FakeWindow::Posted* p = m_window.last(QVexanetEvent::Reply);
    QVERIFY(RecordReplies::readMonthMap(p->fields.text.constData(), &month, &channelId, &days));
    QCOMPARE(channelId, 1);
    // The map has one character for each day, starting with the 1st at index 0, so the 15th is at
    // index 14. On the first of a month this still fits, because the month asked for was
    // yesterday's too.
    QCOMPARE(days[size_t(QDate::currentDate().addDays(-1).day() - 1)], '1');

    // The recorder's own login asked for the capabilities at its status 4.
    QTRY_VERIFY_WITH_TIMEOUT(m_events->reply(1020), kWait);
    PlayerDevicePtr nvr = Global::instance()->findDevice(AppSettings::deviceId().toLatin1().constData());
    QTRY_VERIFY_WITH_TIMEOUT(nvr->capabilityString.find("AlarmRecType_Set") != std::string::npos, kWait);
    // A channel answers with its recorder's capabilities.
    QCOMPARE(ch->capabilities(), nvr->capabilityString);
}

// A device reached directly searches its record files page by page.
void TestPlaybackSim::fileSearchOfADirectDevice()
{
    // The device gets the address and the account of the live record but logs in for itself, so
    // the same simulated recorder then holds two separate logins.
    PlayerDevicePtr dev = PlayerDevice::create();
    dev->id = "direct";
    dev->kind = PlayerDevice::Direct;
    copyField(dev->block.address, m_nvr->address);
    copyField(dev->block.user, m_nvr->user);
    copyField(dev->block.password, m_nvr->password);
    dev->block.loginPort = m_nvr->devicePort;
    Global::instance()->addOrUpdateDevice(dev, false);
    QVERIFY(dev->login() > 0);
    QVERIFY(dev->loginId != m_nvr->loginHandle.load());
    const int login = int(dev->loginId);
    // Other logins post statuses as well, so the login id is compared along with status 4. The
    // file search starts only after this.
    QTRY_VERIFY_WITH_TIMEOUT(std::any_of(m_window.events.begin(), m_window.events.end(),
                                         [login](const FakeWindow::Posted& p) {
                                             return p.type == QVexanetEvent::Status && p.fields.loginId == login
                                                    && p.fields.argument == 4;
                                         }),
                             kWait);
    dev->queryDayText = yesterday().toStdString();
    const std::string day = yesterday().toStdString();
    QCOMPARE(dev->searchRecordFiles((day + " 00:00:00").c_str(), (day + " 23:59:59").c_str(), "AUDIOVIDEO", "0", 0), 0);
    // The file query went on the device's own login, with the body it built.
    VXSIM_REQUEST req{};
    char body[512];
    // The newest journal entry is read before anything waits for events, so it is the search just
    // sent.
    QVERIFY(vxsim_journal_entry(vxsim_journal_count() - 1, &req, body, sizeof(body)) == 0);
    QCOMPARE(req.code, 1021);
    QCOMPARE(req.call, VXSIM_CALL_REQUEST);
    QCOMPARE(req.loginHandle, int(dev->loginId));
    QCOMPARE(QByteArray(body), QByteArray::fromStdString(dev->fileQuery->body()));
    QTRY_COMPARE_WITH_TIMEOUT(int(dev->records().size()), 2, kWait);
    const qint64 midnight = QDateTime(QDate::currentDate().addDays(-1), QTime(0, 0)).toMSecsSinceEpoch();
    QCOMPARE(dev->records()[0]->startTime(), midnight + msOf(8, 0, 0));
    QCOMPARE(dev->records()[0]->duration(), 3600 * 1000LL);
    QVERIFY(dev->records()[0]->filePath.find("080000") != std::string::npos);
    // The next page is empty: the search ends there.
    dev->fileQuery->Page = 1;
    // Sends the same query object again with only its page changed.
    QCOMPARE(dev->fileQuery->send(dev), 0);
    // One reply came for the first page and one for this page, hence two.
    QTRY_VERIFY_WITH_TIMEOUT(m_window.count(QVexanetEvent::Reply, 1021) == 2, kWait);
    QCOMPARE(m_window.last(QVexanetEvent::Reply)->fields.result, RecordFileQuery::kNoFile);
    // The empty page leaves the records found so far in place.
    QCOMPARE(int(dev->records().size()), 2);
    Global::instance()->removeDevice(dev); // logged out with it
    QVERIFY(!dev->isLoggedIn());
}

void TestPlaybackSim::replayOnTheChannelsOwnLogin()
{
    // Taken after the recorder's login in init, so that only the channel's own login is added to
    // it.
    const int logins = vxsim_login_count();
    CountingRenderer& cell = this->cell(0);
    PlayerDevicePtr ch = replaying(0, yesterday() + "083000", &cell);
    QVERIFY(ch);
    QVERIFY(ch->isLoggedIn());
    QVERIFY(!ch->sharedLogin);
    QVERIFY(ch->loginId != m_nvr->loginHandle.load());
    QCOMPARE(vxsim_login_count(), logins + 1);
    QCOMPARE(VexanetImpl::instance()->findByRenderIndex(0), ch);
    QCOMPARE(VexanetImpl::instance()->findByLoginId(int(ch->loginId)), ch);
    VXSIM_REPLAY_STATE s{};
    QCOMPARE(vxsim_replay_state(int(ch->loginId), &s), 0);
    QCOMPARE(s.channel, 1);
    QCOMPARE(s.mask, 0x17CD);
    QVERIFY(grows(cell));
    // Closed and opened again: the same login, no second one.
    QCOMPARE(ch->closeReplay(), 0);
    // Closing the replay leaves the channel logged in, and a login on top of that gives back the
    // id it already has.
    QCOMPARE(ch->login(), int(ch->loginId));
    QCOMPARE(ch->openReplayAt(0, (yesterday() + "083100").toLatin1().constData()), 0);
    QVERIFY(grows(cell));
    QCOMPARE(vxsim_login_count(), logins + 1);
    // The record-type switches make the mask.
    QCOMPARE(ch->closeReplay(), 0);
    // Starts again from the default switches, then turns two of them off. The mask falls from
    // 0x17CD to 0x17C1, which is 0x0C less: one bit for each of the two.
    ch->filters = RecordFilters();
    ch->filters.move = false;
    ch->filters.alarm = false;
    QCOMPARE(ch->openReplayAt(0, (yesterday() + "083100").toLatin1().constData()), 0);
    QCOMPARE(vxsim_replay_state(int(ch->loginId), &s), 0);
    QCOMPARE(s.mask, 0x17C1);
}

void TestPlaybackSim::replayShowsTheChannelFromTheAskedTime()
{
    CountingRenderer& cell = this->cell(0);
    PlayerDevicePtr ch = replaying(0, yesterday() + "083005", &cell);
    QVERIFY(ch);
    QTRY_VERIFY_WITH_TIMEOUT(cell.frames > 0, kWait);
    const double first = ch->replayPosition;
    // The position counts milliseconds since midnight. 08:30:05 is 30605000, so anything from
    // 30603000 to 30607000 passes, as the first picture need not match the asked second exactly.
    QVERIFY2(first >= msOf(8, 30, 5) - 2000 && first <= msOf(8, 30, 5) + 2000, qPrintable(QString::number(first)));
    QCOMPARE(cell.width(), VXSIM_SUB_WIDTH);
    int y, u, v;
    vxsim_patch_yuv(1, 1, &y, &u, &v);
    // The picture has been through video coding, so its luma may differ a little from the drawn
    // one.
    QVERIFY(qAbs(patchLuma(cell.last(), VXSIM_SUB_WIDTH) - y) <= 6);
    const QDateTime day(QDate::currentDate().addDays(-1), QTime(0, 0));
    // The base is the day's midnight since the epoch. Base plus position gives the time at which a
    // picture was recorded.
    QCOMPARE(ch->replayBase, double(day.toMSecsSinceEpoch()));
    QCOMPARE(ch->replayStartText, (yesterday() + "083005").toStdString());
    QVERIFY(ch->replayOpen);
    // A replay leaves the handle of the live stream at 0.
    QCOMPARE(ch->streamHandle.load(), 0);
    QVERIFY(ch->replayPort >= 0);
    QVERIFY(!cell.stopped);
    // Channel 1 has sound: its format reaches the playback output.
    QTRY_COMPARE_WITH_TIMEOUT(AudioPlayer::instance()->format().sampleRate(), 8000, kWait);
}

void TestPlaybackSim::pauseResumeAndSingleFrame()
{
    CountingRenderer& cell = this->cell(0);
    PlayerDevicePtr ch = replaying(0, yesterday() + "080000", &cell);
    QVERIFY(ch);
    QVERIFY(grows(cell, 3));
    QCOMPARE(ch->controlReplay(1, 0), 0); // pause
    QVERIFY(stands(cell));
    VXSIM_REPLAY_STATE s{};
    vxsim_replay_state(int(ch->loginId), &s);
    QCOMPARE(s.paused, 1);
    // The recorder receives a code one above that of the call: pause is 1 here and 2 there. The
    // same holds for speed, 3 and 4, and for seek, 5 and 6.
    QCOMPARE(s.lastControl, 2);

    const int before = cell.frames;
    // Read only after the pictures have come to rest, so that the step below can be measured
    // exactly.
    const double at = ch->replayPosition;
    QCOMPARE(ch->controlReplay(6, 0), 0); // one frame
    // The watch on frames is off while stepping and comes back with the resume.
    QVERIFY(!cell.frameWatch);
    QTRY_COMPARE_WITH_TIMEOUT(cell.frames.load(), before + 1, kWait);
    QVERIFY(stands(cell));
    // One frame moves the position on by exactly 40 ms.
    QCOMPARE(ch->replayPosition.load(), at + 40);

    QCOMPARE(ch->controlReplay(2, 0), 0); // resume
    QVERIFY(cell.frameWatch);
    QVERIFY(grows(cell, 5));
    vxsim_replay_state(int(ch->loginId), &s);
    QCOMPARE(s.paused, 0);
}

void TestPlaybackSim::fastSeekAndStop()
{
    CountingRenderer& cell = this->cell(0);
    PlayerDevicePtr ch = replaying(0, yesterday() + "080000", &cell);
    QVERIFY(ch);
    QVERIFY(grows(cell, 3));

    // Fast 4: recording time runs about four times the wall clock.
    ch->speed = 4;
    QCOMPARE(ch->controlReplay(3, 4), 0);
    QTest::qWait(700); // the new header, the first key frames
    const double from = ch->replayPosition;
    QElapsedTimer wall;
    wall.start();
    QTest::qWait(2000);
    // Divided by the time really passed, since a wait can last longer than asked. 8000 ms of
    // recording in 2000 ms gives 4.
    const double ratio = (ch->replayPosition - from) / double(wall.elapsed());
    // The limits leave room for uneven delivery but rule out normal speed, which would give about
    // 1.
    QVERIFY2(ratio > 2.5 && ratio < 6.0, qPrintable(QString::number(ratio)));
    VXSIM_REPLAY_STATE s{};
    vxsim_replay_state(int(ch->loginId), &s);
    QCOMPARE(s.speed, 4);
    QCOMPARE(s.lastControl, 4);
    QCOMPARE(s.lastValue, 4);

    // Back to normal, then a seek: the pictures go on from the key frame
    // at or before the time.
    ch->speed = 0;
    QCOMPARE(ch->controlReplay(3, 0), 0);
    const QByteArray to = (yesterday() + "084507").toLatin1();
    // The control's value carries the address of the time text here, so the array must stay alive
    // during the call. It is kept in a local for the checks below as well.
    QCOMPARE(ch->controlReplay(5, reinterpret_cast<intptr_t>(to.constData())), 0);
    QCOMPARE(ch->replayStartText, to.toStdString());
    // Asked for 08:45:07, the replay may start up to a second earlier and has moved on a little by
    // the time it is looked at.
    QTRY_VERIFY_WITH_TIMEOUT(ch->replayPosition >= msOf(8, 45, 6) && ch->replayPosition < msOf(8, 45, 9), kWait);
    vxsim_replay_state(int(ch->loginId), &s);
    QCOMPARE(QByteArray(s.lastSeek), to);
    QCOMPARE(s.lastControl, 6);

    // The stop ends delivery before it returns.
    QVERIFY(grows(cell));
    QCOMPARE(ch->closeReplay(), 0);
    // Read directly after the close, so any picture delivered later shows up as a difference.
    const int after = cell.frames;
    QVERIFY(cell.stopped);
    QVERIFY(!ch->replayOpen);
    QCOMPARE(ch->replayPort.load(), -1);
    QVERIFY(!VexanetImpl::instance()->findByRenderIndex(0));
    QTest::qWait(300);
    QCOMPARE(cell.frames.load(), after);
    vxsim_replay_state(int(ch->loginId), &s);
    QCOMPARE(s.running, 0);
    QCOMPARE(ch->closeReplay(), 0); // nothing open any more
}

// The replay's data waits while the decoder is full (up to 300 times 50 ms
// a frame); a close does not wait through that.
void TestPlaybackSim::closeGivesUpOnAFullDecoder()
{
    CountingRenderer& cell = this->cell(0);
    PlayerDevicePtr ch = replaying(0, yesterday() + "080000", &cell);
    QVERIFY(ch);
    QVERIFY(grows(cell));
    // The counter belongs to the file, not to the test object, so it is set back before use.
    g_fullAttempts = 0;
    VexanetImpl::setVideoInput(&alwaysFull);
    // Three attempts show that the layer is really in its retry loop when the close comes.
    QTRY_VERIFY_WITH_TIMEOUT(g_fullAttempts >= 3, kWait);
    const int before = g_fullAttempts;
    QCOMPARE(ch->closeReplay(), 0);
    VexanetImpl::setVideoInput(nullptr);
    // One attempt may already be under way as the close begins. Sitting out the whole wait would
    // take 300 * 50 ms = 15 seconds and many more attempts.
    QVERIFY2(g_fullAttempts - before <= 1, qPrintable(QString::number(g_fullAttempts - before)));
    VXSIM_REPLAY_STATE s{};
    vxsim_replay_state(int(ch->loginId), &s);
    QCOMPARE(s.running, 0);
}

// A live frame is tried three times with a pause after each failure, the
// last one too; the next frame goes in at once.
void TestPlaybackSim::liveFrameWaitsAfterEachFailedInput()
{
    PlayerDevicePtr ch = channel(1);
    ch->setRenderer(&cell(0));
    ch->renderIndex = 0;
    QVERIFY(ch->login() > 0);
    g_liveInputs = 0;
    g_pauses = 0;
    g_pausedMs = 0;
    // Both replacements are in place before the stream starts, so the first live frame is already
    // counted.
    VexanetImpl::setPause(&countPause);
    VexanetImpl::setVideoInput(&refusesThreeInputs);
    // The stream starts once the channel's own login is through; one
    // start, not one more each time a wait looks again.
    QVERIFY(QTest::qWaitFor([&] { return ch->startRealPlay(0) > 0; }, kWait));
    QTRY_VERIFY_WITH_TIMEOUT(g_liveInputs >= 4, kWait);
    // Stopped before the counters are compared, so that they are read at rest.
    QCOMPARE(ch->stopRealPlay(), 0);
    QCOMPARE(g_pauses.load(), 3);
    // Three failures with 50 ms each. The frame after them is accepted and adds nothing.
    QCOMPARE(g_pausedMs.load(), 150);
    // The first frame offered exactly three times, then given up: the
    // fourth input is a later frame's.
    QCOMPARE(g_inputStamps[1].load(), g_inputStamps[0].load());
    QCOMPARE(g_inputStamps[2].load(), g_inputStamps[0].load());
    QVERIFY(g_inputStamps[3].load() > g_inputStamps[0].load());
}

// Qt runs the test once for each row, with init and cleanup around each run. The number picks the
// way in which delivery is ended.
void TestPlaybackSim::nothingAfterUninitOrLogout_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("uninit") << 0;
    QTest::newRow("channel logout") << 1;
    QTest::newRow("recorder removed") << 2;
}

void TestPlaybackSim::nothingAfterUninitOrLogout()
{
    QFETCH(int, how);
    CountingRenderer& cell0 = cell(0);
    CountingRenderer& cell1 = cell(1);
    PlayerDevicePtr a = replaying(0, yesterday() + "080000", &cell0);
    PlayerDevicePtr b = replaying(1, yesterday() + "120000", &cell1);
    QVERIFY(a && b);
    QVERIFY(grows(cell0) && grows(cell1));
    int stillA = -1;
    switch (how) {
    case 0:
        VexanetImpl::instance()->uninit();
        break;
    case 1:
        // Logging out one channel closes its replay as well and must leave the other channel's
        // alone.
        QCOMPARE(a->logout(), 0);
        QVERIFY(!a->replayOpen);
        QCOMPARE(a->replayPort.load(), -1);
        stillA = cell1.frames; // the other channel plays on
        break;
    default: {
        std::shared_ptr<Global> global = Global::instance();
        PlayerDevicePtr nvr = global->findDevice(AppSettings::deviceId().toLatin1().constData());
        VexanetImpl::instance()->detachLogin(nvr);
        global->removeDevice(nvr);
        // The channels go with their recorder: both are logged out and can no longer be found by
        // id.
        QVERIFY(!a->isLoggedIn() && !b->isLoggedIn());
        QVERIFY(!global->findDevice(a->id.c_str()));
        break;
    }
    }
    // Both counts are taken right after the action without a wait between, so a single late
    // picture is noticed.
    const int after0 = cell0.frames;
    const int after1 = cell1.frames;
    QTest::qWait(400);
    QCOMPARE(cell0.frames.load(), after0);
    if (how == 1)
        QVERIFY(cell1.frames > stillA);
    else
        QCOMPARE(cell1.frames.load(), after1);
    if (how == 0) {
        // The replays come back with the next init.
        VexanetImpl::instance()->init();
        // The replay from before the uninit is closed first, then a new one is opened at 08:05:00.
        QCOMPARE(a->closeReplay(), 0);
        QCOMPARE(a->openReplayAt(0, (yesterday() + "080500").toLatin1().constData()), 0);
        QVERIFY(grows(cell0));
    }
}

void TestPlaybackSim::cutHeaderThenAWholeOne()
{
    // init has already started a layer with the usual profile. It is taken down so that the new
    // one meets the faulty header from its first login on.
    stopLayer();
    useProfile(R"({"channels": 2, "delays": {"status": 1, "login": 5, "reply": 1},
        "recordings": {"segments": [{"channel": 1, "daysBack": 1, "start": "08:00:00", "end": "09:00:00"}]},
        "faults": {"badHeader": "short"}})");
    startLayer();
    CountingRenderer& cell = this->cell(0);
    PlayerDevicePtr ch = replaying(0, yesterday() + "080000", &cell);
    QVERIFY(ch);
    // Pictures at all prove that a whole header followed the cut one and was taken.
    QVERIFY(grows(cell, 3));
    int y, u, v;
    vxsim_patch_yuv(1, 1, &y, &u, &v);
    QVERIFY(qAbs(patchLuma(cell.last(), VXSIM_SUB_WIDTH) - y) <= 6);
}

// Reply 3010 with an error reopens the replay where it stood.
void TestPlaybackSim::replayEndedWithAnErrorOpensAgain()
{
    stopLayer();
    useProfile(R"({"channels": 2, "delays": {"status": 1, "login": 5, "reply": 1},
        "recordings": {"segments": [{"channel": 1, "daysBack": 1, "start": "08:00:00", "end": "09:00:00"}]},
        "faults": {"replayErrorMs": 1500}})");
    startLayer();
    CountingRenderer& cell = this->cell(0);
    PlayerDevicePtr ch = replaying(0, yesterday() + "080000", &cell);
    QVERIFY(ch);
    QVERIFY(grows(cell, 3));
    // An error puts 0xFF into the top byte above the reply number. 3010 is 0xBC2, so the code is
    // 0xFF000BC2, negative as an int.
    QTRY_VERIFY_WITH_TIMEOUT(m_window.count(QVexanetEvent::Reply, int(0xFF000000u | 3010)) >= 1, kWait);
    VXSIM_REPLAY_STATE s{};
    // The first replay also counts as running, so the start time has to differ from the one asked
    // for before the reopening is believed.
    QTRY_VERIFY_WITH_TIMEOUT(vxsim_replay_state(int(ch->loginId), &s) == 0 && s.running
                                 && QByteArray(s.start) != (yesterday() + "080000").toLatin1(),
                             kWait);
    // From where the pictures had got to.
    const QTime restart = QTime::fromString(QString::fromLatin1(s.start).mid(8), QStringLiteral("HHmmss"));
    // The error comes after 1.5 seconds of a replay from 08:00:00, so the new start lies a second
    // or a few after that, not at the beginning again.
    QVERIFY(restart >= QTime(8, 0, 1) && restart <= QTime(8, 0, 3));
    QVERIFY(grows(cell, 3));
}

CORAVEL_PROGRAM_TEST_MAIN(TestPlaybackSim)
#include "tst_playbacksim.moc"
