// The "Config" tab's local settings page: its first view, the checks of a
// save, and what a save reaches.
#include "tests/support/ControlFixture.h"
#include "tests/support/LocalSettingsTestSupport.h"

#include "common/CSystemConfig.h"
#include "common/FolderPicker.h"
#include "common/KorvanaEvent.h"
#include "common/QCoravelMessageBox.h"
#include "common/QLocalConfig.h"
#include "config/QSysConfigLabel.h"
#include "liveview/MainView.h"
#include "liveview/MainviewVideoWidget.h"
#include "playback/device/Global.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

// A folder below base whose UTF-8 path is exactly bytes long, in parts of
// two-byte characters short enough for a file name.
QString folderOfLength(const QString& base, int bytes)
{
    // Each round adds a slash and at most 200 bytes. From a base of 30 bytes to 300: 269 are left
    // after the slash, so 200 go in and the path is 231 long; then 68 are left, 34 characters of
    // two bytes, and it ends at 300. A base already that long comes back unchanged.
    QString path = base;
    while (path.toUtf8().size() < bytes) {
        const int left = bytes - path.toUtf8().size() - 1; // the slash
        QString part = QString(qMin(left, 200) / 2, QChar(0x00E9));
        // Halving an odd rest drops one byte, and the one-byte letter makes it up: 67 left gives
        // 33 two-byte characters and the "a". While more than 200 are left, a later round settles
        // the rest.
        if (left % 2 && left <= 200)
            part += QLatin1Char('a');
        path += QLatin1Char('/') + part;
    }
    return path;
}

} // namespace

// Each test drives the page through its real widgets, found by object name, and then compares up
// to three holders of the settings: the tab's master, the page's own copy and the playback side's
// copy in Global. init() gives every test and every data row a new folder, settings file and
// control, so nothing saved by one is seen by the next.
class TestLocalSettings : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void firstViewShowsTheDefaults();
    void browsePicksAFolderAndCancelKeepsIt();
    void refusedSaveChangesNothing_data();
    void refusedSaveChangesNothing();
    void saveReachesTheTabAndThePlaybackSide();
    void pathThatJustFitsIsKept();
    void saveRestartsARunningPatrol();
    void hoverRefillsThePageFromTheTab();

private:
    CSystemConfig* tab() const { return m_f->control->localSettingsTab(); }
    QLocalConfig* page() const { return tab()->page(); }
    template <typename T>
    T* widget(const char* name) const
    {
        // The lookup goes by object name, so renaming a widget of the page breaks tests at run
        // time, not at compile time. The assertion stops at the wrong name in builds that keep
        // assertions.
        T* w = page()->findChild<T*>(QLatin1String(name));
        Q_ASSERT(w);
        return w;
    }
    QLineEdit* edit(const char* name) const { return widget<QLineEdit>(name); }
    QString message() const
    {
        // Reads the label whether or not the box is showing, so a text from an earlier save would
        // still be found here. A test that needs the box on screen checks isVisible() as well.
        return page()->messageBox()->findChild<QLabel*>(QStringLiteral("m_labelText"))->text();
    }
    // Every Browse answered with its folder, the patrol and picture type set.
    void fill(const QString& manual, const QString& shots, const QString& backup,
              const QString& patrol, const char* picture = "m_radioBtnJPG");
    // The click is delivered before mouseClick() returns, and the tests read message() and the
    // stored settings right after it without waiting. A save that finished later, from the event
    // loop, would break them.
    void save(const QString& manual, const QString& shots, const QString& backup,
              const QString& patrol, const char* picture = "m_radioBtnJPG")
    {
        fill(manual, shots, backup, patrol, picture);
        QTest::mouseClick(widget<QPushButton>("m_btnSave"), Qt::LeftButton);
    }
    static SYSCNF_LOCAL_CONFIG_INFO master(CSystemConfig* tab)
    {
        // The tests compare these structs with memcmp, so every byte counts, also those behind a
        // path's terminating zero. getLocalConfig() has to fill the whole struct for that to hold.
        SYSCNF_LOCAL_CONFIG_INFO info;
        tab->getLocalConfig(&info);
        return info;
    }
    static SYSCNF_LOCAL_CONFIG_INFO playbackCopy()
    {
        // Zeroed first, so that without a Global or its settings two calls still compare equal and
        // a comparison with the tab's master fails. The shared pointer keeps the Global alive
        // while its settings are copied.
        SYSCNF_LOCAL_CONFIG_INFO info{};
        if (std::shared_ptr<Global> global = Global::instance())
            if (global->settings())
                info = *global->settings();
        return info;
    }

    // Declared before the control, so the folder is also the later of the two to be destroyed, as
    // in cleanup().
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ControlFixture> m_f;
    QString m_default;
};

void TestLocalSettings::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    const QString ini = m_dir->filePath(QStringLiteral("coravel.ini"));
    {
        // The inner block ends the QSettings object, whose destructor writes the file out, before
        // AppSettings is pointed at it.
        QSettings settings(ini, QSettings::IniFormat);
        settings.setValue(QStringLiteral("local/defaultFolder"), m_dir->filePath(QStringLiteral("default")));
    }
    // Has to come before the control is built, so that its first settings come from this file and
    // not from the user's own.
    AppSettings::setFile(ini);
    // The file names the folder without a slash at its end; the page is expected to show it with
    // one.
    m_default = m_dir->filePath(QStringLiteral("default/"));
    m_f = std::make_unique<ControlFixture>();
    m_f->loginSucceeds();
}

void TestLocalSettings::cleanup()
{
    // The hook outlives the test that set it, and one test's hook refers to that test's local
    // variables. It must be gone before anything can browse again.
    FolderPicker::setHook(nullptr);
    // The control goes first, while its settings file and folder are still there.
    m_f.reset();
    AppSettings::setFile(QString());
    m_dir.reset();
}

void TestLocalSettings::fill(const QString& manual, const QString& shots, const QString& backup,
                             const QString& patrol, const char* picture)
{
    // The call stands outside the assertion, because a build without assertions would otherwise
    // drop the browsing itself. Q_UNUSED keeps such a build free of a warning.
    const bool browsed = browseLocalFolders(page(), manual, shots, backup);
    Q_ASSERT(browsed);
    Q_UNUSED(browsed);
    edit("m_lineEdtPatrolInterval")->setText(patrol);
    // Checking one radio button unchecks the others of its group, so only the wanted type needs a
    // name.
    widget<QRadioButton>(picture)->setChecked(true);
}

void TestLocalSettings::firstViewShowsTheDefaults()
{
    m_f->control->onTabClicked(Coravel::kTabConfig);
    QVERIFY(tab()->isVisible());
    QVERIFY(page()->isVisible());
    QCOMPARE(page()->geometry(), QRect(300, 50, tab()->width() - 300, 500));
    for (const char* name : {"m_lineEditManualRecord", "m_lineEditScreenShot", "m_lineEditRecordBackup"}) {
        QCOMPARE(edit(name)->text(), m_default);
        // The path fields are disabled: a user changes them only through Browse, while the patrol
        // interval below can be typed.
        QVERIFY(!edit(name)->isEnabled());
        // setText() leaves the cursor at the end of the text, so position 1 shows that the page
        // moved it.
        QCOMPARE(edit(name)->cursorPosition(), 1);
    }
    QCOMPARE(edit("m_lineEdtPatrolInterval")->text(), QStringLiteral("10"));
    QVERIFY(edit("m_lineEdtPatrolInterval")->isEnabled());
    QVERIFY(widget<QRadioButton>("m_radioBtnJPG")->isChecked());
    QCOMPARE(widget<QRadioButton>("m_radioBtnJPG")->text(), QStringLiteral(".JPG"));
    QCOMPARE(widget<QRadioButton>("m_radioBtnBMP")->text(), QStringLiteral(".BMP"));
    QCOMPARE(widget<QRadioButton>("m_radioBtnOriginalData")->text(), QStringLiteral("Original"));
    QCOMPARE(widget<QLabel>("m_labelPatrolInterval")->text(), QStringLiteral("Patrol interval time(seconds)"));
    QCOMPARE(widget<QLabel>("m_labelPictureType")->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    QCOMPARE(widget<QPushButton>("m_btnSave")->geometry(), QRect(614, 366, 75, 23));
    QCOMPARE(widget<QPushButton>("m_btnRecordBackup")->geometry(), QRect(410, 134, 75, 23));
    QCOMPARE(widget<QRadioButton>("m_radioBtnOriginalData")->geometry(), QRect(366, 218, 70, 22));

    QSysConfigLabel* label = tab()->label();
    QCOMPARE(label->getId(), 17);
    QCOMPARE(label->text(), QStringLiteral("Local Config"));
    QCOMPARE(label->geometry(), QRect(100, 100, 150, 50));
    // This colour marks the selected label; hoverRefillsThePageFromTheTab() expects another one
    // once a different page is chosen.
    QCOMPARE(label->findChild<QLabel*>(QStringLiteral("m_LabelText"))->palette().color(QPalette::WindowText),
             QColor(236, 108, 0));
    QCOMPARE(label->findChild<QLabel*>(QStringLiteral("m_LabelTextRight"))->palette().color(QPalette::Window),
             QColor(255, 255, 255));
    QCOMPARE(label->findChild<QLabel*>(QStringLiteral("m_LabelTextLeft"))->palette().color(QPalette::Window),
             QColor(0, 0, 0));
    const QByteArray shotDir = qgetenv("CORAVEL_SHOTS");
    if (!shotDir.isEmpty())
        tab()->grab().save(QString::fromLocal8Bit(shotDir) + QStringLiteral("/local-settings.png"));
}

void TestLocalSettings::browsePicksAFolderAndCancelKeepsIt()
{
    QString prompt, start;
    QString answer = m_dir->filePath(QStringLiteral("shots"));
    // The answer is captured by reference, so clearing it further down changes what the next
    // Browse gets without a new hook.
    FolderPicker::setHook([&](const QString& p, const QString& s) {
        prompt = p;
        start = s;
        return answer;
    });
    QTest::mouseClick(widget<QPushButton>("m_btnScreenShot"), Qt::LeftButton);
    QCOMPARE(prompt, QStringLiteral("Select Path:"));
    // Browse starts from the folder the field shows at that moment.
    QCOMPARE(start, m_default);
    QCOMPARE(edit("m_lineEditScreenShot")->text(), answer);
    QCOMPARE(edit("m_lineEditScreenShot")->cursorPosition(), 1);
    QCOMPARE(edit("m_lineEditManualRecord")->text(), m_default);

    answer.clear(); // cancelled
    QTest::mouseClick(widget<QPushButton>("m_btnScreenShot"), Qt::LeftButton);
    QCOMPARE(edit("m_lineEditScreenShot")->text(), m_dir->filePath(QStringLiteral("shots")));
}

void TestLocalSettings::refusedSaveChangesNothing_data()
{
    // The path columns hold names below the test's folder, not paths: QtTest runs this function
    // before init(), when m_dir does not exist yet. For the same reason the last row leaves a %1
    // for the test to fill in.
    QTest::addColumn<QString>("manual");
    QTest::addColumn<QString>("shots");
    QTest::addColumn<QString>("patrol");
    QTest::addColumn<QString>("expected");
    // The limit comes from a timer that counts milliseconds in an int, which ends at 2147483647:
    // 2147483 seconds are 2147483000 ms and fit, 2147484 seconds do not.
    const QString range = QStringLiteral("The patrol interval must be from 0 to 2147483 seconds");
    QTest::newRow("empty path") << "" << "s" << "20" << "The path address can not be empty";
    // Two things are wrong here, and the path's message must win: paths are checked before the
    // interval.
    QTest::newRow("empty path before empty patrol") << "m" << "" << "" << "The path address can not be empty";
    QTest::newRow("empty patrol") << "m" << "s" << "" << "The patrol interval can not be empty";
    QTest::newRow("negative patrol") << "m" << "s" << "-5" << range;
    QTest::newRow("patrol past the timer") << "m" << "s" << "2147484" << range;
    // A number too large for an int gets the range message. It must not pass for a text that is no
    // number, which is stored as 0.
    QTest::newRow("patrol past int") << "m" << "s" << "99999999999" << range;
    // One byte more than fits, since the terminating zero needs the last of the field's 300 bytes;
    // pathThatJustFitsIsKept() takes the other side of the limit.
    QTest::newRow("path of 300 bytes") << "long300" << "s" << "20" << "The path is too long";
    QTest::newRow("folder not made") << "file/sub" << "s" << "20"
                                     << "The folder can not be created: %1/file/sub";
}

void TestLocalSettings::refusedSaveChangesNothing()
{
    QFETCH(QString, manual);
    QFETCH(QString, shots);
    QFETCH(QString, patrol);
    QFETCH(QString, expected);
    // A file where a folder would have to be.
    QFile file(m_dir->filePath(QStringLiteral("file")));
    // Opening for writing creates the file. The row "file/sub" then asks for a folder below a
    // plain file, which cannot be made.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    auto folder = [&](const QString& name) {
        if (name == QLatin1String("long300"))
            return folderOfLength(m_dir->path(), 300);
        // An empty name must stay empty, as filePath() would turn it into the test folder's own
        // path and the row would no longer test an empty one.
        return name.isEmpty() ? name : m_dir->filePath(name);
    };
    const SYSCNF_LOCAL_CONFIG_INFO tabBefore = master(tab());
    const SYSCNF_LOCAL_CONFIG_INFO playbackBefore = playbackCopy();
    SYSCNF_LOCAL_CONFIG_INFO pageBefore;
    page()->getLocalConfig(&pageBefore);

    // The picture type is set away from the default, so a save that stored part of the form before
    // refusing would show in the comparisons below.
    fill(m_dir->filePath("m"), m_dir->filePath("s"), m_dir->filePath("b"), patrol, "m_radioBtnBMP");
    // Empty paths cannot come from Browse; the form is set directly.
    edit("m_lineEditManualRecord")->setText(folder(manual));
    edit("m_lineEditScreenShot")->setText(folder(shots));
    QTest::mouseClick(widget<QPushButton>("m_btnSave"), Qt::LeftButton);

    QCOMPARE(message(), expected.contains("%1") ? expected.arg(m_dir->path()) : expected);
    QCOMPARE(page()->messageBox()->windowTitle(), QStringLiteral("Hint"));
    QVERIFY(page()->messageBox()->isVisible());
    const SYSCNF_LOCAL_CONFIG_INFO tabAfter = master(tab());
    const SYSCNF_LOCAL_CONFIG_INFO playbackAfter = playbackCopy();
    SYSCNF_LOCAL_CONFIG_INFO pageAfter;
    // The page's getLocalConfig() gives the settings it holds, not what its widgets show: the form
    // has been changed by now, yet this copy must equal the one taken before.
    page()->getLocalConfig(&pageAfter);
    QVERIFY(std::memcmp(&tabBefore, &tabAfter, sizeof(tabAfter)) == 0);
    QVERIFY(std::memcmp(&playbackBefore, &playbackAfter, sizeof(playbackAfter)) == 0);
    QVERIFY(std::memcmp(&pageBefore, &pageAfter, sizeof(pageAfter)) == 0);
    QCOMPARE(pageAfter.patrolInterval, 10);
}

void TestLocalSettings::saveReachesTheTabAndThePlaybackSide()
{
    const QString manual = m_dir->filePath(QStringLiteral("rec"));
    const QString shots = m_dir->filePath(QStringLiteral("pic"));
    const QString backup = m_dir->filePath(QStringLiteral("backup"));
    save(manual, shots, backup, QStringLiteral("25"), "m_radioBtnBMP");
    QCOMPARE(message(), QStringLiteral("Save successfully"));
    QCOMPARE(page()->messageBox()->windowTitle(), QStringLiteral("Hint"));

    const SYSCNF_LOCAL_CONFIG_INFO info = master(tab());
    QCOMPARE(QString::fromUtf8(info.manualRecordPath), manual);
    QCOMPARE(QString::fromUtf8(info.screenshotPath), shots);
    QCOMPARE(QString::fromUtf8(info.recordBackupPath), backup);
    QCOMPARE(info.patrolInterval, 25);
    // The stored numbers are 1 for BMP and, further down, 2 for the original data.
    QCOMPARE(info.pictureType, 1);
    SYSCNF_LOCAL_CONFIG_INFO copy;
    page()->getLocalConfig(&copy);
    QVERIFY(std::memcmp(&copy, &info, sizeof(info)) == 0);

    // The playback side's copy and the folders of its captures and downloads.
    const SYSCNF_LOCAL_CONFIG_INFO playback = playbackCopy();
    QVERIFY(std::memcmp(&playback, &info, sizeof(info)) == 0);
    std::shared_ptr<Global> global = Global::instance();
    QVERIFY(global);
    // The paths are stored as they were picked, without a slash at the end; the playback side adds
    // it when asked for a folder.
    QCOMPARE(global->snapshotFolder(), shots + "/");
    QCOMPARE(global->recordFolder(), backup + "/");
    for (const QString& folder : {manual, shots, backup})
        QVERIFY(QFileInfo(folder).isDir());

    // The original frame data and a text that is no number: 0 is stored.
    save(manual, shots, backup, QStringLiteral("ten"), "m_radioBtnOriginalData");
    QCOMPARE(message(), QStringLiteral("Save successfully"));
    QCOMPARE(master(tab()).patrolInterval, 0);
    QCOMPARE(master(tab()).pictureType, 2);
    QCOMPARE(playbackCopy().pictureType, 2);
}

void TestLocalSettings::pathThatJustFitsIsKept()
{
    // 299 bytes and the terminating zero: the whole field, no character cut.
    const QString folder = folderOfLength(m_dir->path(), 299);
    // Checks the helper first, so that a path of the wrong length is not taken for a fault of the
    // page.
    QCOMPARE(folder.toUtf8().size(), 299);
    save(folder, folder, folder, QStringLiteral("10"));
    QCOMPARE(message(), QStringLiteral("Save successfully"));
    const SYSCNF_LOCAL_CONFIG_INFO info = master(tab());
    QCOMPARE(QString::fromUtf8(info.manualRecordPath), folder);
    QCOMPARE(QString::fromUtf8(info.recordBackupPath), folder);
    // With its slash the folder has 300 bytes, which the field could not hold together with the
    // terminating zero, so the slash must not be stored.
    QCOMPARE(Global::instance()->snapshotFolder(), folder + "/");
}

void TestLocalSettings::saveRestartsARunningPatrol()
{
    MainviewVideoWidget* grid = m_f->control->mainView()->videoWidget();
    const QString folder = m_dir->filePath(QStringLiteral("out"));
    // No patrol running: a save does not start one.
    save(folder, folder, folder, QStringLiteral("30"));
    QVERIFY(!grid->isPatrolRunning());

    grid->startPatrol();
    // The interval saved while no patrol ran is used at the next start: 30 seconds, kept as 30000
    // ms.
    QCOMPARE(grid->patrolIntervalMs(), 30000);
    save(folder, folder, folder, QStringLiteral("25"));
    QVERIFY(grid->isPatrolRunning());
    QCOMPARE(grid->patrolIntervalMs(), 25000);
    // Qt gives no running timer the id 0.
    QVERIFY(grid->patrolTimerId() != 0);

    // 0 (from a text that is no number) means 10 seconds.
    save(folder, folder, folder, QStringLiteral("x"));
    QVERIFY(grid->isPatrolRunning());
    QCOMPARE(grid->patrolIntervalMs(), 10000);

    // A refused save leaves the running patrol alone.
    const int running = grid->patrolTimerId();
    // An empty interval is refused, unlike the "x" above, which counts as 0.
    save(folder, folder, folder, QString());
    QCOMPARE(grid->patrolTimerId(), running);
    grid->stopPatrol();
}

void TestLocalSettings::hoverRefillsThePageFromTheTab()
{
    m_f->control->onTabClicked(Coravel::kTabConfig);
    // Edits that are never saved, so that refilling the page from the tab can be seen to overwrite
    // them.
    edit("m_lineEdtPatrolInterval")->setText(QStringLiteral("55"));
    widget<QRadioButton>("m_radioBtnBMP")->setChecked(true);
    QLabel* text = tab()->label()->findChild<QLabel*>(QStringLiteral("m_LabelText"));

    // Another page's id: the label unselected and the page hidden.
    QCoreApplication::postEvent(tab(), new KorvanaEvent(KorvanaEvent::ConfigPageHover, 5, 0));
    // Delivers the event now, without an event loop. Its id 5 is not the label's 17, so the tab
    // has to hide the page.
    QCoreApplication::sendPostedEvents(tab());
    QVERIFY(!page()->isVisible());
    QCOMPARE(text->palette().color(QPalette::WindowText), QColor(28, 169, 54));

    // The pointer entering the label: the page again, as the tab holds it.
    QEvent enter(QEvent::Enter);
    // sendEvent() does not take ownership, so this event may live on the stack, while postEvent()
    // above needs one made with new.
    QCoreApplication::sendEvent(tab()->label(), &enter);
    // The label passes the hover on to the tab as a posted event, which has to be delivered before
    // the page is looked at.
    QCoreApplication::sendPostedEvents(tab());
    QVERIFY(page()->isVisible());
    QCOMPARE(edit("m_lineEdtPatrolInterval")->text(), QStringLiteral("10"));
    QVERIFY(widget<QRadioButton>("m_radioBtnJPG")->isChecked());
    QCOMPARE(text->palette().color(QPalette::WindowText), QColor(236, 108, 0));
}

// Makes the QApplication that the widgets need. The class with Q_OBJECT stands in a .cpp file, so
// its moc output is included after it.
QTEST_MAIN(TestLocalSettings)
#include "tst_localsettings.moc"
