// The Time, General, Maintain and Disk pages of the configuration window in
// a control whose recorder the test plays: what a reply shows, what each
// action sends (or why it sends nothing) and what the window's message box
// then says.
#include "tests/support/ControlFixture.h"
#include "tests/support/ChildWidget.h"

#include "common/ManualTimerClock.h"
#include "common/QCoravelMessageBox.h"
#include "config/CNVRConfig.h"
#include "config/QSynCnfMaintainSetting.h"
#include "config/QSysCnfGeneralSetting.h"
#include "config/QSysCnfPeripheralSetting.h"
#include "config/QSysCnfRecordPlan.h"
#include "config/QSysCnfTimeSetting.h"
#include "liveview/MainView.h"
#include "liveview/MainviewVideoWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTranslator>
#include <QtTest>

namespace {

// Expected when the recorder is logged in but no reply has filled the page;
// actionsSendNothingUnready compares the box's text with it literally, so a reworded message in a
// page must be changed here too.
const QString kNotRead = QStringLiteral("The settings have not been read from the device yet!");
const QString kLogin = QStringLiteral("Please Login Device First!");

// The sixteen widgets that go grey and active together with m_checkBoxDST. The test compares them
// with strings of 16 digits, so a name added here needs those lengths raised as well.
const char* const kDstWidgets[] = {
    "m_labelStartTime", "m_StartTimeMonth",   "m_StartTimeOrder",   "m_StartTimeWeek",
    "m_StartTimeHourMinute", "m_labelStartTimeHourMinute", "m_labelEndTime", "m_EndTimeMonth",
    "m_EndTimeOrder",   "m_EndTimeWeek",      "m_EndTimeHourMinute", "m_labelEndTimeHourMinute",
    "m_labelClockAdjust", "m_cbxClockAdjust", "m_lineEditAdjust",   "m_labeClockAdjustMinute"};

// A cell that was never given an item reads as an empty string, so a row with a blank column can
// be compared as text without touching a null pointer.
QString cellText(QTableWidget* t, int row, int column)
{
    return t->item(row, column) ? t->item(row, column)->text() : QString();
}

} // namespace

// Plays the recorder to the configuration pages and checks both directions. A test hands the
// control a reply by code and XML, reads the widgets it should have filled, then changes or clicks
// them and looks at what the recorder object logged and what the message box says. Replies 2505,
// 2500, 3020, 3500 and 3502 fill the pages; 2525, 2520, 3025, 3501 and 3503 are what the pages
// send back. Saving a page needs its reply first, so tests of a successful save start with one.
class TestConfigPages : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init and cleanup around each test function and around each row of its data
    // table, so rows share no window, login or log of sent requests.
    void init();
    void cleanup();

    void timeReplyShowsTheRecorderClock_data();
    void timeReplyShowsTheRecorderClock();
    void zoneChangeKeepsTheInstant_data();
    void zoneChangeKeepsTheInstant();
    void zoneOffsetsSurviveTheTranslation();
    void daylightSavingWidgetsFollowTheBox();
    void timeApplyChecks_data();
    void timeApplyChecks();
    void timeApplyWritesTheForm();
    void systemTimeRunsOnUntilEdited();

    void generalReplyFillsThePage_data();
    void generalReplyFillsThePage();

    void maintainReplyAndApply();
    void recoveriesActAtOnce();

    void actionsSendNothingUnready_data();
    void actionsSendNothingUnready();

    void diskRowsAreSortedWithTheirDisks();
    void formatReportsEveryRequest_data();
    void formatReportsEveryRequest();
    void policyFromAReplyIsNotSentBack();
    void refreshAsksForTheListWhileLoggedIn();

    void recordPlanIsAFormOnly();

private:
    // Looked up anew at each use, never stored, so it follows the fixture that init has just
    // built.
    CNVRConfig* window() const { return m_f->control->mainView()->videoWidget()->nvrConfig(); }
    // Pages are found by their number in the window and cast without a check: 1 is General, 3
    // Time, 11 the record plan, 14 Maintain and 16 the disks. If the pages are renumbered, these
    // casts would yield the wrong type with no warning, and the numbers in
    // actionsSendNothingUnready_data must move too.
    QSysCnfTimeSetting* timePage() const { return static_cast<QSysCnfTimeSetting*>(window()->page(3)); }
    QSysCnfGeneralSetting* generalPage() const
    {
        return static_cast<QSysCnfGeneralSetting*>(window()->page(1));
    }
    QSynCnfMaintainSetting* maintainPage() const
    {
        return static_cast<QSynCnfMaintainSetting*>(window()->page(14));
    }
    QSysCnfPeripheralSetting* diskPage() const { return window()->diskPage(); }
    // The text of the window's message box, emptied for the next action.
    QString takeHint();
    // Leaves the box as it is, unlike takeHint; used where an action must stay silent.
    bool hintShown() const { return window()->messageBox()->isVisible(); }
    QDateTime shownTime() const
    {
        return child<QDateTimeEdit>(timePage(), "m_dateTimeEditSystemTime")->dateTime();
    }
    // Pads each part to two digits, so a reply's "2026-3-5 7:08:09" is expected as "2026-03-05
    // 07:08:09".
    QString shownTimeText() const { return shownTime().toString("yyyy-MM-dd HH:mm:ss"); }
    // The bodies of the calls of one code since the last clear.
    QList<QByteArray> bodiesOf(int code) const;

    // Owned here: made in init and deleted in cleanup.
    ControlFixture* m_f = nullptr;
};

// The clock is replaced before the fixture exists, so that no page can start from the real time.
// Login and opening the tab may send requests and raise a message of their own; both are discarded
// at the end, which lets tests count from zero and take sent[0] as their own first request.
void TestConfigPages::init()
{
    // The PC's clock stands still in 2030 for the pages.
    QSysCnfTimeSetting::setClock([] { return QDateTime(QDate(2030, 6, 1), QTime(12, 0)); });
    m_f = new ControlFixture;
    m_f->loginSucceeds();
    m_f->control->onTabClicked(Coravel::kTabSysSetting);
    QVERIFY(window()->isVisible());
    m_f->recorder.clear();
    takeHint();
}

// The clock and the answer hook are static and would outlive the fixture. Removing the hook
// matters because diskRowsAreSortedWithTheirDisks installs one that refers to a local variable of
// that test.
void TestConfigPages::cleanup()
{
    delete m_f;
    m_f = nullptr;
    QSysCnfTimeSetting::setClock(nullptr);
    QCoravelMessageBox::setAnswerHook(nullptr);
}

// An empty result means that no box was showing. Visibility is checked because the label can still
// hold the text of an earlier message, and the box is hidden afterwards so that the next call
// cannot report the same message twice.
QString TestConfigPages::takeHint()
{
    QCoravelMessageBox* box = window()->messageBox();
    const QString text = box->isVisible() ? box->findChild<QLabel*>("m_labelText")->text() : QString();
    box->hide();
    return text;
}

// Keeps the order of sending and ignores which kind of call was used, so [0] is the first body and
// [1] the second. Refused requests are included, since the log records what was sent, whatever the
// answer.
QList<QByteArray> TestConfigPages::bodiesOf(int code) const
{
    QList<QByteArray> out;
    for (const RequestRecorder::Sent& s : m_f->recorder.sent)
        if (s.code == code)
            out.append(s.body);
    return out;
}

// Both orders of the attributes must give the same time. A zone picked by the user moves the shown
// time, so a zone applied that way after the time would turn 07:08:09 into 15:08:09 on the step
// from GMT to +08:00.
void TestConfigPages::timeReplyShowsTheRecorderClock_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::newRow("zone first") << QByteArray("<TimeConfig Timezone=\"13\" Time=\"2026-3-5 7:08:09\"/>");
    QTest::newRow("time first") << QByteArray("<TimeConfig Time=\"2026-3-5 7:08:09\" Timezone=\"13\"/>");
}

void TestConfigPages::timeReplyShowsTheRecorderClock()
{
    QFETCH(QByteArray, xml);
    const QDateTime before = shownTime();
    // The clock hook returns a local time, while the field holds the same digits as UTC. The
    // comparison therefore names Qt::UTC and does not depend on the zone of the machine that runs
    // the test.
    QCOMPARE(before, QDateTime(QDate(2030, 6, 1), QTime(12, 0), Qt::UTC)); // the PC's time
    // A zone past the table is no index of it.
    m_f->reply(2505, 0, "<TimeConfig Timezone=\"40\" Time=\"2026-3-5\"/>");
    // Neither attribute of that reply is usable: the table has 34 zones, so 33 is the last index,
    // and the time is a date without hours. Zone and time both stay as they were.
    QCOMPARE(timePage()->zoneIndex(), 0);
    QCOMPARE(shownTime(), before);

    m_f->reply(2505, 0, xml.constData());
    QCOMPARE(shownTimeText(), QString("2026-03-05 07:08:09"));
    QCOMPARE(child<QComboBox>(timePage(), "m_cbxTimezoneSet")->currentIndex(), 13);
    QCOMPARE(timePage()->zoneIndex(), 13);
    // Another recorder's reply, or one with a result, reaches no page.
    postReply(m_f->control, ControlFixture::kHandle + 1, 2505, "<T Time=\"2020-1-1 1:1:1\"/>");
    deliver(m_f->control);
    m_f->reply(2505, -12, "<T Time=\"2020-1-1 1:1:1\"/>");
    // Both of these replies carry a time in 2020, so if either had reached the page the field
    // would no longer show 2026.
    QCOMPARE(shownTimeText(), QString("2026-03-05 07:08:09"));
}

// The shown time moves by the new offset minus the old one. From +13:00 to -12:00 that is 25 hours
// back, so 07:08:09 on the 5th becomes 06:08:09 on the 4th; from -3:30 to +05:45 it is 9 hours 15
// minutes forward, giving 16:23:09. The rows cover half and quarter hours, both signs and a change
// of date.
void TestConfigPages::zoneChangeKeepsTheInstant_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("shown");
    QTest::newRow("+08:00 to GMT") << 13 << 0 << "2026-03-04 23:08:09";
    QTest::newRow("GMT to +4:30") << 0 << 6 << "2026-03-05 11:38:09";
    QTest::newRow("+13:00 to -12:00") << 19 << 20 << "2026-03-04 06:08:09";
    QTest::newRow("-3:30 to +05:45") << 30 << 9 << "2026-03-05 16:23:09";
}

void TestConfigPages::zoneChangeKeepsTheInstant()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, shown);
    const QByteArray xml = "<TimeConfig Timezone=\"" + QByteArray::number(from) + "\" Time=\"2026-3-5 7:08:09\"/>";
    m_f->reply(2505, 0, xml.constData());
    QCOMPARE(shownTimeText(), QString("2026-03-05 07:08:09"));
    // Setting the index in code emits the same change signal as a user's choice. The reply before
    // it has to show 07:08:09 unshifted, because its time is already in its own zone.
    child<QComboBox>(timePage(), "m_cbxTimezoneSet")->setCurrentIndex(to);
    QCOMPARE(shownTimeText(), shown);
    QCOMPARE(timePage()->zoneIndex(), to);
    // And back again.
    child<QComboBox>(timePage(), "m_cbxTimezoneSet")->setCurrentIndex(from);
    QCOMPARE(shownTimeText(), QString("2026-03-05 07:08:09"));
}

// The offsets are matched to the combo box by index, so their count and order are as important as
// their text. They are kept as the names spell them, hence "+4:30" and "-9:00" beside "+04:00"
// with its two digits.
void TestConfigPages::zoneOffsetsSurviveTheTranslation()
{
    const QStringList english = timePage()->zoneOffsets();
    QCOMPARE(english.size(), 34);
    QCOMPARE(english.mid(4, 3), (QStringList{"+03:30", "+04:00", "+4:30"}));
    QCOMPARE(english.mid(19, 5), (QStringList{"+13:00", "-12:00", "-11:00", "-10:00", "-9:00"}));
    QTranslator chinese;
    QVERIFY(chinese.load(QStringLiteral("coravel_zh.qm"), QCoreApplication::applicationDirPath()));
    QCoreApplication::installTranslator(&chinese);
    // The page takes its texts while it is constructed, so the translator is installed just for
    // this line and removed before the checks. The pages of the fixture stay English.
    QSysCnfTimeSetting translated(3, nullptr);
    QCoreApplication::removeTranslator(&chinese);
    QCOMPARE(child<QComboBox>(&translated, "m_cbxTimezoneSet")->itemText(13),
             QString::fromUtf8("(GMT+08:00)北京，吉隆坡，新加坡"));
    QCOMPARE(translated.zoneOffsets(), english);
    // A name without its offset keeps its place, so no later zone moves.
    translated.buildZoneOffsets({"(GMT)x", "no offset", "(GMT+01:00)y"});
    // A bare "(GMT)" counts as "+00:00", and the name without an offset yields an empty string at
    // index 1, which leaves "+01:00" at index 2 where the combo box has it.
    QCOMPARE(translated.zoneOffsets(), (QStringList{"+00:00", "", "+01:00"}));
}

void TestConfigPages::daylightSavingWidgetsFollowTheBox()
{
    // Gives one digit per widget in the order of kDstWidgets, so a failed comparison shows by its
    // position which widget is wrong.
    auto enabled = [this] {
        QString out;
        for (const char* name : kDstWidgets)
            out += child<QWidget>(timePage(), name)->isEnabled() ? '1' : '0';
        return out;
    };
    QCOMPARE(enabled(), QString(16, '0'));
    // The change dates read month, order, weekday, hour and minute: "3:5:7:2:0" is March, Finally,
    // Sunday, 02:00. The sign of OffSet picks the direction, so -30 shows as Advance with 30 in
    // the field.
    m_f->reply(2505, 0,
               "<TimeConfig Timezone=\"1\">\r\n<SummerTime Enable=\"1\" OffSet=\"-30\" "
               "WeekStartTime=\"3:5:7:2:0\" WeekEndTime=\"10:1:1:3:30\"/>\r\n</TimeConfig>");
    QVERIFY(child<QCheckBox>(timePage(), "m_checkBoxDST")->isChecked());
    QCOMPARE(enabled(), QString(16, '1'));
    QCOMPARE(child<QComboBox>(timePage(), "m_StartTimeMonth")->currentText(), QString("March"));
    QCOMPARE(child<QComboBox>(timePage(), "m_StartTimeOrder")->currentText(), QString("Finally"));
    QCOMPARE(child<QComboBox>(timePage(), "m_StartTimeWeek")->currentText(), QString("Sunday"));
    QCOMPARE(child<QTimeEdit>(timePage(), "m_StartTimeHourMinute")->text(), QString("02:00"));
    QCOMPARE(child<QComboBox>(timePage(), "m_cbxClockAdjust")->currentText(), QString("Advance"));
    QCOMPARE(child<QLineEdit>(timePage(), "m_lineEditAdjust")->text(), QString("30"));

    // Unchecked, the widgets go grey and keep their values, which are sent.
    child<QCheckBox>(timePage(), "m_checkBoxDST")->setChecked(false);
    QCOMPARE(enabled(), QString(16, '0'));
    child<QPushButton>(timePage(), "m_btnSave")->click();
    QCOMPARE(bodiesOf(2525).size(), 1);
    // The switch goes out as 0 while the other values survive. Advance and 30 are joined to -30
    // again, and hour and minute are padded ("2:0" becomes "02:00") while month, order and weekday
    // are not.
    QVERIFY(bodiesOf(2525)[0].contains("<SummerTime\r\nEnable=\"0\"\r\nOffSet=\"-30\"\r\n"
                                       "WeekStartTime=\"3:5:7:02:00\"\r\nWeekEndTime=\"10:1:1:03:30\""));
    QCOMPARE(takeHint(), QString("Config Success"));
}

// Two ranges are probed at their edges. With daylight saving on, the shift must be 1 to 60
// minutes, and an empty field counts as zero. The year must lie between 1970 and the PC's year
// plus 20; init fixes the PC at 2030, so 2050 is sent and 2051 refused. The year rows keep
// daylight saving off, so that the shift cannot be what stops them.
void TestConfigPages::timeApplyChecks_data()
{
    QTest::addColumn<bool>("dst");
    QTest::addColumn<QString>("adjust");
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("message");
    const QString zero = QStringLiteral("NVR clock adjustment can not be less than or equal to zero!");
    const QString above = QStringLiteral("NVR clock adjustment can not be greater than 60 minutes!");
    const QString year = QStringLiteral("Time Config Fail!");
    const QString sent = QStringLiteral("Config Success");
    QTest::newRow("shift 0") << true << "0" << 2026 << zero;
    QTest::newRow("no shift") << true << "" << 2026 << zero;
    QTest::newRow("shift 61") << true << "61" << 2026 << above;
    QTest::newRow("shift 60") << true << "60" << 2026 << sent;
    QTest::newRow("shift 1") << true << "1" << 2026 << sent;
    // Off, a recorder's 0 does not block the save.
    QTest::newRow("shift 0, daylight saving off") << false << "0" << 2026 << sent;
    QTest::newRow("1969") << false << "60" << 1969 << year;
    QTest::newRow("1970") << false << "60" << 1970 << sent;
    QTest::newRow("now + 20") << false << "60" << 2050 << sent;
    QTest::newRow("now + 21") << false << "60" << 2051 << year;
}

void TestConfigPages::timeApplyChecks()
{
    QFETCH(bool, dst);
    QFETCH(QString, adjust);
    QFETCH(int, year);
    QFETCH(QString, message);
    // The reply comes first because an unread page refuses to save, and because it would overwrite
    // the values set below.
    m_f->reply(2505, 0, "<TimeConfig Timezone=\"13\" Time=\"2026-3-5 7:08:09\"/>");
    child<QCheckBox>(timePage(), "m_checkBoxDST")->setChecked(dst);
    child<QLineEdit>(timePage(), "m_lineEditAdjust")->setText(adjust);
    child<QDateTimeEdit>(timePage(), "m_dateTimeEditSystemTime")
        ->setDateTime(QDateTime(QDate(year, 3, 5), QTime(7, 8, 9), Qt::UTC));
    child<QPushButton>(timePage(), "m_btnSave")->click();
    QCOMPARE(takeHint(), message);
    // A save that fails a check must stop before anything is sent, so the count is 0 for the other
    // messages.
    QCOMPARE(bodiesOf(2525).size(), message == "Config Success" ? 1 : 0);
    // Guards the [0] below for the rows where nothing was sent.
    if (!bodiesOf(2525).isEmpty())
        QVERIFY(bodiesOf(2525)[0].contains(QByteArray("Time=\"") + QByteArray::number(year) + "-03-05 07:08:09\""));
}

void TestConfigPages::timeApplyWritesTheForm()
{
    m_f->reply(2505, 0,
               "<TimeConfig Timezone=\"13\" Format=\"2\" Time=\"2026-3-5 7:08:09\">"
               "<SummerTime Enable=\"1\" OffSet=\"-30\" WeekStartTime=\"3:5:7:2:0\" WeekEndTime=\"11:1:7:3:0\"/>"
               "</TimeConfig>");
    // Nothing is edited between reply and save, so the body shows what the page keeps by itself:
    // zone, Format 2 and both change dates come back. Enable="1" on TimeConfig is written although
    // the reply had no such attribute.
    child<QPushButton>(timePage(), "m_btnSave")->click();
    QCOMPARE(m_f->recorder.sent.size(), 1);
    QCOMPARE(int(m_f->recorder.sent[0].call), int(RequestRecorder::Set));
    QCOMPARE(m_f->recorder.sent[0].handle, ControlFixture::kHandle);
    // Compared byte for byte, including the \r\n between attributes and their order.
    QCOMPARE(bodiesOf(2525)[0],
             QByteArray("<TimeConfig\r\nEnable=\"1\"\r\nTimezone=\"13\"\r\nFormat=\"2\"\r\nTime=\"2026-03-05 07:08:09\"\r\n>"
                        "\r\n<SummerTime\r\nEnable=\"1\"\r\nOffSet=\"-30\"\r\nWeekStartTime=\"3:5:7:02:00\"\r\n"
                        "WeekEndTime=\"11:1:7:03:00\"\r\n/>\r\n</TimeConfig>"));
    QCOMPARE(takeHint(), QString("Config Success"));
    // Delayed 30 is written as it stands; a refusal says so.
    child<QComboBox>(timePage(), "m_cbxClockAdjust")->setCurrentIndex(0);
    // The recorder now answers code 2525 with -1. The request still goes out and is logged, which
    // is why the body can be read at [1] before the failure message is checked.
    m_f->recorder.results[2525] = -1;
    child<QPushButton>(timePage(), "m_btnSave")->click();
    QVERIFY(bodiesOf(2525)[1].contains("OffSet=\"30\""));
    QCOMPARE(takeHint(), QString("Config Fail"));
}

// The shown time runs on with the PC's clock until the user edits it, so
// that Apply after another change on the page writes the recorder's clock as
// it is then, not as it was when the page was read.
void TestConfigPages::systemTimeRunsOnUntilEdited()
{
    // Stands for both the PC's time and the passing of time for the pages' timers, so advance()
    // takes the place of waiting.
    ManualTimerClock clock;
    // Looks up the current clock instead of capturing the local one, because this function stays
    // installed until cleanup, after the local clock is gone. Without a current clock it falls
    // back to noon.
    QSysCnfTimeSetting::setClock([] {
        const ManualTimerClock* c = ManualTimerClock::current();
        return QDateTime(QDate(2030, 6, 1), QTime(12, 0)).addMSecs(c ? c->now() : 0);
    });
    // A page outside the window that gets no reply, made at 12:00:00. After the advances of 999, 1
    // and 29500 ms it has run 30.5 seconds and must show 12:00:30.
    QSysCnfTimeSetting fresh(3, nullptr);
    m_f->reply(2505, 0, "<TimeConfig Timezone=\"13\" Format=\"0\" Time=\"2026-3-5 7:08:09\"/>");
    QCOMPARE(shownTimeText(), QString("2026-03-05 07:08:09"));
    // Whole seconds count and fractions are cut: at 999 ms the field has not moved, at 1000 ms it
    // shows :10, and at 30500 ms it is 30 seconds past :09, so :39 and not :40.
    clock.advance(999);
    QCOMPARE(shownTimeText(), QString("2026-03-05 07:08:09"));
    clock.advance(1);
    QCOMPARE(shownTimeText(), QString("2026-03-05 07:08:10"));
    clock.advance(29500);
    QCOMPARE(shownTimeText(), QString("2026-03-05 07:08:39"));
    // So does the PC's time a page shows before any reply.
    QCOMPARE(child<QDateTimeEdit>(&fresh, "m_dateTimeEditSystemTime")->dateTime(),
             QDateTime(QDate(2030, 6, 1), QTime(12, 0, 30), Qt::UTC));

    // A change to another field does not count as an edit of the time, so the save below writes
    // :39, the time of the click.
    child<QComboBox>(timePage(), "m_cbxDateFormate")->setCurrentIndex(1);
    child<QPushButton>(timePage(), "m_btnSave")->click();
    QCOMPARE(takeHint(), QString("Config Success"));
    // value(0) gives an empty body if nothing was sent, so the check fails with a message instead
    // of reading past the end of the list.
    QVERIFY2(bodiesOf(2525).value(0).contains("Format=\"1\"\r\nTime=\"2026-03-05 07:08:39\""),
             bodiesOf(2525).value(0).constData());
    // Another zone moves the running time by the offsets; it runs on.
    child<QComboBox>(timePage(), "m_cbxTimezoneSet")->setCurrentIndex(0);
    QCOMPARE(shownTimeText(), QString("2026-03-04 23:08:39"));
    // The half second from before the save is not lost. In all 32000 ms have passed since the
    // reply, 32 seconds after :09, which is :41; a count restarted from the shown :39 would give
    // :40 here.
    clock.advance(1500);
    QCOMPARE(shownTimeText(), QString("2026-03-04 23:08:41"));

    // Under the keyboard focus it waits for the user, who may be about to
    // type; without it, it catches up.
    QDateTimeEdit* field = child<QDateTimeEdit>(timePage(), "m_dateTimeEditSystemTime");
    // A widget gets the keyboard focus only in the active window, so the window is activated first
    // and the focus is verified before the test relies on it.
    QApplication::setActiveWindow(field->window());
    field->setFocus();
    QVERIFY(field->hasFocus());
    clock.advance(2000);
    QCOMPARE(shownTimeText(), QString("2026-03-04 23:08:41"));
    field->clearFocus();
    // The two seconds spent under focus were held back, not dropped: 35 seconds after :09 is :44.
    clock.advance(1000);
    QCOMPARE(shownTimeText(), QString("2026-03-04 23:08:44"));

    // Edited, it stands, and Apply writes what the user made of it.
    QTest::keyClick(field, Qt::Key_Up);
    const QString edited = shownTimeText();
    QVERIFY(edited != QString("2026-03-04 23:08:44"));
    clock.advance(10000);
    QCOMPARE(shownTimeText(), edited);
    child<QPushButton>(timePage(), "m_btnSave")->click();
    QCOMPARE(takeHint(), QString("Config Success"));
    QVERIFY(bodiesOf(2525).value(1).contains("Time=\"" + edited.toLatin1() + "\""));
    // The recorder's clock runs on from what was written, and the field with it.
    clock.advance(1000);
    // The count starts again at the save: one second is added to the edited time, and the ten
    // seconds during which the edit stood still are not made up.
    QCOMPARE(shownTimeText(),
             QDateTime::fromString(edited, "yyyy-MM-dd HH:mm:ss").addSecs(1).toString("yyyy-MM-dd HH:mm:ss"));
}

// The chosen resolution can arrive before or after the list it belongs to. In the first case the
// entry has to be selected once the list has replaced the form's own, so the value must be
// remembered and not just looked up on arrival.
void TestConfigPages::generalReplyFillsThePage_data()
{
    QTest::addColumn<QByteArray>("xml");
    const QByteArray list = "ResolutionList=\"1024*768,1280*1024,1920*1080,\"";
    const QByteArray chosen = "Resolution=\"1280*1024\"";
    QTest::newRow("resolution before the list")
        << "<GeneralConfig Language=\"Chinese\" Transparency=\"1\" DevID=\"7\" " + chosen + " GuideEnable=\"1\" " + list
               + "/>";
    QTest::newRow("resolution after the list")
        << "<GeneralConfig " + list + " Language=\"Chinese\" Transparency=\"1\" DevID=\"7\" GuideEnable=\"1\" " + chosen
               + "/>";
}

void TestConfigPages::generalReplyFillsThePage()
{
    QFETCH(QByteArray, xml);
    QComboBox* resolution = child<QComboBox>(generalPage(), "m_cbxResolution");
    QCOMPARE(resolution->count(), 7); // the form's list until a reply brings one
    QCOMPARE(child<QLineEdit>(generalPage(), "m_lineEditDeviceID")->text(), QString("0"));
    QVERIFY(!child<QLineEdit>(generalPage(), "m_lineEditDeviceID")->isEnabled());
    m_f->reply(2500, 0, xml.constData());
    // The comma at the end of the list adds no empty fourth entry.
    QCOMPARE(resolution->count(), 3);
    QCOMPARE(resolution->currentText(), QString("1280*1024"));
    QCOMPARE(child<QComboBox>(generalPage(), "m_cbxTransparency")->currentText(), QString("Translucent"));
    QCOMPARE(child<QComboBox>(generalPage(), "m_cbxBootWizard")->currentText(), QString("Enable"));
    QCOMPARE(child<QLineEdit>(generalPage(), "m_lineEditDeviceID")->text(), QString("7"));
    // A list alone keeps the resolution stored before.
    m_f->reply(2500, 0, "<GeneralConfig ResolutionList=\"1920*1080,1280*1024,\"/>");
    // A QComboBox that is emptied and refilled shows its first entry, here 1920*1080, so the
    // stored resolution has to be selected again after the new list is in.
    QCOMPARE(resolution->currentText(), QString("1280*1024"));

    child<QComboBox>(generalPage(), "m_cbxTransparency")->setCurrentIndex(2);
    child<QPushButton>(generalPage(), "m_btnSave")->click();
    // Language and device number return as they were received and only the edited Transparency
    // differs. The list of resolutions is not sent back, and the last line ends in a plain \n,
    // unlike the others.
    QCOMPARE(bodiesOf(2520),
             QList<QByteArray>{"<GeneralConfig\r\nLanguage=\"Chinese\"\r\nTransparency=\"2\"\r\nDevID=\"7\"\r\n"
                               "Resolution=\"1280*1024\"\r\nGuideEnable=\"1\"\n/>"});
    QCOMPARE(takeHint(), QString("Config Success"));
    m_f->recorder.results[2520] = -3;
    child<QPushButton>(generalPage(), "m_btnSave")->click();
    QCOMPARE(takeHint(), QString("Config Fail"));
}

// Day is the index in the combo box, with Sunday at 0, so choosing index 3 shows Wednesday and
// sends Day="3". The hour is padded on the way out: "3:05" comes back as "03:05". This page saves
// through Request, not Set, and its messages spell "success" and "fail" in lower case.
void TestConfigPages::maintainReplyAndApply()
{
    QComboBox* day = child<QComboBox>(maintainPage(), "m_cbxSetTimeReboot");
    QCOMPARE(day->currentText(), QString("Close"));
    m_f->reply(3020, 0, "<REQUEST_PARAM Enable=\"1\" Day=\"0\" Time=\"3:05\"/>");
    QCOMPARE(day->currentText(), QString("Sunday"));
    QCOMPARE(child<QTimeEdit>(maintainPage(), "m_timeEditHourMinute")->text(), QString("03:05"));
    day->setCurrentIndex(3);
    child<QPushButton>(maintainPage(), "m_btnSave")->click();
    QCOMPARE(m_f->recorder.sent.size(), 1);
    QCOMPARE(int(m_f->recorder.sent[0].call), int(RequestRecorder::Request));
    QCOMPARE(bodiesOf(3025), QList<QByteArray>{"<REQUEST_PARAM\r\nEnable=\"1\"\r\nDay=\"3\"\r\nTime=\"03:05\"\r\n/>"});
    QCOMPARE(takeHint(), QString("Config success"));
    m_f->recorder.results[3025] = -1;
    child<QPushButton>(maintainPage(), "m_btnSave")->click();
    QCOMPARE(takeHint(), QString("Config fail"));
    // A refused save leaves the user's choice on the page, so it can be sent again.
    QCOMPARE(day->currentText(), QString("Wednesday"));
}

// No reply for the page and no answer hook are set up here, so both buttons must work on an unread
// page and without a question. The simple recovery is request 3022 with an empty body, the full
// one is a call of its own kind.
void TestConfigPages::recoveriesActAtOnce()
{
    child<QPushButton>(maintainPage(), "m_btnSimpleRecovery")->click();
    child<QPushButton>(maintainPage(), "m_btnFullRecovery")->click();
    QCOMPARE(m_f->recorder.sent.size(), 2);
    QCOMPARE(int(m_f->recorder.sent[0].call), int(RequestRecorder::Request));
    QCOMPARE(m_f->recorder.sent[0].code, 3022);
    QCOMPARE(m_f->recorder.sent[0].body, QByteArray(""));
    QCOMPARE(int(m_f->recorder.sent[1].call), int(RequestRecorder::FullRecovery));
    QCOMPARE(m_f->recorder.sent[1].handle, ControlFixture::kHandle);
    QVERIFY(!hintShown());
}

// The logged-out rows have no reply either and yet expect kLogin, which fixes the order of the
// checks: login first, then whether the page was read.
void TestConfigPages::actionsSendNothingUnready_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<QString>("message");
    for (int page : {1, 3, 14}) {
        QTest::addRow("page %d before its reply", page) << page << "m_btnSave" << true << kNotRead;
        QTest::addRow("page %d logged out", page) << page << "m_btnSave" << false << kLogin;
    }
    QTest::newRow("simple recovery logged out") << 14 << "m_btnSimpleRecovery" << false << kLogin;
    QTest::newRow("full recovery logged out") << 14 << "m_btnFullRecovery" << false << kLogin;
    QTest::newRow("policy logged out") << 16 << "m_cbxHardDiskFull" << false << kLogin;
    QTest::newRow("format without rows") << 16 << "m_btnFormat" << true << "Please select a device";
}

void TestConfigPages::actionsSendNothingUnready()
{
    QFETCH(int, page);
    QFETCH(QString, button);
    QFETCH(bool, loggedIn);
    QFETCH(QString, message);
    // A login handle of 0 is what the pages take for logged out.
    if (!loggedIn)
        m_f->nvr->loginHandle = 0;
    // Any question is answered with yes, so a request that is missing was held back by the page
    // and not by an unanswered dialog.
    QCoravelMessageBox::setAnswerHook([](QCoravelMessageBox*) { return int(QDialog::Accepted); });
    QWidget* shown = window()->page(page);
    // The name in the row decides the action: findChild gives null for a push button, which is
    // then clicked. The policy box starts at index 0, so index 1 is needed for a change signal.
    if (auto* combo = shown->findChild<QComboBox*>(button))
        combo->setCurrentIndex(1);
    else
        child<QPushButton>(shown, button.toLatin1().constData())->click();
    QCOMPARE(takeHint(), message);
    QVERIFY(m_f->recorder.sent.isEmpty());
}

void TestConfigPages::diskRowsAreSortedWithTheirDisks()
{
    // One disk for each case: sata-2 has a known status, sata-3 has a Total of 0 and gets no row,
    // and sata-10 has status 9, which shows as blank text.
    m_f->reply(3500, 0,
               "<DiskInfo>\r\n<Disk DevIndex=\"0\" VerifyMark=\"100\" DevName=\"sata-2\" Total=\"1536\" Used=\"512\" "
               "Status=\"0\"/>\r\n<Disk DevIndex=\"1\" VerifyMark=\"101\" DevName=\"sata-3\" Total=\"0\"/>\r\n"
               "<Disk DevIndex=\"2\" VerifyMark=\"102\" DevName=\"sata-10\" Total=\"953869\" Used=\"1024\" "
               "Status=\"9\"/>\r\n</DiskInfo>");
    QTableWidget* t = diskPage()->table();
    // The button ends 20 pixels short of the table's right edge.
    QCOMPARE(t->geometry(), QRect(80, 50, 600, 300));
    QCOMPARE(child<QPushButton>(diskPage(), "m_btnFormat")->geometry(), QRect(574, 370, 85, 23));
    QCOMPARE(t->rowCount(), 2);
    const QStringList rows = {cellText(t, 0, 0) + "|" + cellText(t, 0, 1) + "|" + cellText(t, 0, 2) + "|"
                                  + cellText(t, 0, 3),
                              cellText(t, 1, 0) + "|" + cellText(t, 1, 1) + "|" + cellText(t, 1, 2) + "|"
                                  + cellText(t, 1, 3)};
    // Rows are sorted as text, so HDD10 stands before HDD2 and the order of the reply is reversed.
    // Sizes arrive in megabytes and turn into gigabytes from 1024 on: 953869 / 1024 is 931.5GB and
    // 1536 / 1024 is 1.5GB, while 512 stays 512MB.
    QCOMPARE(rows, (QStringList{"HDD10|1.0GB|931.5GB|", "HDD2|512MB|1.5GB|Normal"}));
    QCOMPARE(t->item(1, 0)->checkState(), Qt::Unchecked);

    // The second row is the disk with index 0.
    t->item(1, 0)->setCheckState(Qt::Checked);
    QString asked;
    // Stands in for the user: notes the question that was asked and accepts it.
    QCoravelMessageBox::setAnswerHook([&](QCoravelMessageBox* box) {
        asked = box->findChild<QLabel*>("m_labelText")->text();
        return int(QDialog::Accepted);
    });
    child<QPushButton>(diskPage(), "m_btnFormat")->click();
    QCOMPARE(asked, QString("Formating will Erase All Data in Selected Partition,Sure to Format?"));
    // Row 1 must lead to the disk with index 0 and mark 100. Using the row number as the index
    // would format another disk.
    QCOMPARE(bodiesOf(3501), QList<QByteArray>{"<FORMAT_PARAM\r\nDevIndex=\"0\"\r\nVerifyMark=\"100\"\r\n/>"});
    QCOMPARE(int(m_f->recorder.sent[0].call), int(RequestRecorder::Request));
    // Requests and pauses come as one list in the order they happened, with a pause as a negative
    // number: the format first, then a wait of 50.
    QCOMPARE(m_f->recorder.commandsAndPauses(), (QList<int>{3501, -50}));
    QCOMPARE(takeHint(), QString("Config Success"));
    QVERIFY(diskPage()->isRefreshTimerRunning());
    QCOMPARE(diskPage()->refreshInterval(), 2000);

    // A new list takes the check marks with it; one without elements empties it.
    m_f->reply(3500, 0, "<DiskInfo><Disk DevIndex=\"0\" DevName=\"sata-2\" Total=\"1536\"/></DiskInfo>");
    QCOMPARE(t->item(0, 0)->checkState(), Qt::Unchecked);
    m_f->reply(3500, 0, "<DiskInfo/>");
    QCOMPARE(t->rowCount(), 0);
    QVERIFY(diskPage()->disks().isEmpty());
}

// A refusal does not stop the disks after it, so both rows with one refused disk still count two
// requests. One refusal is enough for "Config Fail", while one accepted format is enough to start
// the refresh. Confirming with nothing checked reports a failure; declining the question says
// nothing at all.
void TestConfigPages::formatReportsEveryRequest_data()
{
    QTest::addColumn<QList<int>>("checked");
    QTest::addColumn<int>("refusedIndex"); // DevIndex whose format the recorder refuses, -1 none
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<int>("requests");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("refreshing");
    QTest::newRow("two") << QList<int>{0, 1} << -1 << true << 2 << "Config Success" << true;
    QTest::newRow("first refused") << QList<int>{0, 1} << 0 << true << 2 << "Config Fail" << true;
    QTest::newRow("last refused") << QList<int>{0, 1} << 1 << true << 2 << "Config Fail" << true;
    QTest::newRow("the only one refused") << QList<int>{1} << 1 << true << 1 << "Config Fail" << false;
    QTest::newRow("none checked") << QList<int>{} << -1 << true << 0 << "Config Fail" << false;
    QTest::newRow("not confirmed") << QList<int>{0, 1} << -1 << false << 0 << "" << false;
}

void TestConfigPages::formatReportsEveryRequest()
{
    QFETCH(QList<int>, checked);
    QFETCH(int, refusedIndex);
    QFETCH(bool, confirm);
    QFETCH(int, requests);
    QFETCH(QString, message);
    QFETCH(bool, refreshing);
    // The recorder refuses the format of one disk.
    RequestRecorder& recorder = m_f->recorder;
    // With -1 the text is DevIndex="-1", which occurs in no request, so nothing is refused.
    const QByteArray refused = "DevIndex=\"" + QByteArray::number(refusedIndex) + "\"";
    recorder.answer = [refused](const RequestRecorder::Sent& s) { return s.body.contains(refused) ? -1 : 0; };
    // The names sort in the order of their indices, so here row and DevIndex are the same number
    // and the table's "checked" can be read as either.
    m_f->reply(3500, 0,
               "<DiskInfo><Disk DevIndex=\"0\" DevName=\"sda-1\" Total=\"100\"/>"
               "<Disk DevIndex=\"1\" DevName=\"sda-2\" Total=\"100\"/></DiskInfo>");
    for (int row : checked)
        diskPage()->table()->item(row, 0)->setCheckState(Qt::Checked);
    QCoravelMessageBox::setAnswerHook(
        [confirm](QCoravelMessageBox*) { return int(confirm ? QDialog::Accepted : QDialog::Rejected); });
    child<QPushButton>(diskPage(), "m_btnFormat")->click();
    QCOMPARE(recorder.sent.size(), requests);
    // Each request is followed by a pause of 50, the refused ones and the last one included.
    QCOMPARE(recorder.pauses, QVector<int>(requests, 50).toList());
    QCOMPARE(takeHint(), message);
    QCOMPARE(diskPage()->isRefreshTimerRunning(), refreshing);
    if (refreshing) {
        // A second format keeps the one refresh running.
        child<QPushButton>(diskPage(), "m_btnFormat")->click();
        QVERIFY(diskPage()->isRefreshTimerRunning());
    }
}

void TestConfigPages::policyFromAReplyIsNotSentBack()
{
    QComboBox* policy = child<QComboBox>(diskPage(), "m_cbxHardDiskFull");
    QCOMPARE(policy->currentText(), QString("Cover"));
    m_f->reply(3502, 0, "<StrategyConfig StoragePolicy=\"1\"/>");
    QCOMPARE(policy->currentText(), QString("Stop Record"));
    // The box sends on its change signal, and a reply that moves it raises the same signal.
    // Without something to tell the two apart, the recorder's own policy would be sent straight
    // back to it.
    QVERIFY(m_f->recorder.sent.isEmpty());
    // The policy has no save button: a change by the user is sent at once.
    policy->setCurrentIndex(0);
    QCOMPARE(bodiesOf(3503), QList<QByteArray>{"<StrategyConfig\r\nStoragePolicy = \"0\"\r\n/>"});
    QCOMPARE(takeHint(), QString("Config Success"));
    // The shown choice again, and one out of the list: nothing moves, and
    // the user's next change is sent.
    m_f->reply(3502, 0, "<StrategyConfig StoragePolicy=\"0\"/>");
    m_f->reply(3502, 0, "<StrategyConfig StoragePolicy=\"2\"/>");
    QCOMPARE(policy->currentIndex(), 0);
    m_f->recorder.results[3503] = -1;
    policy->setCurrentIndex(1);
    // Two in all, one for each change by the user; the replies in between added none. The second
    // is refused, and the box still keeps the new choice.
    QCOMPARE(bodiesOf(3503).size(), 2);
    QCOMPARE(takeHint(), QString("Config Fail"));
    QCOMPARE(policy->currentIndex(), 1);
}

// The timer's slot is called directly, which avoids waiting for its interval. Logged out it
// returns without a message, unlike the buttons, since a repeating timer would otherwise raise the
// box again and again. The list is asked for with a body of one space.
void TestConfigPages::refreshAsksForTheListWhileLoggedIn()
{
    diskPage()->OnGetDiskStatusTimer();
    QCOMPARE(m_f->recorder.sent.size(), 1);
    QCOMPARE(int(m_f->recorder.sent[0].call), int(RequestRecorder::Request));
    QCOMPARE(m_f->recorder.sent[0].code, 3500);
    QCOMPARE(m_f->recorder.sent[0].body, QByteArray(" "));
    m_f->nvr->loginHandle = 0;
    diskPage()->OnGetDiskStatusTimer();
    QCOMPARE(m_f->recorder.sent.size(), 1);
    QVERIFY(!hintShown());
}

void TestConfigPages::recordPlanIsAFormOnly()
{
    QWidget* plan = window()->page(11);
    QComboBox* channel = child<QComboBox>(plan, "m_cbxIPChannel");
    // A reference to the page's own list, valid as long as the page lives.
    const QList<QCheckBox*>& boxes = static_cast<QSysCnfRecordPlan*>(plan)->channelBoxes();
    QCOMPARE(channel->count(), 12);
    QCOMPARE(boxes.size(), 48);
    QCOMPARE(boxes.last()->text(), QString("48"));
    // Reads the boxes anew at each call, so the same check serves before and after the clicks.
    auto ticked = [&] {
        QStringList out;
        for (QCheckBox* b : boxes)
            if (b->isChecked())
                out << b->text();
        return out;
    };
    QCOMPARE(ticked(), QStringList{"01"});
    QVERIFY(child<QRadioButton>(plan, "m_radioBtnNoRecord")->isChecked());

    // Nothing follows the channel or "All Channels", and Apply sends nothing.
    channel->setCurrentIndex(4);
    child<QCheckBox>(plan, "m_checkBoxAllChannel")->click();
    child<QRadioButton>(plan, "m_radioBtnTimeRecord")->click();
    QVERIFY(!child<QRadioButton>(plan, "m_radioBtnNoRecord")->isChecked());
    child<QPushButton>(plan, "m_btnSave")->click();
    // The clicks changed the form's own controls, the radio buttons by excluding each other, but
    // the channel boxes still have just "01" ticked. Index 4 of the channel list is channel "5",
    // since the list counts from 1 and without a leading zero.
    QCOMPARE(ticked(), QStringList{"01"});
    QCOMPARE(channel->currentText(), QString("5"));
    QVERIFY(m_f->recorder.sent.isEmpty());
    QVERIFY(!hintShown());
}

QTEST_MAIN(TestConfigPages)
#include "tst_configpages.moc"
