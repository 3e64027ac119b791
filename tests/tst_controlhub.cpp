/*
 * Feeds the control hand-made statuses and replies, as the library would send them, and checks
 * what they do to the device records, the windows and the requests sent out. Each test builds its
 * own ControlFixture, brings it to the state it needs, usually through loginSucceeds(), and then
 * sends events with status() and reply(). Tests about timing post events themselves and deliver
 * them later, so that a teardown or a dialog can come in between. ModalWindows serves the refused
 * login: it opens windows around the refusal and afterwards reports what was not closed as it
 * should be.
 */
#include "tests/support/ControlFixture.h"

#include "app/LoginParentWidget.h"
#include "app/LoginWidget.h"
#include "app/ToolPage.h"
#include "common/QCoravelMessageBox.h"
#include "config/CNVRConfig.h"
#include "config/PasswordWarningDlg.h"
#include "liveview/MainView.h"
#include "liveview/MainViewConsoleForm.h"
#include "liveview/MainviewVideoWidget.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <functional>

namespace {

// A modal window that is no dialog; it tells whether it was closed (as by
// its close button), not only hidden, and may refuse to close.
class ModalWindow : public QWidget {
public:
    // Set, it makes closeEvent() turn the close down: the window stays visible and closed stays
    // false.
    bool refuses = false;
    bool closed = false;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (refuses) {
            event->ignore();
            return;
        }
        QWidget::closeEvent(event);
        // Read after the base class has handled the event, as that may still change whether it is
        // accepted. A plain hide() sends no close event and so leaves closed false, which is how
        // left() tells the two apart.
        closed = event->isAccepted();
    }
};

// The modal windows open when a refusal comes, each run as the program
// runs its own: a dialog by exec(), any other window shown.
class ModalWindows {
public:
    // What is open, and when it opens relative to the refusal. refuse() has a branch for each
    // value and sets there how many dialogs must have run by the end.
    enum Open {
        Nothing,
        Dialog,
        Window,
        WindowThatRefusesToClose,
        DialogUnderWindow,
        DialogOpensAnother,
        OpenedWhileTheEndWaits,
    };

    // The dialogs are members and children of the control at once, so this object has to be
    // destroyed before the control, or the control would delete them as its children. The test
    // declares it after the fixture for that order.
    explicit ModalWindows(Coravel* control) : m_control(control), m_first(control), m_second(control)
    {
        m_first.setObjectName(QStringLiteral("first dialog"));
        m_second.setObjectName(QStringLiteral("second dialog"));
        // Modality comes from this setting and show(), without a loop of its own; so refuse()
        // returns while the window is still open.
        m_window.setWindowModality(Qt::ApplicationModal);
        m_window.resize(200, 100);
    }

    // Brings the refusal (posted, not delivered) with `open` open; returns
    // once the dialogs it runs here have returned.
    void refuse(Open open, const std::function<void()>& refusal)
    {
        // Kept for left(), which asks for a real close only in the Window case.
        m_open = open;
        switch (open) {
        case Nothing:
            refusal();
            break;
        case Dialog:
            m_expectedRuns = 1;
            refusal(); // comes in the dialog's loop
            run(&m_first);
            break;
        case WindowThatRefusesToClose:
            // Set before the shared code below shows the window, so that it refuses from the first
            // close on.
            m_window.refuses = true;
            [[fallthrough]];
        case Window:
            m_window.show();
            refusal();
            break;
        case DialogUnderWindow:
            m_expectedRuns = 1;
            // The timer fires inside the loop of the first dialog, which puts the window on top of
            // a dialog already running; the refusal comes after both are open.
            QTimer::singleShot(0, &m_first, [this, refusal] {
                m_window.show();
                refusal();
            });
            run(&m_first);
            break;
        case DialogOpensAnother:
            m_expectedRuns = 2;
            // The second dialog is run from the first one's rejected signal, so its exec() is
            // nested in the first one's closing. It therefore returns first, and m_runs lists it
            // before the first. Whoever closes the windows has to look again after each close.
            QObject::connect(&m_first, &QDialog::rejected, &m_second, [this] { run(&m_second); });
            refusal();
            run(&m_first);
            break;
        case OpenedWhileTheEndWaits:
            m_expectedRuns = 1;
            // The dialog opens only when the test's wait runs the event loop; refuse() returns
            // before that, with nothing recorded yet.
            refusal();
            // Posted after the refusal, so that it runs before the end the refusal queues.
            QMetaObject::invokeMethod(m_control, [this] { run(&m_first); }, Qt::QueuedConnection);
            break;
        }
    }

    // What was left open, or not answered as cancelled while the session
    // still ran; empty when nothing was.
    QString left() const
    {
        // Collects all complaints and not just the first, so that a failed compare against the
        // empty string prints the whole state.
        QStringList out;
        const QWidget* const windows[] = {&m_first, &m_second, &m_window};
        // Nothing may stay visible, the window that refuses to close included: it has to be gone
        // from the screen even though it was never closed. It has no object name, hence the
        // fallback text.
        for (const QWidget* w : windows)
            if (w->isVisible())
                out << (w->objectName().isEmpty() ? QStringLiteral("the modal window") : w->objectName())
                        + QStringLiteral(" open");
        // Being closed is not enough for a dialog. Its exec() must give Rejected, so the code
        // behind it takes the cancelled path, and must return while the control is still logged
        // in, so that code does not run in a session already gone.
        for (const Run& r : m_runs)
            if (r.answer != QDialog::Rejected || !r.inSession)
                out << QStringLiteral("%1 answered %2 %3").arg(r.name).arg(r.answer)
                           .arg(r.inSession ? QStringLiteral("in the session") : QStringLiteral("after it"));
        // A run is recorded only after its exec() returned, so this catches a dialog that never
        // opened as well as one still in its loop.
        if (m_runs.size() != m_expectedRuns)
            out << QStringLiteral("%1 dialogs ran, not %2").arg(m_runs.size()).arg(m_expectedRuns);
        // The window has to get its close event, as from its own close button. The refusing window
        // is left out, since closed can never become true there.
        if (m_open == Window && !m_window.closed)
            out << QStringLiteral("the modal window hidden, not closed");
        return out.join(QStringLiteral("; "));
    }

private:
    static constexpr int kNotClosedMs = 5000;

    struct Run {
        QString name;
        int answer;
        bool inSession; // when its exec() returned
    };

    // Runs a dialog until it is answered and notes the answer. The login state is read straight
    // after exec() returns, before anything else can end the session.
    void run(QDialog* dialog)
    {
        // Not closed by then: accepted, so that the test fails, not hangs.
        QTimer::singleShot(kNotClosedMs, dialog, [dialog] { dialog->done(QDialog::Accepted); });
        const int answer = dialog->exec();
        m_runs.append({dialog->objectName(), answer, m_control->isLoggedIn()});
    }

    Coravel* m_control;
    QDialog m_first;
    QDialog m_second;
    ModalWindow m_window;
    Open m_open = Nothing;
    QList<Run> m_runs;
    int m_expectedRuns = 0;
};

} // namespace

// Lets the enum be a column of test data and be fetched again. It has to stand at global scope,
// after the enum and before its first use as a column.
Q_DECLARE_METATYPE(ModalWindows::Open)

class TestControlHub : public QObject {
    Q_OBJECT
private slots:
    void loginSuccessShowsPagesAndWarnsAboutDefaultPassword();
    void loginSuccessWithOwnPasswordSendsNoWarning();
    void secondLoginSuccessOnlySetsOnline();
    void failureStatusesSetTheState_data();
    void failureStatusesSetTheState();
    void channelCount_data();
    void channelCount();
    void channelCountIsSetOnce();
    void channelStates_data();
    void channelStates();
    void sameChannelStatesChangeNothing();
    void lostLoginTakesTheChannelsOffline_data();
    void lostLoginTakesTheChannelsOffline();
    void refusedLoginEndsTheSession_data();
    void refusedLoginEndsTheSession();
    void permissionReplies_data();
    void permissionReplies();
    void reloginReplyReturnsToLogin();
    void channelChangesAskForTheListAgain_data();
    void channelChangesAskForTheListAgain();
    void capabilityAndLanReplies();
    void unknownLoginHandleIsDropped();
    void eventsDuringTeardownAreDropped();
    void eventsAfterReturnToLoginAreDropped();

private:
    // Gives the label's text whether the box is visible or not, so callers check the visibility
    // first.
    static QString messageText(Coravel* control)
    {
        return control->messageBox()->findChild<QLabel*>("m_labelText")->text();
    }
};

void TestControlHub::loginSuccessShowsPagesAndWarnsAboutDefaultPassword()
{
    // Before the login the tool pages and the main view already exist but are hidden, so the
    // checks ask for visibility and not for null.
    ControlFixture f;
    QVERIFY(f.control->loginScreen());
    for (int i = 0; i < Coravel::kTabCount; ++i)
        QVERIFY(!f.control->toolPage(i)->isVisible());
    QVERIFY(!f.control->mainView()->isVisible());

    // Status 4 is the login success; this one event has to switch the windows, set the record
    // online and send the first requests.
    f.status(4);
    QVERIFY(!f.control->loginScreen());
    QVERIFY(f.control->isLoggedIn());
    for (int i = 0; i < Coravel::kTabCount; ++i)
        QVERIFY(f.control->toolPage(i)->isVisible());
    QVERIFY(f.control->mainView()->isVisible());
    QVERIFY(f.control->passwordWarning()->isVisible());
    QCOMPARE(f.control->passwordWarning()->device(), f.nvr);
    // The order counts. The 2510 goes out only with the default password, as the next test shows
    // by its absence; the other two are sent either way.
    QCOMPARE(f.recorder.commands(), (QList<int>{2510, 3803, 2005}));
    for (const auto& request : f.recorder.requests)
        QCOMPARE(request.first, ControlFixture::kHandle);
    // A single pause of 100 is taken among the three requests.
    QCOMPARE(f.recorder.pauses, QList<int>{100});
    QCOMPARE(int(f.nvr->onlineState), 1);
}

void TestControlHub::loginSuccessWithOwnPasswordSendsNoWarning()
{
    ControlFixture f(QStringLiteral("admin"), QStringLiteral("s3cret!"));
    f.status(4);
    QVERIFY(!f.control->passwordWarning()->isVisible());
    // With a password of the user's own the list starts at 3803: neither the warning nor its
    // request comes.
    QCOMPARE(f.recorder.commands(), (QList<int>{3803, 2005}));
}

void TestControlHub::secondLoginSuccessOnlySetsOnline()
{
    ControlFixture f;
    // Leaves the recorder of requests empty, so that whatever it holds after the second status was
    // sent by that one.
    f.loginSucceeds();
    f.control->passwordWarning()->hide();
    // Put offline by hand, as after a lost connection; otherwise the online state checked below
    // would be left over from the first login.
    f.nvr->onlineState = 0;
    f.status(4);
    QVERIFY(f.recorder.requests.isEmpty());
    QVERIFY(!f.control->passwordWarning()->isVisible());
    QCOMPARE(int(f.nvr->onlineState), 1);
}

void TestControlHub::failureStatusesSetTheState_data()
{
    // States of the record: 1 is online, 0 offline and 2 refused.
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("after");
    QTest::newRow("2 online") << 1 << 2 << 0;
    QTest::newRow("3 online") << 1 << 3 << 0;
    QTest::newRow("5 online") << 1 << 5 << 0;
    // Status 5 takes an online record to 0 but leaves a refused one at 2, so the reason for the
    // refusal is not lost.
    QTest::newRow("5 keeps refused") << 2 << 5 << 2;
    QTest::newRow("57 online") << 1 << 57 << 0;
    QTest::newRow("31") << 1 << 31 << 2;
}

void TestControlHub::failureStatusesSetTheState()
{
    QFETCH(int, before);
    QFETCH(int, status);
    QFETCH(int, after);
    ControlFixture f;
    f.loginSucceeds();
    f.nvr->onlineState = before;
    f.status(status);
    // The record is read straight after the status, with no wait between: 5 and 31 also end the
    // session, and the record does not outlive it.
    QCOMPARE(int(f.nvr->onlineState), after);
}

void TestControlHub::channelCount_data()
{
    // split is the live grid and consoleLayout the layout chosen in the console, where 0 means
    // none. The grid stays at 9 except for a recorder with 4 channels.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("split");
    QTest::addColumn<int>("consoleLayout");
    QTest::newRow("16") << QByteArray("16") << 16 << 9 << 16;
    QTest::newRow("4") << QByteArray("4") << 4 << 4 << 4;
    QTest::newRow("32 uses 36") << QByteArray("32") << 32 << 9 << 36;
    // 128 is the largest count accepted. It creates its channels but chooses no layout; 129 is not
    // cut down to 128 but counts as 0.
    QTest::newRow("128") << QByteArray("128") << 128 << 9 << 0;
    QTest::newRow("0") << QByteArray("0") << 0 << 9 << 0;
    QTest::newRow("129") << QByteArray("129") << 0 << 9 << 0;
    QTest::newRow("negative") << QByteArray("-4") << 0 << 9 << 0;
    QTest::newRow("not a number") << QByteArray("lots") << 0 << 9 << 0;
    // Too large for an int: it must end as 0 channels and not as some wrapped number.
    QTest::newRow("huge") << QByteArray("99999999999999999999") << 0 << 9 << 0;
}

void TestControlHub::channelCount()
{
    QFETCH(QByteArray, text);
    QFETCH(int, channels);
    QFETCH(int, split);
    QFETCH(int, consoleLayout);
    ControlFixture f;
    f.loginSucceeds();
    // Set to 0 first, so that the 1 checked below must come from status 50, which sets the
    // recorder online even when its text is no valid count.
    f.nvr->onlineState = 0;
    f.status(50, text.constData());
    QCOMPARE(int(f.nvr->onlineState), 1);
    QCOMPARE(int(f.nvr->channelCount), channels);
    QMap<QString, DeviceRecord*> map;
    f.registry()->getDeviceMap(&map);
    // The map holds the recorder itself besides its channels: 16 channels make 17 entries, and a
    // rejected count leaves 1.
    QCOMPARE(map.size(), channels + 1);
    for (int n = 1; n <= channels; ++n) {
        QVERIFY(f.channel(n));
        QCOMPARE(int(f.channel(n)->channelNumber), n);
    }
    QCOMPARE(f.control->mainView()->videoWidget()->getSplitCount(), split);
    QCOMPARE(f.control->mainView()->consoleForm()->chosenLayout(), consoleLayout);
}

void TestControlHub::channelCountIsSetOnce()
{
    ControlFixture f;
    f.loginSucceeds();
    f.status(50, "8");
    // Neither a larger count nor a status without text may change the first one: it stays at 8,
    // and channel 9 is not created.
    f.status(50, "16");
    f.status(50); // no text
    QCOMPARE(int(f.nvr->channelCount), 8);
    QVERIFY(!f.channel(9));
}

void TestControlHub::channelStates_data()
{
    // Character n of the text, counted from 1, is the state of channel n. Channels past the end of
    // the text and characters that are no digits give 0.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<int>>("states");
    QTest::newRow("1101") << QByteArray("1101") << QList<int>{1, 1, 0, 1};
    QTest::newRow("refused camera") << QByteArray("1201") << QList<int>{1, 2, 0, 1};
    QTest::newRow("short text") << QByteArray("11") << QList<int>{1, 1, 0, 0};
    QTest::newRow("not digits") << QByteArray("1x?1") << QList<int>{1, 0, 0, 1};
    QTest::newRow("oversized") << QByteArray(4000, '1') << QList<int>{1, 1, 1, 1};
}

void TestControlHub::channelStates()
{
    QFETCH(QByteArray, text);
    QFETCH(QList<int>, states);
    ControlFixture f;
    f.loginSucceeds();
    f.status(50, "4");
    // All channels start at 1, so each 0 expected below must have been written by the status and
    // not just left there.
    for (int n = 1; n <= 4; ++n)
        f.channel(n)->onlineState = 1;
    f.status(51, text.constData());
    QList<int> seen;
    for (int n = 1; n <= 4; ++n)
        seen.append(f.channel(n)->onlineState);
    QCOMPARE(seen, states);
    // The text kept in the record is cut at 128 characters: "1101" keeps its 4, the 4000 ones keep
    // 128.
    QCOMPARE(qstrlen(f.nvr->channelStates), uint(qMin(text.size(), 128)));
}

void TestControlHub::sameChannelStatesChangeNothing()
{
    ControlFixture f;
    f.loginSucceeds();
    f.status(50, "4");
    f.status(51, "1101");
    // A mark set by hand against the text, which says 1 for this channel. It survives the same
    // text sent again, which shows that an unchanged text is not applied.
    f.channel(1)->onlineState = 0;
    f.status(51, "1101");
    QCOMPARE(int(f.channel(1)->onlineState), 0);
    // A changed text is applied: channel 1 is 0 now by the text itself, and channel 2 keeps its 1.
    f.status(51, "0101");
    QCOMPARE(int(f.channel(1)->onlineState), 0);
    QCOMPARE(int(f.channel(2)->onlineState), 1);
}

void TestControlHub::lostLoginTakesTheChannelsOffline_data()
{
    QTest::addColumn<int>("status");
    QTest::newRow("2") << 2;
    QTest::newRow("3") << 3;
    QTest::newRow("57") << 57;
}

// The channels go offline with the recorder's login; the same states as
// before, once the library logged in again, bring them back.
void TestControlHub::lostLoginTakesTheChannelsOffline()
{
    QFETCH(int, status);
    ControlFixture f;
    f.loginSucceeds();
    f.status(50, "4");
    f.status(51, "1201");
    // Reads the records anew at each call, so the same lambda serves before and after the second
    // login.
    auto states = [&] {
        QList<int> seen;
        for (int n = 1; n <= 4; ++n)
            seen.append(f.channel(n)->onlineState);
        return seen;
    };
    f.status(status);
    // The camera at 2 goes to 0 as well; a lost login leaves no state standing.
    QCOMPARE(states(), (QList<int>{0, 0, 0, 0}));
    f.status(4);
    // The very text of before. A repeated text is normally ignored, so the lost login has to make
    // the control forget the last one; otherwise the channels would stay at 0 after the new login.
    f.status(51, "1201");
    QCOMPARE(int(f.nvr->onlineState), 1);
    QCOMPARE(states(), (QList<int>{1, 2, 0, 1}));
}

void TestControlHub::refusedLoginEndsTheSession_data()
{
    // Statuses 5 and 31 are spread over the cases, as both end the session in the same way.
    QTest::addColumn<int>("status");
    QTest::addColumn<ModalWindows::Open>("open");
    QTest::newRow("wrong password") << 5 << ModalWindows::Nothing;
    QTest::newRow("refused") << 31 << ModalWindows::Nothing;
    QTest::newRow("a dialog") << 5 << ModalWindows::Dialog;
    QTest::newRow("a modal window that is no dialog") << 31 << ModalWindows::Window;
    QTest::newRow("a modal window that refuses to close") << 5 << ModalWindows::WindowThatRefusesToClose;
    QTest::newRow("a dialog under a modal window") << 5 << ModalWindows::DialogUnderWindow;
    QTest::newRow("a dialog that opens another") << 31 << ModalWindows::DialogOpensAnother;
    QTest::newRow("a dialog opened while the end waits") << 5 << ModalWindows::OpenedWhileTheEndWaits;
}

// A login the recorder refuses while logged in (its accounts changed while
// it was away) is not waited for: the session ends and the form says why.
// Every modal window open then, or opened before the end runs, is closed
// first: a dialog as cancelled, its exec() returning while the session
// still runs.
void TestControlHub::refusedLoginEndsTheSession()
{
    QFETCH(int, status);
    QFETCH(ModalWindows::Open, open);
    ControlFixture f;
    f.loginSucceeds();
    f.status(50, "4");
    f.status(51, "1201");
    ModalWindows modal(f.control);
    // The refusal is only posted, so that ModalWindows decides at which moment, and in whose event
    // loop, it arrives.
    modal.refuse(open, [&] { postStatus(f.control, ControlFixture::kHandle, status); });
    // Waited for, because the end of the session is queued and runs after the windows are closed.
    // In the last case the dialog itself opens only during this wait.
    QTRY_VERIFY(!f.control->isLoggedIn());
    // Checked before the login form, as its text names the window or dialog that went wrong.
    QCOMPARE(modal.left(), QString());
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(f.control->loginScreen());
    LoginWidget* form = f.control->loginScreen()->loginForm();
    QVERIFY(form);
    // The form keeps the user name but not the password, so the user types only the part that was
    // refused.
    QCOMPARE(form->findChild<QLineEdit*>("m_UserNamelineEdit")->text(), QString("admin"));
    QVERIFY(form->findChild<QLineEdit*>("m_PasswordlineEdit")->text().isEmpty());
    QCOMPARE(form->findChild<QLabel*>("m_lblTextInfo")->text(), QString("Username or password is error"));
}

void TestControlHub::permissionReplies_data()
{
    // The hint needs both a result of -12 and one of the codes that show it; 3020 with the same
    // result stays silent. A 1002 with result 0 is missing here, since it returns to the login.
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("shown");
    QTest::newRow("3022 refused") << 3022 << -12 << true;
    QTest::newRow("3022 done") << 3022 << 0 << false;
    QTest::newRow("1002 refused") << 1002 << -12 << true;
    QTest::newRow("3020 refused") << 3020 << -12 << false;
}

void TestControlHub::permissionReplies()
{
    QFETCH(int, code);
    QFETCH(int, result);
    QFETCH(bool, shown);
    ControlFixture f;
    f.loginSucceeds();
    f.reply(code, result);
    QCOMPARE(f.control->messageBox()->isVisible(), shown);
    if (shown) {
        QCOMPARE(f.control->messageBox()->windowTitle(), QStringLiteral("Hint"));
        QCOMPARE(messageText(f.control), QStringLiteral("No operation permission!"));
    }
    // A refused 1002 must not act like a successful one: the session goes on and no login screen
    // comes up.
    QVERIFY(f.control->isLoggedIn());
    QVERIFY(!f.control->loginScreen());
}

void TestControlHub::reloginReplyReturnsToLogin()
{
    ControlFixture f;
    f.loginSucceeds();
    // Result 0 for 1002 ends the session at once, within this call, so the checks need no wait.
    f.reply(1002, 0);
    QVERIFY(f.control->loginScreen());
    QVERIFY(f.control->loginScreen()->isVisible());
    QVERIFY(!f.control->isLoggedIn());
    QVERIFY(!f.control->mainView());
    // After the session the pages are gone and not just hidden, unlike before the first login.
    QVERIFY(!f.control->toolPage(0));
    QVERIFY(!DeviceManager::instance());
}

void TestControlHub::channelChangesAskForTheListAgain_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QList<int>>("pauses");
    QTest::newRow("added") << 3804 << QList<int>{};
    QTest::newRow("deleted") << 3805 << QList<int>{100};
    QTest::newRow("edited") << 3811 << QList<int>{200};
}

void TestControlHub::channelChangesAskForTheListAgain()
{
    QFETCH(int, code);
    QFETCH(QList<int>, pauses);
    ControlFixture f;
    f.loginSucceeds();
    f.reply(code, 0, "<ChannelInfo Result=\"0\"/>");
    // One request for the list and nothing else, whichever of the three changes came; only the
    // pause taken with it differs: none, 100 or 200.
    QCOMPARE(f.recorder.requests, (QList<QPair<int, int>>{qMakePair(ControlFixture::kHandle, 3803)}));
    QCOMPARE(f.recorder.pauses, pauses);
}

void TestControlHub::capabilityAndLanReplies()
{
    ControlFixture f;
    f.loginSucceeds();
    // Each name in the comma-separated list sets a flag of its own in the record. A name that is
    // missing sets nothing, so dateFormatV2 stays 0.
    f.reply(1020, 0,
            "<RESPONSE_PARAM SystemConfigString=\"GB28181_NVR,GB28181_ALARM_INPUT,Multiple_IP,"
            "stream_on_vxp\"/>");
    QCOMPARE(int(f.nvr->nvrGb28181), 1);
    QCOMPARE(int(f.nvr->alarmInGb28181), 1);
    QCOMPARE(int(f.nvr->multipleIp), 1);
    QCOMPARE(int(f.nvr->useVxp), 1);
    QCOMPARE(int(f.nvr->dateFormatV2), 0);
    // The config window has to learn of the flags as well, or its pages would not match the
    // record.
    CNVRConfig* config = f.control->mainView()->videoWidget()->nvrConfig();
    QVERIFY(config->hasGb28181Page());
    QVERIFY(config->isMultipleIPSupported());
    // A later reply never clears a flag.
    f.reply(1020, 0, "<RESPONSE_PARAM SystemConfigString=\"\"/>");
    QCOMPARE(int(f.nvr->useVxp), 1);

    f.reply(2005, 0,
            "<LANConfig\r\nNetmask=\"255.255.255.0\"\r\nGateway=\"192.168.1.1\"\r\n"
            "MacAddress=\"00:11:22:33:44:55\"\r\nDNS1=\"8.8.8.8\"\r\n/>\r\n"
            "<NetworkLanMode\r\nMode=\"0\"\r\n/>");
    QCOMPARE(QByteArray(f.nvr->netmask), QByteArray("255.255.255.0"));
    QCOMPARE(QByteArray(f.nvr->gateway), QByteArray("192.168.1.1"));
    QCOMPARE(QByteArray(f.nvr->mac), QByteArray("00:11:22:33:44:55"));
    QCOMPARE(QByteArray(f.nvr->dns1), QByteArray("8.8.8.8"));
    // DNS2 is missing from the reply and must come out empty, not as a copy of DNS1.
    QCOMPARE(QByteArray(f.nvr->dns2), QByteArray());
}

void TestControlHub::unknownLoginHandleIsDropped()
{
    ControlFixture f;
    f.loginSucceeds();
    // Handed over by a direct call, as a posted event would hide the return value: -2 for a handle
    // that is not known, -1 for a null pointer.
    auto* info = new STATUS_EVENT_INFO{ControlFixture::kHandle + 1, 50, heapText("16"), f.control};
    QCOMPARE(f.control->onDeviceStatus(info), -2);
    QCOMPARE(int(f.nvr->channelCount), 0);
    // Both replies were chosen because they would show: with the right handle 1002 returns to the
    // login and 3804 asks for the list again. Still being logged in with no request sent therefore
    // proves that they were dropped.
    postReply(f.control, ControlFixture::kHandle + 1, replyType(1002, 0));
    postReply(f.control, ControlFixture::kHandle + 1, replyType(3804, 0));
    deliver(f.control);
    QVERIFY(f.control->isLoggedIn());
    QVERIFY(f.recorder.requests.isEmpty());
    QCOMPARE(f.control->onDeviceStatus(nullptr), -1);
}

void TestControlHub::eventsDuringTeardownAreDropped()
{
    ControlFixture f;
    f.loginSucceeds();
    // Posted but not delivered: the events have to be waiting in the queue when the control is
    // torn down, and reach it only by deliver() afterwards.
    postStatus(f.control, ControlFixture::kHandle, 50, "16");
    postReply(f.control, ControlFixture::kHandle, replyType(1002, 0), "<x/>");
    QCoreApplication::postEvent(f.control, new KorvanaEvent(KorvanaEvent::TabClicked, 7, 0));
    QCoreApplication::postEvent(f.control, new KorvanaEvent(KorvanaEvent::PatrolTick, 0, 0));
    f.control->DestroyCoravel();
    deliver(f.control);
    QVERIFY(!f.control->loginScreen()); // the 1002 did not bring the login screen back
    QVERIFY(!f.control->mainView());
    f.control->DestroyCoravel(); // twice is harmless
    QVERIFY(!DeviceManager::instance());
}

void TestControlHub::eventsAfterReturnToLoginAreDropped()
{
    ControlFixture f;
    f.loginSucceeds();
    f.control->returnToLogin();
    // For a running login this status would show the pages and send requests. After the return it
    // belongs to a login that is over, so the login screen must stay and nothing may be sent, not
    // even in answer to the two replies behind it.
    postStatus(f.control, ControlFixture::kHandle, 4);
    postReply(f.control, ControlFixture::kHandle, replyType(3803, 0), "<ChannelList/>");
    postReply(f.control, ControlFixture::kHandle, replyType(2510, 0), "<UserConfig/>");
    deliver(f.control);
    QVERIFY(f.control->loginScreen());
    QVERIFY(!f.control->isLoggedIn());
    QVERIFY(f.recorder.requests.isEmpty());
}

QTEST_MAIN(TestControlHub)
#include "tst_controlhub.moc"
