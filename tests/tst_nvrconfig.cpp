// The recorder's configuration window inside a control whose recorder the
// test plays: its navigation labels, the requests each page sends when it
// is shown, the reply dispatch, and how it opens and closes.
#include "tests/support/ControlFixture.h"

#include "app/ToolPage.h"
#include "common/KorvanaEvent.h"
#include "config/CNVRConfig.h"
#include "config/PasswordWarningDlg.h"
#include "config/QSysCnfGB28181Setting.h"
#include "config/QSysCnfPeripheralSetting.h"
#include "config/QSysCnfPreviewSetting.h"
#include "config/QSysCnfStreamSetting.h"
#include "config/QSysCnfUserSetting.h"
#include "config/QSysConfigLabel.h"
#include "liveview/MainView.h"
#include "liveview/MainviewVideoWidget.h"
#include "liveview/VideoForm.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

// The events a label posts to its owner.
class Owner : public QWidget {
public:
    // Type and id in order of arrival; repeated events are kept, so a test can count them.
    QList<QPair<int, int>> events;

protected:
    // Qt brings events of the user range here. Others of that range which aren't a KorvanaEvent
    // fail the cast and are left out.
    void customEvent(QEvent* e) override
    {
        if (auto* k = dynamic_cast<KorvanaEvent*>(e))
            events.append(qMakePair(k->eventType(), int(k->param1())));
    }
};

QLabel* part(QSysConfigLabel* label, const char* name)
{
    return label->findChild<QLabel*>(QLatin1String(name));
}

// Reads the palette, so it sees a colour only if the label sets it there.
QColor textColour(QSysConfigLabel* label)
{
    return part(label, "m_LabelText")->palette().color(QPalette::WindowText);
}

int textPoints(QSysConfigLabel* label)
{
    return part(label, "m_LabelText")->font().pointSize();
}

// The four lines left, top, right, bottom: "1" black, "0" white.
QString lines(QSysConfigLabel* label)
{
    // For example "1101" means black lines at the left, top and bottom and a white one at the
    // right.
    QString out;
    for (const char* name : {"m_LabelTextLeft", "m_LabelTextTop", "m_LabelTextRight", "m_LabelTextDown"})
        out += part(label, name)->palette().color(QPalette::Window) == Qt::black ? '1' : '0';
    return out;
}

// Sends the event directly, without moving a pointer: the widget's handler has run on return, but
// whatever it posts is still waiting in the queue.
void enter(QWidget* widget)
{
    QEvent e(QEvent::Enter);
    QCoreApplication::sendEvent(widget, &e);
}

// Orange marks the current tab or page and also a label just entered; green marks the rest. The
// point size tells the two orange cases apart: 12 after entering, 10 once the window has coloured
// the label.
const QColor kOrange(236, 108, 0);
const QColor kGreen(28, 169, 54);

} // namespace

// Each test, and each data row, runs on a control of its own that is already logged in. The tests
// drive the window through open() and hover() and judge it by its widgets, by the requests in
// m_f->recorder or by the log.
class TestNvrConfig : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void labelPostsItsIdWhenEntered_data();
    void labelPostsItsIdWhenEntered();
    void labelLinesFollowItsIdAtLayout_data();
    void labelLinesFollowItsIdAtLayout();

    void opensFromTheTabAndTheTileMenu();
    void showingAPageSendsItsRequests_data();
    void showingAPageSendsItsRequests();
    void pointingSwitchesWithoutAClick();
    void pointingAtTheShownPageAsksAgain();
    void gb28181IsListedOnceItIsReported();
    void repliesReachTheirPageOnly_data();
    void repliesReachTheirPageOnly();
    void passwordWarningReadsOnlyItsRecorder();
    void closingResetsTheToolBar_data();
    void closingResetsTheToolBar();
    void diskRefreshStopsOnOtherTabs();
    void multiIpReachesTheGb28181Page();

private:
    // Looked up through the control at each call, so it needs the fixture that init() makes.
    CNVRConfig* window() const { return m_f->control->mainView()->videoWidget()->nvrConfig(); }
    // The window opened from the tool bar, its requests forgotten.
    void open();
    // A label hover as the label posts it, handled.
    void hover(int type, int id);
    QStringList pageTexts() const;

    // Owned by this class: made in init(), deleted in cleanup(), null in between.
    ControlFixture* m_f = nullptr;
};

// The login comes first because the window's requests need a recorder with a login handle.
void TestNvrConfig::init()
{
    m_f = new ControlFixture;
    m_f->loginSucceeds();
}

// Qt Test calls this after every row, even a failed one. A failing QCOMPARE returns from the test
// at once, so a delete at the end of the test would be skipped.
void TestNvrConfig::cleanup()
{
    delete m_f;
    m_f = nullptr;
}

// Opening shows page 1, which sends 2500 at once. Clearing the recorder leaves a test with only
// the requests it causes itself.
void TestNvrConfig::open()
{
    m_f->control->onTabClicked(Coravel::kTabSysSetting);
    m_f->recorder.clear();
}

// Goes past the label, so its hover look isn't applied, and ids that no label carries can be tried
// as well.
void TestNvrConfig::hover(int type, int id)
{
    QCoreApplication::postEvent(window(), new KorvanaEvent(type, quintptr(id), 0));
    QCoreApplication::sendPostedEvents(window(), 0);
}

// The texts come in label order. Visibility is taken relative to the window, so the list is right
// for a hidden window too.
QStringList TestNvrConfig::pageTexts() const
{
    QStringList out;
    for (int i = 0; i < 6; ++i)
        if (window()->pageLabel(i)->isVisibleTo(window()))
            out << window()->pageLabel(i)->text();
    return out;
}

void TestNvrConfig::labelPostsItsIdWhenEntered_data()
{
    QTest::addColumn<int>("id");
    // The event type expected, with 0 for no event. Ids 18 and -1 lie just outside the range 0 to
    // 17 whose ends are tested with 0 and 17.
    QTest::addColumn<int>("posted");
    QTest::newRow("tab 0") << 0 << 1012;
    QTest::newRow("tab 10") << 10 << 1012;
    QTest::newRow("page 9") << 9 << 1013;
    QTest::newRow("local settings 17") << 17 << 1013;
    QTest::newRow("no id 18") << 18 << 0;
    QTest::newRow("no id -1") << -1 << 0;
}

void TestNvrConfig::labelPostsItsIdWhenEntered()
{
    QFETCH(int, id);
    QFETCH(int, posted);
    Owner owner;
    // The label is a child of the owner on the stack and is deleted with it.
    auto* label = new QSysConfigLabel(id, QStringLiteral("Time"), QString(), QString(), &owner);
    QCOMPARE(textColour(label), kGreen);
    QCOMPARE(textPoints(label), 10);
    enter(label);
    QVERIFY(owner.events.isEmpty()); // posted, not sent
    // A second entering before delivery: both events must arrive, neither merged nor dropped.
    enter(label);
    QCoreApplication::sendPostedEvents(&owner, 0);
    // For id 9 this is (1013, 9) twice; for id 18 the list is empty.
    const QList<QPair<int, int>> expected =
        posted ? QList<QPair<int, int>>{{posted, id}, {posted, id}} : QList<QPair<int, int>>{};
    QCOMPARE(owner.events, expected);
    // Orange at 12 pt in every case, until the owner colours it again.
    QCOMPARE(textColour(label), kOrange);
    QCOMPARE(textPoints(label), 12);
    // Setting the colour also takes the size back from 12 to 10 points, which is how the owner
    // ends the hover look.
    label->setTextColor(kGreen);
    QCOMPARE(textPoints(label), 10);
    // Only the entering of the pointer counts.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(label, &leave);
    QCoreApplication::sendPostedEvents(&owner, 0);
    QCOMPARE(owner.events.size(), expected.size());
}

void TestNvrConfig::labelLinesFollowItsIdAtLayout_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QRect>("left");
    QTest::addColumn<QRect>("top");
    QTest::addColumn<QString>("defaultLines");
    // The places the lines have before any layout. Id 9 must keep them, as it has no layout of its
    // own.
    const QRect formLeft(0, 10, 16, 81), formTop(20, 0, 211, 16);
    // In a label of 120 by 50 the top line of a tab takes the full width, and the left line runs
    // from y 1 to 48, between the top and the bottom line.
    QTest::newRow("tab 0") << 0 << QRect(0, 1, 1, 48) << QRect(0, 0, 120, 1) << "0001";
    QTest::newRow("tab 4 has no default") << 4 << QRect(0, 1, 1, 48) << QRect(0, 0, 120, 1) << "0000";
    // For a page it is the other way round: the left line takes all 50 pixels of height, and the
    // top line runs from x 1 to 118, between the two side lines.
    QTest::newRow("page 1") << 1 << QRect(0, 0, 1, 50) << QRect(1, 0, 118, 1) << "0010";
    QTest::newRow("page 5 has no default") << 5 << QRect(0, 0, 1, 50) << QRect(1, 0, 118, 1) << "0000";
    QTest::newRow("page 9 keeps the form") << 9 << formLeft << formTop << "0000";
}

void TestNvrConfig::labelLinesFollowItsIdAtLayout()
{
    QFETCH(int, id);
    QFETCH(QRect, left);
    QFETCH(QRect, top);
    QFETCH(QString, defaultLines);
    Owner owner;
    auto* label = new QSysConfigLabel(id, QString(), QString(), QString(), &owner);
    // All four lines start white, so a black one after the next call can only come from the
    // layout's default for this id.
    label->setBorderColor(false, false, false, false);
    label->setLabelGeometry(40, 150, 120, 50);
    QCOMPARE(label->geometry(), QRect(40, 150, 120, 50));
    QCOMPARE(part(label, "m_LabelTextLeft")->geometry(), left);
    QCOMPARE(part(label, "m_LabelTextTop")->geometry(), top);
    QCOMPARE(lines(label), defaultLines);
    // Two of the lines are labels as well and must not show a placeholder text.
    for (const char* name : {"m_LabelText", "m_LabelTextLeft", "m_LabelTextDown"})
        QCOMPARE(part(label, name)->text(), QString());
    // A new id lays nothing out again.
    label->setId(id == 0 ? 1 : 0);
    // The arguments are left, top, right and bottom, the same order as in lines(), so true, false,
    // true, false reads "1010".
    label->setBorderColor(true, false, true, false);
    QCOMPARE(part(label, "m_LabelTextLeft")->geometry(), left);
    QCOMPARE(lines(label), QString("1010"));
}

void TestNvrConfig::opensFromTheTabAndTheTileMenu()
{
    MainviewVideoWidget* grid = m_f->control->mainView()->videoWidget();
    // Built hidden, laid out on tab 0 with page 1, nothing asked yet.
    QVERIFY(!window()->isVisible());
    // A tab is known by its id, not by its place in the row: 0, 4, 7, 12 and 15 for the five
    // labels. The first page of a tab has the tab's id plus 1.
    QCOMPARE(window()->currentId(), 0);
    QVERIFY(window()->page(1)->isVisibleTo(window()));
    QVERIFY(m_f->recorder.requests.isEmpty());

    m_f->control->onTabClicked(Coravel::kTabSysSetting);
    QVERIFY(window()->isVisible());
    QCOMPARE(window()->size(), QSize(950, 600));
    QCOMPARE(window()->device(), m_f->nvr);
    QVERIFY(grid->isDialogShown());
    // Compares handle and code together: exactly one request, sent to the login of this recorder.
    QCOMPARE(m_f->recorder.requests, (QList<QPair<int, int>>{{ControlFixture::kHandle, 2500}}));
    QCOMPARE(pageTexts(), (QStringList{"General", "User", "Time"}));
    const QStringList tabs{"General", "Channel", "Network", "System", "Peripherals"};
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(window()->tabLabel(i)->text(), tabs[i]);
        // Tabs stand side by side from x 200, each 120 wide; tab 2 starts at 200 + 240 = 440.
        QCOMPARE(window()->tabLabel(i)->geometry(), QRect(200 + 120 * i, 50, 120, 50));
        QCOMPARE(textColour(window()->tabLabel(i)), i == 0 ? kOrange : kGreen);
        // The current tab has no line at the bottom, where it meets the page; the others have only
        // that line.
        QCOMPARE(lines(window()->tabLabel(i)), QString(i == 0 ? "1110" : "0001"));
    }
    // Page labels stand at the left of the page, so the current one is open at the right instead,
    // and the others have only their right line.
    QCOMPARE(lines(window()->pageLabel(0)), QString("1101"));
    QCOMPARE(lines(window()->pageLabel(1)), QString("0010"));
    QCOMPARE(window()->page(1)->geometry(), QRect(160, 100, 938, 588));

    // The tool bar's tab is ignored while the window is open; the tile menu
    // too; once closed, the menu opens it again on tab 0, asking again.
    window()->selectTab(12);
    // Selecting tab 12 has sent its own requests; they are dropped so that the next check sees
    // only what the two ignored calls might send.
    m_f->recorder.clear();
    m_f->control->onTabClicked(Coravel::kTabSysSetting);
    VideoForm* tile = grid->getTile(0);
    tile->onNVRConfig();
    QCOMPARE(window()->currentId(), 12);
    QVERIFY(m_f->recorder.requests.isEmpty());
    window()->onCloseBtnClicked();
    tile->onNVRConfig();
    QVERIFY(window()->isVisible());
    // The window was closed on tab 12, so opening it again doesn't resume there.
    QCOMPARE(window()->currentId(), 0);
    QCOMPARE(m_f->recorder.commands(), (QList<int>{2500}));
    QVERIFY(grid->isDialogShown());
}

void TestNvrConfig::showingAPageSendsItsRequests_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("page");
    // Codes in order, pauses as negative milliseconds.
    QTest::addColumn<QList<int>>("steps");
    // One entry for each request, without the pauses, so this list and the bodies can be shorter
    // than the steps: three steps but two calls for "Information".
    QTest::addColumn<QList<int>>("calls");
    QTest::addColumn<QList<QByteArray>>("bodies");
    using R = RequestRecorder;
    QTest::newRow("General") << 0 << 1 << QList<int>{2500} << QList<int>{R::Get} << QList<QByteArray>{""};
    QTest::newRow("User") << 0 << 2 << QList<int>{2510} << QList<int>{R::Get} << QList<QByteArray>{""};
    QTest::newRow("Time") << 0 << 3 << QList<int>{2505} << QList<int>{R::Get} << QList<QByteArray>{""};
    // These two pages send nothing when shown; the test checks instead that they have been given
    // the recorder.
    QTest::newRow("Stream") << 4 << 5 << QList<int>{} << QList<int>{} << QList<QByteArray>{};
    QTest::newRow("Preview") << 4 << 6 << QList<int>{} << QList<int>{} << QList<QByteArray>{};
    QTest::newRow("Network") << 7 << 8 << QList<int>{2005} << QList<int>{R::Get} << QList<QByteArray>{""};
    QTest::newRow("GB28181") << 7 << 9 << QList<int>{2015} << QList<int>{R::Get} << QList<QByteArray>{""};
    QTest::newRow("Record plan") << 10 << 11 << QList<int>{3600} << QList<int>{R::Get} << QList<QByteArray>{""};
    QTest::newRow("Information") << 12 << 13 << QList<int>{2515, -50, 3000}
                                 << QList<int>{R::Get, R::Request} << QList<QByteArray>{"", ""};
    QTest::newRow("Maintain") << 12 << 14 << QList<int>{3020} << QList<int>{R::Request}
                              << QList<QByteArray>{""};
    // The first body is a single space, not an empty string, and is compared exactly.
    QTest::newRow("Disk") << 15 << 16 << QList<int>{3500, -50, 3502} << QList<int>{R::Request, R::Get}
                          << QList<QByteArray>{" ", ""};
}

void TestNvrConfig::showingAPageSendsItsRequests()
{
    QFETCH(int, tab);
    QFETCH(int, page);
    QFETCH(QList<int>, steps);
    QFETCH(QList<int>, calls);
    QFETCH(QList<QByteArray>, bodies);
    // No capability reply arrives in this test, so page 9 is added by hand, before the window
    // opens.
    m_f->control->mainView()->videoWidget()->nvrConfig()->addPage(9);
    open();
    // The window opens on tab 0; no label carries tab 10.
    if (tab == 10)
        window()->selectTab(10);
    else if (tab != 0)
        hover(KorvanaEvent::ConfigTabHover, tab);
    // A tab change already shows the page with id tab + 1, so for 7 and 8 the requests are there.
    // For 7 and 9 those of page 8 are dropped and page 9 is pointed at. Tab 0 needs the pointing
    // even for page 1, since open() has forgotten its request.
    if (page != tab + 1 || tab == 0) {
        m_f->recorder.clear();
        hover(KorvanaEvent::ConfigPageHover, page);
    }
    QCOMPARE(m_f->recorder.commandsAndPauses(), steps);
    QCOMPARE(m_f->recorder.sent.size(), calls.size());
    for (int i = 0; i < calls.size(); ++i) {
        QCOMPARE(int(m_f->recorder.sent[i].call), calls[i]);
        QCOMPARE(m_f->recorder.sent[i].handle, ControlFixture::kHandle);
        QCOMPARE(m_f->recorder.sent[i].body, bodies[i]);
    }
    // Exactly one page may be visible; the list holds the page ids the rows above use.
    for (int id : {1, 2, 3, 5, 6, 8, 9, 11, 13, 14, 16})
        QCOMPARE(window()->page(id)->isVisible(), id == page);
    // The pages that ask for themselves get the recorder after being shown.
    if (page == 5)
        QCOMPARE(window()->streamPage()->device(), m_f->nvr);
    if (page == 6)
        QCOMPARE(window()->previewPage()->device(), m_f->nvr);
    if (page == 9)
        QCOMPARE(window()->gb28181Page()->device(), m_f->nvr);
    if (page == 2)
        QVERIFY(window()->userPage()->buttonsEnabled());
}

void TestNvrConfig::pointingSwitchesWithoutAClick()
{
    open();
    // Entering the label posts; the switch follows as the event arrives.
    enter(window()->tabLabel(3));
    // The label has posted its event, but the window hasn't received it yet.
    QCOMPARE(window()->currentId(), 0);
    QCoreApplication::sendPostedEvents(window(), 0);
    QCOMPARE(window()->currentId(), 12);
    QCOMPARE(pageTexts(), (QStringList{"Information", "Maintain"}));
    QVERIFY(window()->page(13)->isVisible());
    // commands() lists only the codes; the pause between the two is checked in
    // showingAPageSendsItsRequests().
    QCOMPARE(m_f->recorder.commands(), (QList<int>{2515, 3000}));
    QCOMPARE(textColour(window()->tabLabel(3)), kOrange);
    // The switch colours all tabs again and so brings the entered label back from 12 to 10 points.
    QCOMPARE(textPoints(window()->tabLabel(3)), 10);

    // The current tab again: nothing, and its label keeps the hover look.
    m_f->recorder.clear();
    enter(window()->tabLabel(3));
    QCoreApplication::sendPostedEvents(window(), 0);
    QVERIFY(m_f->recorder.requests.isEmpty());
    // No switch takes place, so nothing colours the label again and it stays at the size that
    // entering gave it.
    QCOMPARE(textPoints(window()->tabLabel(3)), 12);

    // Labels are counted by place: on tab 12 the second one stands for page 14.
    enter(window()->pageLabel(1));
    QCoreApplication::sendPostedEvents(window(), 0);
    QVERIFY(window()->page(14)->isVisible());
    QVERIFY(!window()->page(13)->isVisible());
    QCOMPARE(m_f->recorder.commands(), (QList<int>{3020}));
    QCOMPARE(lines(window()->pageLabel(1)), QString("1101"));
    QCOMPARE(lines(window()->pageLabel(0)), QString("0010"));
    QCOMPARE(textColour(window()->pageLabel(0)), kGreen);
}

void TestNvrConfig::pointingAtTheShownPageAsksAgain()
{
    open();
    // Page 1 is already shown. Unlike the current tab, a shown page answers the pointer by sending
    // its request again, so two hovers give two requests.
    hover(KorvanaEvent::ConfigPageHover, 1);
    hover(KorvanaEvent::ConfigPageHover, 1);
    QCOMPARE(m_f->recorder.commands(), (QList<int>{2500, 2500}));
    // An id that is no page shows nothing.
    hover(KorvanaEvent::ConfigPageHover, 30);
    // The pages are hidden before the unknown id is found to have none, so the window is left
    // without a page.
    for (int id : {1, 2, 3})
        QVERIFY(!window()->page(id)->isVisible());
    QCOMPARE(m_f->recorder.commands().size(), 2);
}

void TestNvrConfig::gb28181IsListedOnceItIsReported()
{
    open();
    hover(KorvanaEvent::ConfigTabHover, 7);
    QCOMPARE(pageTexts(), QStringList{"Network Config"});
    const char* caps = "<RESPONSE_PARAM SystemConfigString=\"GB28181_NVR,Multiple_IP\"/>";
    // The reply is given twice because a recorder may be asked more than once; the page must still
    // be listed a single time.
    m_f->reply(1020, 0, caps);
    m_f->reply(1020, 0, caps);
    // Shown when the tab is built next.
    QCOMPARE(pageTexts(), QStringList{"Network Config"});
    // The detour over tab 0 is needed, as pointing at the current tab doesn't build its labels
    // again.
    hover(KorvanaEvent::ConfigTabHover, 0);
    hover(KorvanaEvent::ConfigTabHover, 7);
    QCOMPARE(pageTexts(), (QStringList{"Network Config", "GB28181"}));
    QCOMPARE(window()->pageLabel(1)->getId(), 9);
}

void TestNvrConfig::repliesReachTheirPageOnly_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("handle");
    QTest::addColumn<QString>("receiver"); // empty: none
    const int h = ControlFixture::kHandle;
    // Each code with the class name the window logs as its receiver. A page that takes several
    // codes appears once for each.
    const QList<QPair<int, QString>> routes = {
        {2005, "QSysCnfEthernetSetting"}, {2015, "QSysCnfGB28181Setting"},
        {2500, "QSysCnfGeneralSetting"},  {2505, "QSysCnfTimeSetting"},
        {2510, "QSysCnfUserSetting"},     {2515, "QEthernetCloudPwSet"},
        {2550, "QSysCnfPreviewSetting"},  {2560, "QSysCnfStreamSetting"},
        {2561, "QSysCnfStreamSetting"},   {3000, "QSysCnfSystemInfo"},
        {3020, "QSynCnfMaintainSetting"}, {3500, "QSysCnfPeripheralSetting"},
        {3502, "QSysCnfPeripheralSetting"}};
    // The row is named after its code, such as "2005", so a failure names the route.
    for (const auto& r : routes)
        QTest::addRow("%d", r.first) << r.first << 0 << h << r.second;
    // From here on nobody may receive the reply: neither a negative nor a positive result counts
    // as success, the handle has to be the window's own, and the last two codes have no reader.
    QTest::newRow("no right") << 2005 << -12 << h << QString();
    QTest::newRow("result 1") << 3000 << 1 << h << QString();
    QTest::newRow("another login") << 2005 << 0 << h + 1 << QString();
    QTest::newRow("record plan") << 3600 << 0 << h << QString();
    QTest::newRow("a write") << 2520 << 0 << h << QString();
}

void TestNvrConfig::repliesReachTheirPageOnly()
{
    QFETCH(int, code);
    QFETCH(int, result);
    QFETCH(int, handle);
    QFETCH(QString, receiver);
    // The login the reply comes from is a recorder's too.
    DeviceRecord other;
    other.kind = 1;
    copyField(other.address, "192.168.1.99");
    DeviceRecord* second = nullptr;
    ControlFixture::registry()->addDevice(&other, &second);
    // The handle of the second recorder is the one the "another login" row uses, so the reply is
    // turned away although its login is known.
    second->loginHandle = ControlFixture::kHandle + 1;

    const QString line = QStringLiteral("CNVRConfig reply %1 to ").arg(code);
    // Returns what follows "CNVRConfig reply 2005 to " in the first matching log line, which is
    // the receiver's class name, or an empty string if no line matches.
    auto reached = [&] {
        for (const QString& l : LogCapture::lines())
            if (l.contains(line))
                return l.mid(l.indexOf(line) + line.size());
        return QString();
    };
    // Has to exist before the first reply is delivered, because reached() reads the captured
    // lines.
    LogCapture log("korvana.config");
    // Hidden, the window reads nothing.
    postReply(m_f->control, handle, replyType(code, result), "<R/>");
    deliver(m_f->control);
    QCOMPARE(reached(), QString());
    open();
    postReply(m_f->control, handle, replyType(code, result), "<R/>");
    deliver(m_f->control);
    // Nothing was logged while the window was hidden, so a receiver found now comes from the
    // second reply.
    QCOMPARE(reached(), receiver);
}

void TestNvrConfig::passwordWarningReadsOnlyItsRecorder()
{
    PasswordWarningDlg* warning = m_f->control->passwordWarning();
    QCOMPARE(warning->device(), m_f->nvr); // set at login, before the window has one
    // A reply from the neighbouring handle with a maximum of 4: the warning has to keep the 16 it
    // starts with.
    postReply(m_f->control, ControlFixture::kHandle + 1, 2510,
              "<UserConfig MaxUserNum=\"4\"><Account Username=\"admin\" Password=\"x\"/></UserConfig>");
    deliver(m_f->control);
    QCOMPARE(warning->maxUserNum(), 16);
    // The same kind of reply from its own recorder is taken, so the maximum becomes 8 and the
    // administrator's record is filled.
    m_f->reply(2510, 0, "<UserConfig MaxUserNum=\"8\"><Account Username=\"admin\" Password=\"y\"/></UserConfig>");
    QCOMPARE(warning->maxUserNum(), 8);
    QCOMPARE(QByteArray(warning->adminRecord().password), QByteArray("y"));
}

void TestNvrConfig::closingResetsTheToolBar_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("close button") << false;
    QTest::newRow("Escape") << true;
}

void TestNvrConfig::closingResetsTheToolBar()
{
    QFETCH(bool, escape);
    MainviewVideoWidget* grid = m_f->control->mainView()->videoWidget();
    // A mouse click on the tool bar rather than a call of onTabClicked(), so the tab gets its
    // highlight the way a user causes it; deliver() then runs what the click has posted.
    QTest::mouseClick(m_f->control->toolPage(3), Qt::LeftButton, Qt::NoModifier, QPoint(20, 15));
    deliver(m_f->control);
    QVERIFY(window()->isVisible());
    ToolPage* tab = m_f->control->toolPage(Coravel::kTabSysSetting);
    QCOMPARE(tab->palette().brush(QPalette::Window).color(), QColor(30, 168, 57));
    hover(KorvanaEvent::ConfigTabHover, 12);
    // Both ways out have to end in the same state, so all checks below are shared.
    if (escape)
        QTest::keyClick(window(), Qt::Key_Escape);
    else
        window()->findChild<QPushButton*>("m_btnClose")->click();
    QVERIFY(!window()->isVisible());
    QVERIFY(!grid->isDialogShown());
    // An alpha of 0: the tab is transparent again, without its highlight.
    QCOMPARE(tab->palette().brush(QPalette::Window).color(), QColor(0, 255, 0, 0));
    // The pages and the current tab stay as they were.
    QCOMPARE(window()->currentId(), 12);
    QCOMPARE(window()->device(), m_f->nvr);
}

void TestNvrConfig::diskRefreshStopsOnOtherTabs()
{
    open();
    hover(KorvanaEvent::ConfigTabHover, 15);
    QSysCnfPeripheralSetting* disk = window()->diskPage();
    // Started by hand, since showing the page isn't what starts the timer in this test.
    disk->startRefreshTimer();
    // Pointing at the page already shown must leave the timer running; only leaving the tab or
    // closing the window stops it.
    hover(KorvanaEvent::ConfigPageHover, 16);
    QVERIFY(disk->isRefreshTimerRunning());
    hover(KorvanaEvent::ConfigTabHover, 4);
    QVERIFY(!disk->isRefreshTimerRunning());
    // Closing stops it too: no page reads its replies then.
    hover(KorvanaEvent::ConfigTabHover, 15);
    disk->startRefreshTimer();
    window()->onCloseBtnClicked();
    QVERIFY(!disk->isRefreshTimerRunning());
}

void TestNvrConfig::multiIpReachesTheGb28181Page()
{
    // The window has never been opened here. Unlike the replies meant for pages, the capabilities
    // are taken while it is hidden.
    m_f->reply(1020, 0, "<RESPONSE_PARAM SystemConfigString=\"Multiple_IP\"/>");
    QVERIFY(window()->gb28181Page()->isMultipleIPSupported());
    // Supported and enabled are separate states: the reply sets only the first, and the second
    // waits for setMultipleIPEnabled(), which passes it on to the page.
    QVERIFY(!window()->gb28181Page()->isMultipleIPEnabled());
    window()->setMultipleIPEnabled(true);
    QVERIFY(window()->isMultipleIPEnabled());
    QVERIFY(window()->gb28181Page()->isMultipleIPEnabled());
}

QTEST_MAIN(TestNvrConfig)
#include "tst_nvrconfig.moc"
