// The debug log on its port during a round of the configuration and
// playback windows against the simulated recorder: the windows' own traces
// (which page read a reply, a reply a page could not read, a render
// time-out, a download call) stay off it, the log's own lines come. So do
// the control's and the live streams' traces (why a login did not start, a
// recorder text it dropped, the login call, a refused stream header).
#include "tests/support/DebugLogPort.h"
#include "tests/support/LivePageFixture.h"
#include "tests/support/PlaybackTestSupport.h"
#include "tests/support/ProgramTestMain.h"

#include "common/DebugLog.h"
#include "common/KorvanaEvent.h"
#include "config/CNVRConfig.h"
#include "config/PasswordWarningDlg.h"
#include "device/DeviceRequests.h"
#include "playback/CRecordPlayBack.h"
#include "playback/DeviceTree.h"
#include "playback/MyCalendar.h"
#include "playback/MySortFilterProxyModel.h"
#include "playback/RecordWnd.h"
#include "playback/device/Global.h"
#include "playback/device/VexanetTask.h"

#include <QDateTimeEdit>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>

namespace {

constexpr int kWait = 15000;

// The lines of this process that reach the debug log's port while it lives.
class PortListener {
public:
    bool listen(QByteArray* error)
    {
        // The raw descriptor belongs to this function until setSocketDescriptor succeeds; from
        // then on m_socket closes it. On failure it is closed by hand, or it would leak and keep
        // the port.
        const int fd = DebugLogPort::bind(error);
        if (fd < 0)
            return false;
        if (!m_socket.setSocketDescriptor(fd, QAbstractSocket::BoundState)) {
            ::close(fd);
            *error = m_socket.errorString().toUtf8();
            return false;
        }
        // Emptying the socket whenever the event loop turns keeps a long round of window work from
        // filling its receive buffer.
        QObject::connect(&m_socket, &QUdpSocket::readyRead, [this] { drain(); });
        return true;
    }
    // What came before goes.
    void clear()
    {
        // Reads first and empties the list second. In the other order, datagrams still waiting in
        // the socket would later pass for lines of the new test.
        drain();
        m_lines.clear();
    }
    QStringList lines()
    {
        // Datagrams may have come in since the event loop last turned, so the socket is read once
        // more before the answer.
        drain();
        return m_lines;
    }
    bool heard(const QString& text)
    {
        for (const QString& line : lines())
            if (line.contains(text))
                return true;
        return false;
    }

private:
    void drain()
    {
        while (m_socket.hasPendingDatagrams()) {
            QByteArray datagram(int(m_socket.pendingDatagramSize()), Qt::Uninitialized);
            quint16 from = 0;
            m_socket.readDatagram(datagram.data(), datagram.size(), nullptr, &from);
            // Other programs log to the same port. The sender's port picks out the lines of this
            // process, so no marker in the text is needed.
            if (from == DebugLogPort::ownSenderPort())
                m_lines.append(QString::fromUtf8(datagram));
        }
    }

    QUdpSocket m_socket;
    QStringList m_lines;
};

// The reply codes that have reached the control (and so its windows).
class ReplyCodes : public QObject {
public:
    QSet<int> codes;

protected:
    // Only looks on: returning false lets the event go on to the control as if no filter were
    // there.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Type(KorvanaEvent::DeviceReply)) {
            auto* info = reinterpret_cast<const AUX_RESPONSE_INFO*>(static_cast<KorvanaEvent*>(event)->param1());
            // Keeps the low 24 bits and ignores what the top byte carries: 0x010007D5 counts as
            // 2005.
            if (info)
                codes.insert(info->type & 0xFFFFFF);
        }
        return false;
    }
};

void hover(CNVRConfig* window, int type, int id)
{
    // The event queue owns the event and deletes it. Sending this window's posted events at once,
    // of every type, means the hover has been handled when the function returns.
    QCoreApplication::postEvent(window, new KorvanaEvent(type, quintptr(id), 0));
    QCoreApplication::sendPostedEvents(window, 0);
}

// Lines of messages that begin with text (after the line's time stamp).
QStringList linesOf(const QStringList& lines, const QString& text)
{
    QStringList out;
    // The comma in front of the text is the one that closes the stamp, so a text in the middle of
    // a message does not normally count.
    for (const QString& line : lines)
        if (line.contains(QLatin1Char(',') + text))
            out << line;
    return out;
}

} // namespace

// The tests first show that the log's own lines arrived and then that the traces did not. Without
// the first half, a port that hears nothing would pass as well.
class TestDebugLogWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void configPagesKeepTheirTracesOffThePort();
    void playbackWindowKeepsItsTracesOffThePort();
    void controlAndLiveStreamsKeepTheirTracesOffThePort();

private:
    QTemporaryDir m_dir;
    PortListener m_port;
};

void TestDebugLogWindows::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(useLocalFoldersIn(m_dir));
    QByteArray error;
    QVERIFY2(m_port.listen(&error), error.constData());
}

void TestDebugLogWindows::init()
{
    // Drops what the previous test left behind, including lines sent while its fixture was torn
    // down.
    m_port.clear();
    // The windows' pauses would only hold the test up.
    DeviceRequests::setPauseHook([](int) {});
}

void TestDebugLogWindows::cleanup()
{
    // The hooks are static and outlast the test that set them. cleanup also runs after a failed
    // check, so they are taken out in that case too.
    DeviceRequests::setPauseHook({});
    RecordWnd::setQuestionHook({});
}

void TestDebugLogWindows::configPagesKeepTheirTracesOffThePort()
{
    // Replies 2005, 2015 and 3000 come malformed so that their pages meet something they cannot
    // read. Reply 2500 stays intact and takes the ordinary path.
    LivePageFixture f(R"({"faults": {"malformedReplies": [2005, 2015, 3000]}})");
    QVERIFY(f.ready);
    f.control->passwordWarning()->hide();
    ReplyCodes replies;
    f.control->installEventFilter(&replies);
    CNVRConfig* window = f.grid()->nvrConfig();
    window->openAt(f.nvr, 0);
    QTRY_VERIFY_WITH_TIMEOUT(replies.codes.contains(2500), kWait);
    // Each hover is followed by a wait for its reply code, so one page's reply is in before the
    // window is sent to the next.
    hover(window, KorvanaEvent::ConfigTabHover, 7);
    QTRY_VERIFY_WITH_TIMEOUT(replies.codes.contains(2005), kWait);
    hover(window, KorvanaEvent::ConfigPageHover, 9);
    QTRY_VERIFY_WITH_TIMEOUT(replies.codes.contains(2015), kWait);
    hover(window, KorvanaEvent::ConfigTabHover, 12);
    QTRY_VERIFY_WITH_TIMEOUT(replies.codes.contains(3000), kWait);
    f.control->removeEventFilter(&replies);

    const QStringList lines = m_port.lines();
    // The log writes a line of its own for each of the four replies. It proves that the reply was
    // seen and the port was heard before silence about the page traces is taken as a pass.
    for (int code : {2500, 2005, 2015, 3000})
        QVERIFY2(!linesOf(lines, QStringLiteral("nType = %1").arg(code)).isEmpty(), qPrintable(lines.join('|')));
    QCOMPARE(linesOf(lines, QStringLiteral("CNVRConfig reply ")), QStringList());
    for (const char* page : {"reply 2005: the network page", "reply 2015: the GB28181 page",
                             "reply 3000: the information page"})
        QCOMPARE(linesOf(lines, QString::fromLatin1(page)), QStringList());
}

void TestDebugLogWindows::playbackWindowKeepsItsTracesOffThePort()
{
    // One recording covers the whole of yesterday on channel 1, so both the replay and the ten
    // seconds to download from 08:00:00 have material.
    LivePageFixture f(R"({"channels": 4, "recordings": {"days": 2, "downloadSpeed": 150, "segments": [
        {"channel": 1, "daysBack": 1, "start": "00:00:00", "end": "24:00:00", "type": "A"}]}})");
    QVERIFY(f.ready);
    f.control->passwordWarning()->hide();
    f.control->onTabClicked(Coravel::kTabPlayback);
    RecordWnd* w = f.control->playbackTab()->window();
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const std::string id = VexanetTask::makeChannelId(AppSettings::deviceId().toStdString(), 0);
    PlayerDevicePtr ch = Global::instance()->findDevice(id.c_str());
    QVERIFY(ch);
    DeviceTree* tree = w->deviceTree();
    // Looked up afresh on each use, because a model index holds only until the model changes. The
    // tree shows the proxy, so the source index has to be mapped.
    auto node = [&] { return tree->proxy()->mapFromSource(tree->findItemById(ch->id.c_str())->index()); };
    // A row under a folded parent has an empty rectangle, and the click below would miss it.
    QTRY_VERIFY_WITH_TIMEOUT(tree->isExpanded(node().parent()), kWait);

    // A replay, a render time-out of its cell, then a download of the channel.
    const QDate yesterday = QDate::currentDate().addDays(-1);
    w->calendar()->setSelectedDate(yesterday);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualRect(node()).center());
    QTRY_VERIFY_WITH_TIMEOUT(ch->replayState == PlayerDevice::Playing && ch->replayOpen, kWait);
    w->onRenderTimeout(ch->renderIndex);
    QTRY_VERIFY_WITH_TIMEOUT(ch->replayState == PlayerDevice::Playing && ch->replayOpen, kWait);
    // Answers every question with yes. It must be in place before the download button is clicked,
    // so that no dialog waits for a user.
    RecordWnd::setQuestionHook([](const QString&, const QString&) { return true; });
    w->startTimeEdit()->setDateTime(QDateTime(yesterday, QTime(8, 0)));
    w->endTimeEdit()->setDateTime(QDateTime(yesterday, QTime(8, 0, 10)));
    w->findChild<QPushButton*>(QStringLiteral("btn_Start_Download"))->click();
    // Without this check a download that never started would pass the next line, which waits for
    // the device to be gone.
    QVERIFY(w->downloadDevice());
    QTRY_VERIFY_WITH_TIMEOUT(!w->downloadDevice(), kWait);

    const QStringList lines = m_port.lines();
    // Two at least: the click on the channel starts the first replay, and the render time-out
    // leads to another.
    QVERIFY2(linesOf(lines, QStringLiteral("startReplay:time=")).size() >= 2, qPrintable(lines.join('|')));
    QVERIFY2(!linesOf(lines, QStringLiteral("stopReplay:devId=")).isEmpty(), qPrintable(lines.join('|')));
    QCOMPARE(linesOf(lines, QStringLiteral("onRenderTimeout:")), QStringList());
    QCOMPARE(linesOf(lines, QStringLiteral("download ")), QStringList());
}

void TestDebugLogWindows::controlAndLiveStreamsKeepTheirTracesOffThePort()
{
    // Made before the fixture because the trace of the login call is written while the fixture
    // logs in.
    LogCapture traces(QList<QByteArray>{"korvana.control", "korvana.live"});
    LivePageFixture f(R"({"faults": {"malformedReplies": [1020, 2005], "badHeader": "lengths", "channels": [2]}})");
    QVERIFY(f.ready);
    f.control->passwordWarning()->hide();
    ReplyCodes replies;
    f.control->installEventFilter(&replies);
    // The two requests go straight to the recorder, with no configuration window open, so the
    // malformed replies meet the control's own readers.
    DeviceRequests::getConfig(f.nvr->loginHandle, 1020);
    DeviceRequests::getConfig(f.nvr->loginHandle, 2005);
    QTRY_VERIFY_WITH_TIMEOUT(replies.codes.contains(1020) && replies.codes.contains(2005), kWait);
    f.control->removeEventFilter(&replies);
    // Opening succeeds although the header is bad: the refusal comes later, when the stream
    // arrives, and is waited for separately.
    QCOMPARE(f.grid()->openChannel(f.channel(2)), 0);
    QTRY_VERIFY_WITH_TIMEOUT(traces.contains(QStringLiteral("stream header refused: ")), kWait);
    // A second login while the first holds, a control without a recorder
    // address, and one whose device layer is the first control's.
    QCOMPARE(f.control->LoginCoravel(QStringLiteral("admin"), AppSettings::defaultPassword()), 0);
    {
        Coravel noAddress;
        // An address without the http scheme leaves this control with no recorder address. The
        // second one gets its address and fails later, because the device layer is already taken.
        noAddress.InitCoravel(QStringLiteral("192.168.1.88"));
        QCOMPARE(noAddress.LoginCoravel(QStringLiteral("admin"), AppSettings::defaultPassword()), -1);
        Coravel second;
        second.InitCoravel(QStringLiteral("http://192.168.1.88/"));
        QCOMPARE(second.LoginCoravel(QStringLiteral("admin"), AppSettings::defaultPassword()), -1);
    }

    const QStringList lines = m_port.lines();
    QVERIFY2(!linesOf(lines, QStringLiteral("LoginCoravel user=admin")).isEmpty(), qPrintable(lines.join('|')));
    for (const char* trace :
         {"VX_Login ip=192.168.1.88 port=555 user=admin", "reply 1020: capability text not readable",
          "reply 2005: LAN settings not readable", "stream header refused: ",
          "LoginCoravel: a login of this recorder is under way", "LoginCoravel: no recorder address",
          "LoginCoravel: the device layer belongs to another control"}) {
        // A trace must have been written as well as be missing on the port. Otherwise a step that
        // never happened would count as a trace kept off.
        QVERIFY2(traces.contains(QLatin1String(trace)), trace);
        QCOMPARE(linesOf(lines, QLatin1String(trace)), QStringList());
    }
}

CORAVEL_PROGRAM_TEST_MAIN(TestDebugLogWindows)
#include "tst_debuglogwindows.moc"
