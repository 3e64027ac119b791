// The playback window read whole, in Chinese and in English, with the
// program's own font: the left panel with its calendar, tree and download
// controls in every state the download shows, the cells, the transport bar
// and the record-type row, the full-screen grid, the cell menu, the
// download question and the window's messages.
#include "tests/support/LivePageFixture.h"
#include "tests/support/PlaybackTestSupport.h"
#include "tests/support/TextFit.h"

#include "common/QCoravelMessageBox.h"
#include "config/PasswordWarningDlg.h"
#include "device/DeviceRequests.h"
#include "playback/CRecordPlayBack.h"
#include "playback/DeviceTree.h"
#include "playback/MyCalendar.h"
#include "playback/MySortFilterProxyModel.h"
#include "playback/RecordWnd.h"
#include "playback/VideoWidget.h"
#include "playback/VideoWnd.h"
#include "playback/device/Global.h"
#include "playback/device/VexanetTask.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>

namespace {

constexpr int kWait = 15000;

// Channel 2 records all day, today and yesterday; its name fits the tree
// but not the "Record Backup" row, which elides it.
const QByteArray kPlaybackProfile = R"({"keepState": false,
    "delays": {"status": 1, "login": 5, "connectFail": 30, "reply": 1, "streamStart": 5},
    "channelNames": ["", "North yard gate, loading bay"],
    "recordings": {"days": 2, "downloadSpeed": 120, "segments": [
        {"channel": 2, "start": "00:00:00", "end": "24:00:00", "type": "A"}]}})";

QString text(const char* source)
{
    return QCoreApplication::translate("RecordWnd", source);
}

PlayerDevicePtr channel(int index)
{
    const std::string id = VexanetTask::makeChannelId(AppSettings::deviceId().toStdString(), index);
    return Global::instance()->findDevice(id.c_str());
}

} // namespace

class TestTextFitPlayback : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void playbackWindow_data() { addLanguages(); }
    void playbackWindow();

private:
    RecordWnd* window() const { return m_page->control->playbackTab()->window(); }
    void openPlayback(int language);
    void choose(const PlayerDevicePtr& dev);
    void lookAtMessage(const QString& when);
    // The window's own message box with a message of the window.
    void showMessage(const char* title, const char* message);
    void showText(const char* title, const QString& shown, const QString& when);
    void lookAtModalMenu(const std::function<void()>& open, const QString& when);
    void lookAtCalendar();
    void lookAtReplay(const QDate& day);
    void lookAtDownload(const QDate& day, QTime from, QTime to);
    void lookAtEndedDownload(const QDate& day);
    void lookAtRefusedStarts();

    QTemporaryDir m_dir;
    LivePageFixture* m_page = nullptr;
    Findings* m_found = nullptr;
};

void TestTextFitPlayback::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(useLocalFoldersIn(m_dir));
}

void TestTextFitPlayback::init()
{
    // The window's pauses would only slow the walk down.
    DeviceRequests::setPauseHook([](int) {});
    m_found = new Findings;
}

void TestTextFitPlayback::cleanup()
{
    delete m_page;
    m_page = nullptr;
    delete m_found;
    m_found = nullptr;
    DeviceRequests::setPauseHook({});
    QCoravelMessageBox::setAnswerHook(nullptr);
}

void TestTextFitPlayback::openPlayback(int language)
{
    m_page = new LivePageFixture(kPlaybackProfile, QSize(1280, 800), language);
    QVERIFY(m_page->ready);
    if (PasswordWarningDlg* warning = m_page->control->passwordWarning())
        warning->hide();
    QTRY_VERIFY_WITH_TIMEOUT(channel(1), kWait);
    m_page->control->onTabClicked(Coravel::kTabPlayback);
    QVERIFY(window());
    QVERIFY(QTest::qWaitForWindowExposed(window()));
    DeviceTree* tree = window()->deviceTree();
    QTRY_VERIFY_WITH_TIMEOUT(tree->findItemById(channel(1)->id.c_str()), kWait);
    const QModelIndex index = tree->proxy()->mapFromSource(tree->findItemById(channel(1)->id.c_str())->index());
    // The tree is expanded, and the channel named, after the window's first ticks.
    QTRY_VERIFY_WITH_TIMEOUT(tree->isExpanded(index.parent()), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(index.data().toString().contains(QLatin1String("North")), kWait);
}

void TestTextFitPlayback::choose(const PlayerDevicePtr& dev)
{
    DeviceTree* tree = window()->deviceTree();
    const QModelIndex index = tree->proxy()->mapFromSource(tree->findItemById(dev->id.c_str())->index());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualRect(index).center());
    QCOMPARE(window()->selectedDeviceId(), dev->id);
}

void TestTextFitPlayback::lookAtMessage(const QString& when)
{
    QCoravelMessageBox* box = window()->messageBox();
    QVERIFY2(QTest::qWaitFor([box] { return box->isVisible(); }, kWait), qPrintable(when));
    QVERIFY(QTest::qWaitForWindowExposed(box));
    m_found->look(box, when);
    box->close();
}

void TestTextFitPlayback::showMessage(const char* title, const char* message)
{
    showText(title, text(message), QString::fromLatin1(message));
}

void TestTextFitPlayback::showText(const char* title, const QString& shown, const QString& when)
{
    QCoravelMessageBox* box = window()->messageBox();
    box->setTitle(text(title));
    box->setMessage(shown);
    box->show();
    lookAtMessage(when);
}

// A menu that runs modally is read once it is up.
void TestTextFitPlayback::lookAtModalMenu(const std::function<void()>& open, const QString& when)
{
    bool seen = false;
    QTimer::singleShot(200, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            seen = true;
            m_found->look(menu, when);
            menu->close();
        }
    });
    open();
    QTRY_VERIFY2_WITH_TIMEOUT(seen, qPrintable(when), kWait);
}

// The calendar's month menu and its year field.
void TestTextFitPlayback::lookAtCalendar()
{
    MyCalendar* calendar = window()->calendar();
    auto* month = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    QVERIFY(month);
    lookAtModalMenu([month] { month->showMenu(); }, QStringLiteral("calendar months"));
    auto* year = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton"));
    QVERIFY(year);
    year->click();
    auto* yearEdit = calendar->findChild<QSpinBox*>(QStringLiteral("qt_calendar_yearedit"));
    QVERIFY(yearEdit && yearEdit->isVisible());
    m_found->look(m_page->control, QStringLiteral("calendar year"));
    QTest::keyClick(yearEdit, Qt::Key_Return);
    QVERIFY(year->isVisible());
}

// Every progress text one download shows, to its end.
void TestTextFitPlayback::lookAtDownload(const QDate& day, QTime from, QTime to)
{
    RecordWnd* w = window();
    QLabel* progress = w->progressLabel();
    w->startTimeEdit()->setDateTime(QDateTime(day, from));
    w->endTimeEdit()->setDateTime(QDateTime(day, to));
    w->findChild<QPushButton*>(QStringLiteral("btn_Start_Download"))->click();
    QVERIFY(w->downloadDevice());
    QCOMPARE(progress->text(), text("Start download"));
    m_found->look(m_page->control, QStringLiteral("download started"));
    // The name whole where it fits (the Chinese row labels leave it room),
    // elided at the right where it does not.
    const QString name = channel(1)->displayName();
    const QString shown = w->backupLabel()->text();
    if (shown != name) {
        QVERIFY2(shown.endsWith(QChar(0x2026)) && name.startsWith(shown.chopped(1)), qPrintable(shown));
    } else {
        QVERIFY(w->backupLabel()->fontMetrics().horizontalAdvance(name) <= w->backupLabel()->width());
    }
    QTRY_VERIFY_WITH_TIMEOUT(progress->text().startsWith(text("downloading...")), kWait);
    m_found->look(m_page->control, QStringLiteral("downloading"));
    w->findChild<QPushButton*>(QStringLiteral("btn_Start_Download"))->click();
    lookAtMessage(QStringLiteral("still downloading"));
    QTRY_COMPARE_WITH_TIMEOUT(progress->text(), text("Download finished...") + QStringLiteral("100%"), kWait);
    m_found->look(m_page->control, QStringLiteral("download finished"));
    lookAtMessage(QStringLiteral("download success"));
}

// What a start that cannot go shows.
void TestTextFitPlayback::lookAtRefusedStarts()
{
    RecordWnd* w = window();
    QPushButton* start = w->findChild<QPushButton*>(QStringLiteral("btn_Start_Download"));
    const QDateTime now = QDateTime::currentDateTime();
    w->startTimeEdit()->setDateTime(now);
    w->endTimeEdit()->setDateTime(now);
    start->click();
    lookAtMessage(QStringLiteral("start not before end"));
    w->startTimeEdit()->setDateTime(QDateTime(now.date().addDays(-1), QTime(23, 59)));
    w->endTimeEdit()->setDateTime(QDateTime(now.date(), QTime(0, 1)));
    start->click();
    lookAtMessage(QStringLiteral("two days"));
    // A day without recordings.
    const QDate empty = now.date().addDays(-5);
    w->startTimeEdit()->setDateTime(QDateTime(empty, QTime(10, 0)));
    w->endTimeEdit()->setDateTime(QDateTime(empty, QTime(10, 5)));
    start->click();
    lookAtMessage(QStringLiteral("no video"));
    QTRY_VERIFY_WITH_TIMEOUT(!w->downloadDevice(), kWait);
}

// Yesterday's replay of channel 2, fast, with its cell's menu, a capture
// and the full-screen grid.
void TestTextFitPlayback::lookAtReplay(const QDate& day)
{
    RecordWnd* w = window();
    w->calendar()->setSelectedDate(day);
    choose(channel(1));
    VideoWidget* cell = w->grid()->cellAt(0);
    QTRY_VERIFY_WITH_TIMEOUT(channel(1)->replayState == PlayerDevice::Playing, kWait);
    w->findChild<QPushButton*>(QStringLiteral("btn_fast"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(!cell->overlayText().isEmpty(), kWait);
    m_found->look(m_page->control, QStringLiteral("fast replay"));
    lookAtModalMenu([cell] { emit cell->customContextMenuRequested(QPoint(10, 10)); }, QStringLiteral("cell menu"));
    w->findChild<QPushButton*>(QStringLiteral("btn_capture"))->click();
    lookAtMessage(QStringLiteral("capture"));
    w->findChild<QPushButton*>(QStringLiteral("btn_full_screen"))->click();
    QVERIFY(w->fullScreenGrid());
    QVERIFY(QTest::qWaitForWindowExposed(w->fullScreenGrid()));
    m_found->look(w->fullScreenGrid(), QStringLiteral("full screen"));
    w->setFullScreen(false);
}

// A download the user ends.
void TestTextFitPlayback::lookAtEndedDownload(const QDate& day)
{
    RecordWnd* w = window();
    w->startTimeEdit()->setDateTime(QDateTime(day, QTime(11, 0)));
    w->endTimeEdit()->setDateTime(QDateTime(day, QTime(23, 0)));
    w->findChild<QPushButton*>(QStringLiteral("btn_Start_Download"))->click();
    QVERIFY(w->downloadDevice());
    w->findChild<QPushButton*>(QStringLiteral("btn_End_Download"))->click();
    QCOMPARE(w->progressLabel()->text(), text("download is over"));
    m_found->look(m_page->control, QStringLiteral("download ended"));
}

void TestTextFitPlayback::playbackWindow()
{
    QFETCH(int, language);
    openPlayback(language);
    if (QTest::currentTestFailed())
        return;
    m_found->look(m_page->control, QStringLiteral("playback"));
    window()->findChild<QPushButton*>(QStringLiteral("btn_Start_Download"))->click();
    lookAtMessage(QStringLiteral("no device"));
    const QDate yesterday = QDate::currentDate().addDays(-1);
    lookAtReplay(yesterday);
    // The calendar's month menu after the cell's: on a display without a
    // window manager a menu opened soon after another closed may close again
    // at once.
    lookAtCalendar();
    if (QTest::currentTestFailed())
        return;

    // The question before the download stops the replay, accepted.
    int asked = 0;
    QCoravelMessageBox::setAnswerHook([&](QCoravelMessageBox* box) {
        ++asked;
        box->show();
        if (QTest::qWaitForWindowExposed(box))
            m_found->look(box, QStringLiteral("download question"));
        box->hide();
        return int(QDialog::Accepted);
    });
    lookAtDownload(yesterday, QTime(10, 0), QTime(10, 10));
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(asked, 1);
    lookAtEndedDownload(yesterday);
    lookAtRefusedStarts();

    // Messages of replies and failures the walk does not bring about.
    showMessage("Hint", "The maximum number of connections has been reached");
    showMessage("prompt", "Download failed, please download again!");
    showMessage("Hint", "No remote permissions, the logged in user does not have corresponding remote permissions");
    showMessage("Hint", "The device is not online and can not be queried.");
    showMessage("Hint", "Failed to create file directory");
    // A restarted download's success, on two lines.
    showText("prompt",
             text("Download success!") + QLatin1Char('\n')
                 + text("The download was restarted: its video is in %1 files.").arg(2),
             QStringLiteral("restarted download"));
    QVERIFY2(m_found->empty(), m_found->report().constData());
}

CORAVEL_TEXT_FIT_MAIN(TestTextFitPlayback)

#include "tst_textfitplayback.moc"
