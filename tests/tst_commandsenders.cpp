/*
 * Tests the code that sends commands to a device: the PTZ command text built into a fixed buffer,
 * and the configuration writer's handling of handles and bodies. The writer's calls are diverted
 * through DeviceRequests::setCalls to a recorder that fills one shared list, which the tests
 * compare with what they passed in. The cleanup slot detaches the recorder and empties that list
 * after each data row, so rows don't see one another's calls.
 */
#include "common/DvrConfigWriter.h"
#include "device/DeviceRecord.h"
#include "device/DeviceRequests.h"
#include "device/PtzControl.h"

#include <QtTest>

#include <thread>
#include <vector>

namespace {

struct SentConfig {
    int loginHandle;
    int command;
    QByteArray xml;
    int len;
};
QList<SentConfig> g_sent;

// The set calls the writer makes, in place of the library.
class RecordConfig : public DeviceRequests::Calls {
public:
    int setConfig(int loginHandle, int command, const char* xml, int len) override
    {
        // QByteArray copies the text up to its terminator, so the entry outlives the caller's
        // buffer; len is kept apart so that it can be checked on its own.
        g_sent.append({loginHandle, command, QByteArray(xml), len});
        return 0;
    }
};

} // namespace

class TestCommandSenders : public QObject {
    Q_OBJECT
private slots:
    void composeCommand_data();
    void composeCommand();
    void ptzRefusesWhatItCannotSend();
    void configWriterRefusesOnlyNegativeHandles_data();
    void configWriterRefusesOnlyNegativeHandles();
    void configWriterIsOneInstance();
    // Runs even when a QCOMPARE has returned early. The recorder is a local of the test and gone
    // by now, so its pointer must not stay installed.
    void cleanup() { DeviceRequests::setCalls(nullptr); g_sent.clear(); }
};

void TestCommandSenders::composeCommand_data()
{
    QTest::addColumn<uint>("kind");
    QTest::addColumn<int>("channel");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("command");
    const QByteArray up("<xml>\n<cmd>PtzUp</cmd>\n</xml>");
    // Kinds 1 and 3 get a channel element counted from 0, so channel 5 is sent as 4; kind 2 gets
    // the text alone.
    QTest::newRow("recorder channel 1") << 1u << 1 << up << 0
                                        << QByteArray("<channelid>0</channelid>\n") + up;
    QTest::newRow("kind 3 channel 5") << 3u << 5 << up << 0
                                      << QByteArray("<channelid>4</channelid>\n") + up;
    QTest::newRow("plain camera") << 2u << 0 << up << 0 << up;
    // 25 bytes of channel element plus the text fill the 511 usable bytes.
    QTest::newRow("just fits") << 1u << 1 << QByteArray(486, 'x') << 0
                               << QByteArray("<channelid>0</channelid>\n") + QByteArray(486, 'x');
    // 25 + 487 = 512 bytes would leave no room for the terminator.
    QTest::newRow("one byte too long") << 1u << 1 << QByteArray(487, 'x') << -1 << QByteArray();
    QTest::newRow("plain too long") << 2u << 0 << QByteArray(512, 'x') << -1 << QByteArray();
}

void TestCommandSenders::composeCommand()
{
    QFETCH(uint, kind);
    QFETCH(int, channel);
    QFETCH(QByteArray, text);
    QFETCH(int, result);
    QFETCH(QByteArray, command);
    DeviceRecord dev;
    dev.kind = kind;
    dev.channelNumber = channel;
    char out[PtzControl::kCommandMax];
    QCOMPARE(PtzControl::composeCommand(&dev, text.constData(), out, sizeof(out)), result);
    // The buffer starts uninitialized and is read up to its first zero, so a refused command must
    // still leave an empty string in it.
    QCOMPARE(QByteArray(out), command);
}

void TestCommandSenders::ptzRefusesWhatItCannotSend()
{
    PtzControl ptz;
    DeviceRecord dev;
    dev.kind = 1;
    dev.channelNumber = 1;
    QCOMPARE(ptz.ptzControlEx(nullptr, "x"), -1);
    QCOMPARE(ptz.ptzControlEx(&dev, nullptr), -1);
    QCOMPARE(ptz.ptzControl(&dev, QByteArray(600, 'x').constData()), -1);
}

void TestCommandSenders::configWriterRefusesOnlyNegativeHandles_data()
{
    QTest::addColumn<int>("handle");
    QTest::addColumn<bool>("sent");
    QTest::newRow("logged in") << 5 << true;
    QTest::newRow("handle 0 still sends") << 0 << true;
    QTest::newRow("negative") << -1 << false;
}

void TestCommandSenders::configWriterRefusesOnlyNegativeHandles()
{
    QFETCH(int, handle);
    QFETCH(bool, sent);
    RecordConfig calls;
    DeviceRequests::setCalls(&calls);
    const char* body = "<LANConfig\r\nDHCP=\"0\"\r\n/>";
    // Handle 0 is a usable login; refusal starts at -1.
    const int rc = DvrConfigWriter::instance()->setVXLocDVRConfig(handle, 2006, body);
    QCOMPARE(rc, sent ? 0 : -1);
    QCOMPARE(g_sent.size(), sent ? 1 : 0);
    if (sent) {
        QCOMPARE(g_sent[0].loginHandle, handle);
        QCOMPARE(g_sent[0].command, 2006);
        QCOMPARE(g_sent[0].xml, QByteArray(body));
        QCOMPARE(g_sent[0].len, int(qstrlen(body)));
    }
    // A null body is refused for every handle, and the unchanged count shows that nothing was
    // sent.
    QCOMPARE(DvrConfigWriter::instance()->setVXLocDVRConfig(handle, 2006, nullptr), -1);
    QCOMPARE(g_sent.size(), sent ? 1 : 0);
}

void TestCommandSenders::configWriterIsOneInstance()
{
    // Sized before the threads start, so each one writes its own element and nothing reallocates.
    std::vector<DvrConfigWriter*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = DvrConfigWriter::instance(); });
    // All threads are joined before the first QCOMPARE, since a failing one returns and destroying
    // a joinable thread ends the program.
    for (std::thread& t : threads)
        t.join();
    for (DvrConfigWriter* w : seen)
        QCOMPARE(w, DvrConfigWriter::instance());
}

QTEST_GUILESS_MAIN(TestCommandSenders)
#include "tst_commandsenders.moc"
