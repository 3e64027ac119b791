// The Time, General, Maintain and Disk pages of a control logged in to the
// simulated recorder: what a page writes is what the recorder's next read
// gives back, a format runs through its states on the refreshed list, and a
// full recovery ends the login (the live tiles across it are the faults
// test's restart round), a refused password after it the session.
#include "tests/support/ChildWidget.h"
#include "tests/support/DeviceStatuses.h"
#include "tests/support/FfprobeCheck.h"
#include "tests/support/LivePageFixture.h"
#include "tests/support/RecordingFile.h"
#include "tests/support/RecordingSettings.h"
#include "tests/support/TileDrawing.h"

#include "app/LoginParentWidget.h"
#include "app/LoginWidget.h"
#include "app/ToolPage.h"
#include "common/KorvanaEvent.h"
#include "common/LocalConfig.h"
#include "common/QCoravelMessageBox.h"
#include "config/CNVRConfig.h"
#include "config/PasswordWarningDlg.h"
#include "config/QSysCnfPeripheralSetting.h"
#include "config/QSysCnfTimeSetting.h"

#include "vexanet.h"
#include "vexanet_sim.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

namespace {

// The requests of a code in the journal from seq on.
QList<VXSIM_REQUEST> requestsOf(int code, long long seq, QList<QByteArray>* bodies = nullptr)
{
    // The end of the walk is read once, before the loop, so what is journalled later waits for the
    // next call. bodies is appended to, never cleared, and gets one entry per request returned;
    // its indexes match the result's only if the caller passes an empty list.
    QList<VXSIM_REQUEST> out;
    for (long long n = vxsim_journal_count(); seq < n; ++seq) {
        VXSIM_REQUEST r;
        QByteArray body(4096, '\0');
        // An entry that cannot be read is passed over like one of another code. The read has to
        // stand first in the condition, since it fills r before r.code is compared.
        if (vxsim_journal_entry(seq, &r, body.data(), body.size()) != 0 || r.code != code)
            continue;
        out.append(r);
        if (bodies)
            bodies->append(body.left(r.bodyLength));
    }
    return out;
}

// Each user of the profile replaces %1 before the start, with false or with a list such as [0];
// left in, it would not be valid JSON. The second disk, with a total of 0, is the empty bay, and
// the first one's 1536 used shows as 1.5GB (1536 / 1024) while it is not formatted.
const char* kProfile = R"({"clock": {"timezone": 13, "time": "2026-03-05 07:08:09"},
    "disks": [{"name": "sata-1", "total": 2048, "used": 1536, "status": 1},
              {"name": "sata-2", "total": 0},
              {"name": "sata-3", "total": 953869, "used": 800, "status": 0}],
    "faults": {"formatFails": %1}})";

// Counts the login screens a control shows (each is polished once, when
// first shown).
class LoginScreens : public QObject {
public:
    // Qt sends child events to the parent, so the filter sits on the control itself and sees its
    // direct children only.
    explicit LoginScreens(QObject* control) { control->installEventFilter(this); }
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // ChildPolished and not ChildAdded: when a child is added its constructor is still
        // running, and qobject_cast would not yet know it as a LoginParentWidget.
        if (event->type() == QEvent::ChildPolished
            && qobject_cast<LoginParentWidget*>(static_cast<QChildEvent*>(event)->child()))
            ++m_count;
        // False passes the event on, so counting changes nothing in how the control handles it.
        return false;
    }

private:
    int m_count = 0;
};

} // namespace

// Each test runs against a fixture of its own, made by start() or in the test itself and deleted
// by cleanup(). window(), page() and show() go through m_f, so they may be called only after the
// fixture is there and while its grid exists.
class TestConfigPagesSim : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void generalWriteIsReadBack();
    void timeWriteIsReadBack();
    void rebootScheduleIsReadBack();
    void formatFollowsTheDisksThroughTheRefresh_data();
    void formatFollowsTheDisksThroughTheRefresh();
    void fullRecoveryEndsTheLogin();
    void refusedPasswordAfterTheFullRecoveryEndsTheSession_data();
    void refusedPasswordAfterTheFullRecoveryEndsTheSession();

private:
    // Opens the window and shows a page, as the pointer would.
    void show(int tab, int page);
    // Returns the text of the message box and hides the box; empty when none is visible.
    QString takeHint();
    CNVRConfig* window() const { return m_f->grid()->nvrConfig(); }
    QWidget* page(int id) const { return window()->page(id); }
    void start(const QByteArray& profile);

    LivePageFixture* m_f = nullptr;
};

void TestConfigPagesSim::init()
{
    // Pins the client's clock to noon of 1 June 2026 whatever the day of the run. That is far from
    // the 5 March of the profile, so a time page that showed the client's clock in place of the
    // recorder's would fail its test.
    QSysCnfTimeSetting::setClock([] { return QDateTime(QDate(2026, 6, 1), QTime(12, 0)); });
}

void TestConfigPagesSim::start(const QByteArray& profile)
{
    // The fixture is stored before it is checked, so that cleanup() deletes it even when it did
    // not get ready.
    m_f = new LivePageFixture(profile);
    QVERIFY(m_f->ready);
    m_f->control->passwordWarning()->hide();
    m_f->control->onTabClicked(Coravel::kTabSysSetting);
    QVERIFY(window()->isVisible());
}

void TestConfigPagesSim::cleanup()
{
    // The fixture goes first, while the pinned clock and any answer hook are still in place for
    // its widgets. Both hooks are static and would reach into the next test if they were not taken
    // out here.
    delete m_f;
    m_f = nullptr;
    QSysCnfTimeSetting::setClock(nullptr);
    QCoravelMessageBox::setAnswerHook(nullptr);
}

void TestConfigPagesSim::show(int tab, int id)
{
    // The tab has to come before the page: events posted to one receiver at the same priority are
    // delivered in the order posted. sendPostedEvents() delivers them before it returns, so the
    // page is visible without a wait, while the replies that fill it still need the event loop.
    QCoreApplication::postEvent(window(), new KorvanaEvent(KorvanaEvent::ConfigTabHover, quintptr(tab), 0));
    QCoreApplication::postEvent(window(), new KorvanaEvent(KorvanaEvent::ConfigPageHover, quintptr(id), 0));
    QCoreApplication::sendPostedEvents(window(), 0);
    QVERIFY(page(id)->isVisible());
}

QString TestConfigPagesSim::takeHint()
{
    // Hiding the box makes a hint count once: a second call without a new message gives an empty
    // string, not the old text. The recovery test relies on the empty result to tell that no hint
    // came.
    QCoravelMessageBox* box = window()->messageBox();
    const QString text = box->isVisible() ? box->findChild<QLabel*>("m_labelText")->text() : QString();
    box->hide();
    return text;
}

void TestConfigPagesSim::generalWriteIsReadBack()
{
    start(QByteArray(kProfile).replace("%1", "false"));
    // No show() is needed for the first read, as opening the settings tab in start() already gets
    // this page filled.
    QWidget* p = page(1);
    QComboBox* resolution = child<QComboBox>(p, "m_cbxResolution");
    QComboBox* transparency = child<QComboBox>(p, "m_cbxTransparency");
    QComboBox* wizard = child<QComboBox>(p, "m_cbxBootWizard");
    // The recorder's own list, with its resolution selected.
    QTRY_COMPARE(resolution->count(), 4);
    // The count above is waited for because the reply comes through the event loop. These fields
    // are expected from the same read, so they are compared without a wait of their own.
    QCOMPARE(resolution->currentText(), QString("1920*1080"));
    QCOMPARE(child<QLineEdit>(p, "m_lineEditDeviceID")->text(), QString("1"));
    QCOMPARE(wizard->currentText(), QString("Enable"));

    resolution->setCurrentIndex(resolution->findText("3840*2160"));
    transparency->setCurrentIndex(2);
    wizard->setCurrentIndex(0);
    // Taken right before the click, so that the count below covers this save and not the requests
    // that filled the page.
    const long long mark = vxsim_journal_count();
    child<QPushButton>(p, "m_btnSave")->click();
    QCOMPARE(takeHint(), QString("Config Success"));
    QList<QByteArray> bodies;
    QCOMPARE(requestsOf(2520, mark, &bodies).size(), 1);
    // The start of the body is compared byte for byte, line ends and the place of Language
    // included, so a reordered or reformatted body fails here even if the recorder would still
    // take it.
    QVERIFY2(bodies[0].startsWith("<GeneralConfig\r\nLanguage=\"English\"\r\n"), bodies[0].constData());

    // Shown again, the page reads what was written.
    resolution->setCurrentIndex(0);
    // The widgets are moved off the written values first, transparency from 2 to 0 and the wizard
    // from 0 to 1. Without this the checks would pass on what the widgets still held, with no read
    // at all.
    transparency->setCurrentIndex(0);
    wizard->setCurrentIndex(1);
    show(0, 1);
    QTRY_COMPARE(resolution->currentText(), QString("3840*2160"));
    QTRY_COMPARE(transparency->currentText(), QString("Transparent"));
    QCOMPARE(wizard->currentText(), QString("Disable"));
}

void TestConfigPagesSim::timeWriteIsReadBack()
{
    start(QByteArray(kProfile).replace("%1", "false"));
    show(0, 3);
    QWidget* p = page(3);
    QDateTimeEdit* clock = child<QDateTimeEdit>(p, "m_dateTimeEditSystemTime");
    QComboBox* zone = child<QComboBox>(p, "m_cbxTimezoneSet");
    // The recorder's clock runs on from its profile's time.
    const QDateTime profileTime(QDate(2026, 3, 5), QTime(7, 8, 9), Qt::UTC);
    // The profile's timezone of 13 is the index in the list. Once it is there the reply has been
    // shown, and the clock can be checked too.
    QTRY_COMPARE(zone->currentIndex(), 13);
    // The clock may have run on while the page was opened, so anything from 07:08:09 up to, not
    // including, 07:10:09 is accepted.
    QVERIFY(clock->dateTime() >= profileTime && clock->dateTime() < profileTime.addSecs(120));

    const QDateTime shown = clock->dateTime();
    zone->setCurrentIndex(0);
    // Going from zone 13 to zone 0 takes eight hours off the time shown: 07:08:09 becomes 23:08:09
    // of the day before. The event loop does not run between the two reads, so no timer can move
    // the clock in the meantime and an exact compare holds.
    QCOMPARE(clock->dateTime(), shown.addSecs(-8 * 3600));
    child<QComboBox>(p, "m_cbxDateFormate")->setCurrentIndex(3);
    child<QCheckBox>(p, "m_checkBoxDST")->setChecked(true);
    child<QComboBox>(p, "m_cbxClockAdjust")->setCurrentIndex(1);
    child<QLineEdit>(p, "m_lineEditAdjust")->setText("30");
    child<QComboBox>(p, "m_StartTimeMonth")->setCurrentIndex(3);
    child<QTimeEdit>(p, "m_EndTimeHourMinute")->setTime(QTime(4, 15));
    // Read after the zone change, so it already holds the eight hours taken off, and right before
    // the save, so it is a lower bound for the clock read back.
    const QDateTime written = clock->dateTime();
    const long long mark = vxsim_journal_count();
    child<QPushButton>(p, "m_btnSave")->click();
    QCOMPARE(takeHint(), QString("Config Success"));
    QList<QByteArray> bodies;
    QCOMPARE(requestsOf(2525, mark, &bodies).size(), 1);
    // Clock adjust index 1 with 30 goes out as -30. Month index 3 is the fourth month, hence the 4
    // that opens the start time, and the end time closes with the 04:15 set above. The other parts
    // of the two strings are what the page held without the test's doing.
    QVERIFY2(bodies[0].contains("OffSet=\"-30\"\r\nWeekStartTime=\"4:5:7:02:00\"\r\nWeekEndTime=\"10:5:7:04:15\""),
             bodies[0].constData());

    // What came back: the zone, format, rule and a clock that ran on from
    // the written time.
    zone->setCurrentIndex(5);
    // As on the General page, fields are moved off what was written, so that the values awaited
    // below have to come from the recorder.
    child<QCheckBox>(p, "m_checkBoxDST")->setChecked(false);
    child<QLineEdit>(p, "m_lineEditAdjust")->setText("5");
    show(0, 3);
    QTRY_COMPARE(zone->currentIndex(), 0);
    QTRY_VERIFY(child<QCheckBox>(p, "m_checkBoxDST")->isChecked());
    QCOMPARE(child<QComboBox>(p, "m_cbxDateFormate")->currentIndex(), 3);
    QCOMPARE(child<QComboBox>(p, "m_cbxClockAdjust")->currentText(), QString("Advance"));
    QCOMPARE(child<QLineEdit>(p, "m_lineEditAdjust")->text(), QString("30"));
    QCOMPARE(child<QComboBox>(p, "m_StartTimeMonth")->currentText(), QString("April"));
    QCOMPARE(child<QTimeEdit>(p, "m_EndTimeHourMinute")->text(), QString("04:15"));
    // A clock read back in the old zone would be 28800 seconds off, far outside the 120 allowed,
    // so this also shows that time and zone were stored as a pair.
    QVERIFY(clock->dateTime() >= written && clock->dateTime() < written.addSecs(120));
}

void TestConfigPagesSim::rebootScheduleIsReadBack()
{
    start(QByteArray(kProfile).replace("%1", "false"));
    show(12, 14);
    QWidget* p = page(14);
    QComboBox* day = child<QComboBox>(p, "m_cbxSetTimeReboot");
    QTimeEdit* time = child<QTimeEdit>(p, "m_timeEditHourMinute");
    // The recorder's schedule before the write: no day chosen, and 02:00. Waiting for it keeps the
    // first reply from arriving later and overwriting what the test sets.
    QTRY_COMPARE(time->text(), QString("02:00"));
    QCOMPARE(day->currentText(), QString("Close"));
    day->setCurrentIndex(3);
    time->setTime(QTime(4, 30));
    child<QPushButton>(p, "m_btnSave")->click();
    // This page's hint has a small s, unlike the "Config Success" of the others, and the compare
    // is exact.
    QCOMPARE(takeHint(), QString("Config success"));
    // Index 8 and 01:00 are neither the written nor the first values, so neither can pass for a
    // read.
    day->setCurrentIndex(8);
    time->setTime(QTime(1, 0));
    show(12, 14);
    QTRY_COMPARE(day->currentText(), QString("Wednesday"));
    QCOMPARE(time->text(), QString("04:30"));
}

void TestConfigPagesSim::formatFollowsTheDisksThroughTheRefresh_data()
{
    // One state for each of the five ticks the test makes. In the failing row the state stays at
    // "Formation Failed" and the disk keeps its 1.5GB, where a finished format goes on to "Normal"
    // with 0MB.
    QTest::addColumn<QByteArray>("fails");
    QTest::addColumn<QStringList>("states"); // of each list after the format, first disk
    QTest::addColumn<QString>("used");       // at the end, first disk
    QTest::newRow("formatted")
        << QByteArray("false")
        << QStringList{"Waiting for formatting", "Formating", "Formating", "Formation finished", "Normal"} << "0MB";
    QTest::newRow("failing") << QByteArray("[0]")
                             << QStringList{"Waiting for formatting", "Formating", "Formating", "Formation Failed",
                                            "Formation Failed"}
                             << "1.5GB";
}

void TestConfigPagesSim::formatFollowsTheDisksThroughTheRefresh()
{
    QFETCH(QByteArray, fails);
    QFETCH(QStringList, states);
    QFETCH(QString, used);
    start(QByteArray(kProfile).replace("%1", fails));
    show(15, 16);
    QSysCnfPeripheralSetting* disks = window()->diskPage();
    QTableWidget* t = disks->table();
    // The empty bay is not listed.
    QTRY_COMPARE(t->rowCount(), 2);
    // The name follows the bay and not the row: with bay 1 empty, row 1 shows HDD3, the disk at
    // index 2.
    QCOMPARE(t->item(0, 0)->text(), QString("HDD1"));
    QCOMPARE(t->item(1, 0)->text(), QString("HDD3"));
    QCOMPARE(t->item(0, 3)->text(), QString("Being Written"));
    t->item(0, 0)->setCheckState(Qt::Checked);
    t->item(1, 0)->setCheckState(Qt::Checked);

    // Accepts the question in place of a user; click() would otherwise not return until someone
    // answered it.
    QCoravelMessageBox::setAnswerHook([](QCoravelMessageBox*) { return int(QDialog::Accepted); });
    const long long mark = vxsim_journal_count();
    child<QPushButton>(disks, "m_btnFormat")->click();
    QList<QByteArray> bodies;
    const QList<VXSIM_REQUEST> sent = requestsOf(3501, mark, &bodies);
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent[0].call, VXSIM_CALL_REQUEST);
    QCOMPARE(sent[0].result, 0);
    QCOMPARE(sent[1].result, 0);
    // The requests carry the disk's index and not its table row, so the second one says 2 although
    // it was checked in row 1.
    QVERIFY(bodies[0].contains("DevIndex=\"0\"") && bodies[1].contains("DevIndex=\"2\""));
    // Times are in microseconds: the second format is sent at least 50 ms after the first.
    QVERIFY(sent[1].timeUs - sent[0].timeUs >= 50000);
    QCOMPARE(takeHint(), QString("Config Success"));
    QVERIFY(disks->isRefreshTimerRunning());
    QCOMPARE(disks->refreshInterval(), 2000);

    // Each tick of the refresh brings the next state of both disks; the
    // test ticks it itself.
    disks->stopRefreshTimer();
    // Has to exist before the first tick, as the count below runs over all lines captured so far
    // and expects i + 1 after tick i.
    LogCapture log("korvana.config");
    // Counts the disk replies handed to the page. The state text alone cannot tell that a reply
    // came: "Formating" stands twice in a row, so the second one would pass on the old text.
    auto lists = [] {
        int n = 0;
        for (const QString& line : LogCapture::lines())
            n += line.contains("CNVRConfig reply 3500 to QSysCnfPeripheralSetting");
        return n;
    };
    for (int i = 0; i < states.size(); ++i) {
        const long long before = vxsim_journal_count();
        disks->OnGetDiskStatusTimer();
        // The request is in the journal as soon as the tick returns, so it is counted without a
        // wait; only the reply has to be waited for.
        QCOMPARE(requestsOf(3500, before).size(), 1);
        QTRY_COMPARE(lists(), i + 1);
        QCOMPARE(t->item(0, 3)->text(), states[i]);
    }
    QCOMPARE(t->item(0, 1)->text(), used);
    // The second disk ends formatted in both rows, since [0] makes only the first one fail: its
    // 800 used are gone and it is back to normal.
    QCOMPARE(t->item(1, 1)->text(), QString("0MB"));
    QCOMPARE(t->item(1, 3)->text(), QString("Normal"));
}

void TestConfigPagesSim::fullRecoveryEndsTheLogin()
{
    start(QByteArray(kProfile).replace("%1", "false"));
    show(12, 14);
    // Copied before the click, because the last checks still need the number when the login is
    // gone. The status listener, too, must be there before the click to catch the end of the
    // login.
    const int handle = m_f->nvr->loginHandle;
    DeviceStatuses statuses(m_f->control, handle);
    const long long mark = vxsim_journal_count();
    child<QPushButton>(page(14), "m_btnFullRecovery")->click();
    QCOMPARE(takeHint(), QString());
    // The recovery is journalled under code 0, so the call field is what tells it from other
    // entries.
    const QList<VXSIM_REQUEST> sent = requestsOf(0, mark);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].call, VXSIM_CALL_FULL_RECOVERY);
    QCOMPARE(sent[0].loginHandle, handle);
    QCOMPARE(sent[0].result, 0);
    QTRY_COMPARE(statuses.count(VX_STATUS_LOGIN_ENDED), 1);
    int result = 0;
    // The old handle is refused at once, which shows that the login ended in the library and not
    // only on the screen.
    QCOMPARE(VX_GetConfig(handle, 2500, 0, "", 0, &result), -1);
}

void TestConfigPagesSim::refusedPasswordAfterTheFullRecoveryEndsTheSession_data()
{
    QTest::addColumn<bool>("questionOpen");
    QTest::newRow("nothing open") << false;
    QTest::newRow("a question open") << true;
}

// The admin password changed from the client, the user logged in with it
// and records; the Maintain page's full recovery takes the accounts back,
// so the library's login after the return is refused. The session ends at
// once as at a logout (the recording's files whole), and the login form,
// shown once, says why with the user name kept; the recorder's own
// password logs in again. A question open at that moment is cancelled,
// and the code after it finds its box still there.
void TestConfigPagesSim::refusedPasswordAfterTheFullRecoveryEndsTheSession()
{
    QFETCH(bool, questionOpen);
    const RecordingSettings settings;
    // Made here and not by start(), which would open the settings at once; the live tiles have to
    // run and record first.
    m_f = new LivePageFixture(R"({"channels": 4, "delays": {"reconnectMs": 500, "fullRecoveryDownMs": 1000}})");
    QVERIFY(m_f->ready);
    Coravel* control = m_f->control;
    control->passwordWarning()->hide();
    const QByteArray change = "<UserConfig>\r\n<Account\r\nOperationType=\"3\"\r\nUsername=\"admin\"\r\n"
                              "Password=\"Changed1\"\r\n/>\r\n</UserConfig>";
    QCOMPARE(VX_SetConfig(m_f->nvr->loginHandle, 2530, 0, change.constData(), change.size()), 0);
    QTest::mousePress(control->toolPage(Coravel::kTabLogout), Qt::LeftButton);
    QTRY_VERIFY(control->loginScreen());
    control->LoginCoravel(QStringLiteral("admin"), QStringLiteral("Changed1"));
    // channel(4) stays null until the channels are known, so it is tested before its state is
    // read.
    QTRY_VERIFY_WITH_TIMEOUT(control->isLoggedIn() && m_f->channel(4) && m_f->channel(4)->onlineState == 1,
                             LivePageFixture::kWait);
    // The logout ended the first login, so the record is looked up again and its new handle used,
    // not the one the fixture started with.
    DeviceRecord* nvr = LivePageFixture::record(QStringLiteral("192.168.1.88"));
    DeviceStatuses statuses(control, nvr->loginHandle);
    MainviewVideoWidget* g = m_f->grid();
    g->setSplitCount(4);
    for (int n = 1; n <= 4; ++n)
        QCOMPARE(g->openChannel(m_f->channel(n)), 0);
    QTRY_VERIFY_WITH_TIMEOUT(tilesNotDrawing(g, 4).isEmpty(), LivePageFixture::kWait);
    SYSCNF_LOCAL_CONFIG_INFO config;
    control->getLocalConfig(&config);
    const QString folder = VideoForm::recordFolder(m_f->channel(1), config, QDate::currentDate());
    g->getTile(0)->onRecord();
    // Waits until the file holds pictures, so that the end of the session really has a running
    // recording to finish.
    QTRY_VERIFY_WITH_TIMEOUT(recordingHasPictures(folder), LivePageFixture::kWait);

    // Installed only now, so the login screen of the logout above is not counted and the one
    // expected is that of the refused login.
    const LoginScreens screens(control);
    control->onTabClicked(Coravel::kTabSysSetting);
    show(12, 14);
    child<QPushButton>(page(14), "m_btnFullRecovery")->click();
    QTRY_COMPARE(statuses.count(VX_STATUS_LOGIN_ENDED), 1);
    // A guarded pointer, which turns null if the session's end destroys the box; the check behind
    // exec() needs that.
    QPointer<QCoravelMessageBox> box = control->messageBox();
    // Neither Accepted (1) nor Rejected (0), so an exec() that never returned cannot be taken for
    // an answer.
    int answer = -1;
    bool boxAfterExec = false;
    if (questionOpen) {
        // exec() blocks, so it is started from the event loop of the wait below. The old login has
        // ended by now and the refused one is still to come, which puts the question between the
        // two.
        QTimer::singleShot(0, control, [&] {
            box->setMessage(QStringLiteral("Stop playback and start downloading videos?"));
            box->showCancel(true);
            // Not cancelled by then: answered here, so that the test fails, not hangs.
            QTimer::singleShot(LivePageFixture::kWait, box, [&] { box->done(QDialog::Accepted); });
            // Its loop is nested in the wait below, so that wait cannot go on until the box is
            // answered, by the session's end or by the timer.
            answer = box->exec();
            boxAfterExec = !box.isNull();
        });
    }
    QTRY_VERIFY_WITH_TIMEOUT(control->loginScreen(), LivePageFixture::kWait);
    // Exactly one: the refused login is not tried again.
    QCOMPARE(statuses.count(VX_STATUS_WRONG_PASSWORD), 1);
    if (questionOpen) {
        QCOMPARE(answer, int(QDialog::Rejected));
        QVERIFY(boxAfterExec);
    }
    // The control outlives the session, but its views and the device records do not. nvr, g and
    // the channels must not be used from here on; the checks go through the control, the form and
    // the files.
    QVERIFY(!control->isLoggedIn());
    QVERIFY(!control->mainView());
    QVERIFY(!DeviceManager::instance());
    LoginWidget* form = control->loginScreen()->loginForm();
    QCOMPARE(child<QLabel>(form, "m_lblTextInfo")->text(), QStringLiteral("Username or password is error"));
    QCOMPARE(child<QLineEdit>(form, "m_UserNamelineEdit")->text(), QStringLiteral("admin"));
    QLineEdit* password = child<QLineEdit>(form, "m_PasswordlineEdit");
    QCOMPARE(password->text(), QString());
    QTest::qWait(300); // what the library still had on its way
    // Checked after the wait, so that a late status which showed a second login screen or changed
    // the message would be seen.
    QCOMPARE(screens.count(), 1);
    QCOMPARE(child<QLabel>(form, "m_lblTextInfo")->text(), QStringLiteral("Username or password is error"));
    const QStringList files = recordingsIn(folder);
    QVERIFY(!files.isEmpty());
    for (const QString& file : files)
        QCOMPARE(unplayable(folder + file), QString());

    // The recorder's own password, typed into the form, logs in again.
    password->setText(AppSettings::defaultPassword());
    child<QPushButton>(form, "m_LoginBtn")->click();
    QTRY_VERIFY_WITH_TIMEOUT(control->isLoggedIn(), LivePageFixture::kWait);
}

// The class with Q_OBJECT is declared in a .cpp, so its moc output has to be included below the
// declaration.
QTEST_MAIN(TestConfigPagesSim)
#include "tst_configpagessim.moc"
