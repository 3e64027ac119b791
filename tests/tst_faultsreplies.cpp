// The control logged in to a simulated recorder whose replies are broken
// (cut off with stray markup), oversized (values of 4 KiB, a thousand extra
// elements) or also sent for a login handle nobody was given. Each is read
// with a clear error or passed over, no field takes more than it holds, and
// the live page goes on working.
#include "app/Coravel.h"
#include "common/QCoravelMessageBox.h"
#include "config/PasswordWarningDlg.h"
#include "device/DeviceRequests.h"
#include "tests/support/ProgramTestMain.h"
#include "tests/support/LivePageFixture.h"
#include "tests/support/TileDrawing.h"

#include <QApplication>
#include <QtTest>

#include <climits>
#include <cstring>

namespace {

constexpr int kWait = LivePageFixture::kWait;
// The simulated recorder's stray login handle (never given out).
constexpr int kStrayHandle = INT_MAX - 15;

// Counts the replies that reach the control, by login handle and code.
class ReplyCount : public QObject {
public:
    explicit ReplyCount(QObject* control) { control->installEventFilter(this); }
    int count(int handle, int code) const { return m_seen.count(qMakePair(handle, code)); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Type(KorvanaEvent::DeviceReply)) {
            auto* info = reinterpret_cast<const AUX_RESPONSE_INFO*>(
                static_cast<KorvanaEvent*>(event)->param1());
            if (info)
                m_seen.append(qMakePair(info->loginHandle, info->type & 0xFFFFFF));
        }
        return false;
    }

private:
    QList<QPair<int, int>> m_seen;
};

template <size_t N>
bool terminated(const char (&field)[N])
{
    return strnlen(field, N) < N;
}

// What the replies of a login write into the records and the tree.
QStringList readState(LivePageFixture& f)
{
    DeviceRecord* nvr = f.nvr;
    QStringList out;
    out << QStringLiteral("online %1 count %2 states %3")
               .arg(int(nvr->onlineState))
               .arg(int(nvr->channelCount))
               .arg(QLatin1String(nvr->channelStates));
    out << QStringLiteral("caps %1%2%3%4%5%6%7%8")
               .arg(nvr->nvrGb28181)
               .arg(nvr->alarmInGb28181)
               .arg(nvr->multipleIp)
               .arg(int(nvr->useVxp))
               .arg(nvr->agingDataReset)
               .arg(nvr->dateFormatV2)
               .arg(nvr->ptzOrbitLocusLocate)
               .arg(nvr->iotPtzControl);
    out << QStringLiteral("lan %1 %2 %3 %4 %5")
               .arg(QLatin1String(nvr->netmask), QLatin1String(nvr->gateway),
                    QLatin1String(nvr->mac), QLatin1String(nvr->dns1), QLatin1String(nvr->dns2));
    for (int n = 1; n <= 16; ++n) {
        DeviceRecord* ch = f.channel(n);
        out << QStringLiteral("%1: %2 %3 %4 %5")
                   .arg(n)
                   .arg(int(ch->onlineState))
                   .arg(ch->accessProtocol)
                   .arg(QString::fromLatin1(ch->displayName))
                   .arg(f.item(n) ? f.item(n)->text() : QStringLiteral("(no item)"));
    }
    return out;
}

// Every text field of the recorder and its channels within its bounds.
QString unboundedFields(LivePageFixture& f)
{
    QStringList out;
    DeviceRecord* nvr = f.nvr;
    if (!terminated(nvr->netmask) || !terminated(nvr->gateway) || !terminated(nvr->mac)
        || !terminated(nvr->dns1) || !terminated(nvr->dns2) || !terminated(nvr->channelStates))
        out << QStringLiteral("recorder");
    for (int n = 1; n <= 16; ++n) {
        if (!terminated(f.channel(n)->displayName))
            out << QString::number(n);
    }
    return out.join(QLatin1Char(' '));
}

} // namespace

class TestFaultsReplies : public QObject {
    Q_OBJECT
private slots:
    void brokenRepliesLeaveThePageWorking_data();
    void brokenRepliesLeaveThePageWorking();
    void strayRepliesChangeNothing();

private:
    static bool repliesArrived(const ReplyCount& replies, int handle);
};

// The capabilities (asked here: nothing of the program asks by itself yet),
// the accounts, the LAN settings and the channel list.
bool TestFaultsReplies::repliesArrived(const ReplyCount& replies, int handle)
{
    for (int code : {1020, 2005, 2510, 3803}) {
        if (replies.count(handle, code) == 0)
            return false;
    }
    return true;
}

void TestFaultsReplies::brokenRepliesLeaveThePageWorking_data()
{
    QTest::addColumn<QByteArray>("profile");
    QTest::addColumn<bool>("readable"); // whether the texts can be read at all
    QTest::newRow("malformed")
        << QByteArray(R"({"channels": 16, "faults": {"malformedReplies": [1020, 2005, 2510, 3803]}})") << false;
    QTest::newRow("oversized")
        << QByteArray(R"({"channels": 16, "faults": {"oversizedReplies": [1020, 2005, 2510, 3803]}})") << true;
    QTest::newRow("every reply both")
        << QByteArray(R"({"channels": 16, "faults": {"malformedReplies": true, "oversizedReplies": true}})") << false;
}

void TestFaultsReplies::brokenRepliesLeaveThePageWorking()
{
    QFETCH(QByteArray, profile);
    QFETCH(bool, readable);
    LogCapture log("korvana.control");
    LivePageFixture f(profile);
    QVERIFY(f.ready);
    ReplyCount replies(f.control);
    const int handle = f.nvr->loginHandle;
    DeviceRequests::getConfig(handle, 1020);
    DeviceRequests::getConfig(handle, 2005);
    DeviceRequests::getConfig(handle, 2510);
    DeviceRequests::getConfig(handle, 3803);
    QTRY_VERIFY_WITH_TIMEOUT(repliesArrived(replies, handle), kWait);

    QVERIFY2(unboundedFields(f).isEmpty(), qPrintable(unboundedFields(f)));
    // The thousand extra channel elements add no channel.
    QCOMPARE(int(f.nvr->channelCount), 16);
    QVERIFY(f.item(16));
    QVERIFY(!f.item(17));
    QCOMPARE(f.recorderItem()->rowCount(), 16);
    if (readable) {
        // Values too long for their fields are cut to them; the capability
        // tokens are still found.
        QCOMPARE(int(f.nvr->nvrGb28181), 1);
        QCOMPARE(int(strlen(f.nvr->netmask)), int(sizeof(f.nvr->netmask)) - 1);
    } else {
        QVERIFY(log.contains(QStringLiteral("reply 1020: capability text not readable")));
        QVERIFY(log.contains(QStringLiteral("reply 2005: LAN settings not readable")));
        QCOMPARE(int(f.nvr->nvrGb28181), 0);
        QCOMPARE(f.nvr->netmask[0], '\0');
    }

    // Still usable: logged in, the states of the channels as the recorder
    // reports them, a channel plays on a tile.
    QVERIFY(f.control->isLoggedIn());
    QCOMPARE(QByteArray(f.nvr->channelStates), QByteArray(16, '1'));
    if (PasswordWarningDlg* warning = f.control->passwordWarning())
        warning->hide();
    QCOMPARE(f.grid()->openChannel(f.channel(1)), 0);
    QTest::qWait(300);
    QTRY_VERIFY_WITH_TIMEOUT(drawing(f.grid()->getTile(0)), kWait);
    f.grid()->stopAll();
}

// Every reply comes twice: once for the login, once for a handle no record
// has. The second ones change nothing, and neither do made-up ones for that
// handle whose texts would change every record they reached.
void TestFaultsReplies::strayRepliesChangeNothing()
{
    LivePageFixture f(R"({"faults": {"strayReplies": true}})");
    QVERIFY(f.ready);
    ReplyCount replies(f.control);
    const int handle = f.nvr->loginHandle;
    for (int code : {1020, 2005, 2510, 3803})
        DeviceRequests::getConfig(handle, code);
    QTRY_VERIFY_WITH_TIMEOUT(repliesArrived(replies, kStrayHandle), kWait);
    QVERIFY(repliesArrived(replies, handle));
    QCOMPARE(int(f.nvr->nvrGb28181), 1);
    QVERIFY(f.nvr->netmask[0] != 0);
    const QStringList before = readState(f);

    auto stray = [&](int code, int result, const char* text) {
        postReply(f.control, kStrayHandle, replyType(code, result), text);
        deliver(f.control);
    };
    stray(1020, 0, R"(<RESPONSE_PARAM SystemConfigString="iot_ptz_control,stream_on_vxp" />)");
    stray(2005, 0, R"(<LANConfig Netmask="1.2.3.4" Gateway="5.6.7.8" MacAddress="m" DNS1="d" DNS2="e" />)");
    stray(3803, 0, R"(<ChannelInfo ChannelId="1" ChannnelName="5374726179" Protocol="RTSP" />)");
    stray(3022, -12, nullptr); // would show the permission message
    stray(1002, 0, nullptr);   // would return to the login screen
    auto strayStatus = [&](int status, const char* text) {
        postStatus(f.control, kStrayHandle, status, text);
        deliver(f.control);
    };
    strayStatus(50, "32");
    strayStatus(51, "0000000000000000");
    strayStatus(2, nullptr);
    strayStatus(31, nullptr);

    QVERIFY(f.control->isLoggedIn());
    QVERIFY(f.control->mainView());
    QVERIFY(!f.control->messageBox()->isVisible());
    QCOMPARE(readState(f), before);
}

CORAVEL_PROGRAM_TEST_MAIN(TestFaultsReplies)

#include "tst_faultsreplies.moc"
