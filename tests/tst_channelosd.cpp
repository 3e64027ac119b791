// The OSD texts shared by the screens that edit a channel's on-screen
// display (request, reply reader, set body, channel check), and the channel
// chooser against an owner that records what it is asked.
#include "common/TextHelpers.h"
#include "config/ChannelChooserOwner.h"
#include "config/ChannelNameOsdRecord.h"
#include "config/ChannelOsdRecord.h"
#include "config/ChannelOsdRecords.h"
#include "config/ChannelOsdRequest.h"
#include "config/ChannelOsdXml.h"
#include "config/QSysCnfChannelSel.h"
#include "device/DeviceManager.h"
#include "device/DeviceRecord.h"
#include "device/DeviceRegistry.h"
#include "tests/support/ControlTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

namespace {

// A screen with per-channel records as the chooser sees it.
class Owner : public QWidget, public ChannelChooserOwner {
public:
    // Notes the question and reports success with 0. No reply is produced, so the records change
    // only through the other two calls.
    int chooserRequest(int mode, int channelIndex) override
    {
        requests << qMakePair(mode, channelIndex);
        return 0;
    }
    // Mode 2 flags the record for a copy of everything, and the other modes flag it for the title
    // alone. A channel without a record gives false and changes nothing.
    bool chooserMark(int mode, int channelIndex) override
    {
        ChannelOsdRecord* r = records.find(channelIndex);
        if (!r)
            return false;
        (mode == 2 ? r->copyAll : r->copyTitle) = 1;
        return true;
    }
    bool chooserReset(int channelIndex) override { return records.resetOne(channelIndex); }

    // Pairs of mode and zero-based channel index, in the order asked. An index of 255 stands for
    // every channel.
    QList<QPair<int, int>> requests;
    ChannelOsdRecords<ChannelOsdRecord> records;
};

// One Overlay element as a recorder's reply holds it. The title is hexadecimal, so the default
// "41" is the letter A, and extra is appended to the default title "CH". PosX and PosY are 1 and 0
// for the time but 0 and 1 for the title, so swapped fields would show.
QByteArray overlay(int channel, const QByteArray& title = "41", const QByteArray& extra = "")
{
    return "<Overlay ChannelId=\"" + QByteArray::number(channel) + "\" Enable=\"1\" Transparency=\"3\">"
           "<TimeOverlay PosX=\"1\" PosY=\"0\" WeekDisplayEn=\"1\" Format=\"yy/mm/dd hh:mm:ss\"/>"
           "<TitleOverlay PosX=\"0\" PosY=\"1\" OsdTitle=\"" + title + "\" DefaultOsdTitle=\"CH" + extra + "\"/>"
           "</Overlay>";
}

} // namespace

// The tests share one registered recorder with four channels, made in initTestCase(). Some of them
// change the channels' state, so a test that depends on a channel being online or on its access
// protocol sets that itself.
class TestChannelOsd : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void requestBodies_data();
    void requestBodies();
    void setBodyLinesAndOrder();
    void setBodyEscapesApostropheKeepsBlanksAndNul();
    void titleLimitInGbkBytes_data();
    void titleLimitInGbkBytes();
    void replyFillsKnownChannelsUpToTheFirstUnknown();
    void replyFieldsAreBoundedAndClean();
    void channelCheckByRegistry();
    void requestGoesThroughTheWriter();
    void screenStepOpensOrLocksTheForm_data();
    void screenStepOpensOrLocksTheForm();

    void chooserOpensOnTheShownChannel();
    void chooserTicksRequestAndFollowAll();
    void chooserOkMarksTickedShownChannels();
    void chooserCancelResetsAndAsksAgain();
    void chooserClampsToItsBoxes();
    void chooserWithoutRecordOwner();

private:
    // Handed to the DeviceManager. As a member it outlives the manager, which cleanupTestCase()
    // deletes.
    QObject m_receiver;
    // Filled in by addDevice(). The tests use this pointer but do not delete it.
    DeviceRecord* m_nvr = nullptr;
};

void TestChannelOsd::initTestCase()
{
    DeviceManager::setInstance(new DeviceManager(&m_receiver));
    DeviceRecord src;
    src.kind = 1;
    copyField(src.address, "10.0.0.5");
    src.channelCount = 4;
    DeviceRegistry* registry = DeviceManager::instance()->registry();
    // The tests work on the record returned through the second argument. src is a local that ends
    // with this function.
    registry->addDevice(&src, &m_nvr);
    // The handle that requests to this recorder must carry, checked in
    // requestGoesThroughTheWriter().
    m_nvr->loginHandle = 9;
    m_nvr->channelCount = 4;
    registry->addChannels(m_nvr);
}

void TestChannelOsd::cleanupTestCase()
{
    // The static pointer is cleared after the delete so that it does not go on pointing at a
    // destroyed manager.
    delete DeviceManager::instance();
    DeviceManager::setInstance(nullptr);
}

// Indexes go out in decimal up to 254, while 255 is written as 0xff and addresses every channel.
void TestChannelOsd::requestBodies_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("first") << 0 << QByteArray("<REQUEST_PARAM\r\nChannelId=\"0\"\r\n/>");
    QTest::newRow("254") << 254 << QByteArray("<REQUEST_PARAM\r\nChannelId=\"254\"\r\n/>");
    QTest::newRow("all") << 255 << QByteArray("<REQUEST_PARAM\r\nChannelId=\"0xff\"\r\n/>");
}

void TestChannelOsd::requestBodies()
{
    QFETCH(int, index);
    QTEST(ChannelOsdXml::requestBody(index), "body");
}

// Builds the expected text from pieces, so that one set of lines serves a single block, two
// blocks, and both settings of the week line.
void TestChannelOsd::setBodyLinesAndOrder()
{
    OsdBlock shown;
    shown.channelId = 2;
    shown.enable = 1;
    shown.transparency = 3;
    shown.timePosX = 1;
    shown.timeFormat = "yyyy-mm-dd hh:mm:ss";
    shown.weekDisplayEn = 1;
    shown.titlePosX = 1;
    shown.titlePosY = 1;
    shown.osdTitle = "4142";
    OsdBlock copy = shown;
    copy.channelId = 5;
    copy.timeFormat = "a\"b"; // from the recorder: it may not end the value
    // Ends right after Format, without closing the element. The optional WeekDisplayEn line fits
    // in here, and the next piece starts with the closing "/>".
    const QByteArray first = "<Overlay\r\nChannelId=\"2\"\r\nEnable=\"1\"\r\nTransparency=\"3\"\r\n>\r\n"
                             "<TimeOverlay\r\nPosX=\"1\"\r\nPosY=\"0\"\r\nFormat=\"yyyy-mm-dd hh:mm:ss\"\r\n";
    const QByteArray title = "/>\r\n<TitleOverlay\r\nPosX=\"1\"\r\nPosY=\"1\"\r\nOsdTitle=\"4142\"\r\n/>\r\n</Overlay>\r\n";
    // The second argument decides whether WeekDisplayEn is written. The block has the value 1 in
    // both calls, yet with false the line is absent.
    QCOMPARE(ChannelOsdXml::setBody({shown}, true),
             "ChannelCount=1\r\n" + first + "WeekDisplayEn=\"1\"\r\n" + title);
    // The second block differs from the first in its channel and its time format, whose quote must
    // arrive as &quot;. The title piece is the same for both.
    QByteArray second = first;
    second.replace("ChannelId=\"2\"", "ChannelId=\"5\"").replace("yyyy-mm-dd hh:mm:ss", "a&quot;b");
    QCOMPARE(ChannelOsdXml::setBody({shown, copy}, false), "ChannelCount=2\r\n" + first + title + second + title);
    // An empty title still writes its attribute, with an empty value, instead of leaving the line
    // out.
    shown.osdTitle.clear();
    QVERIFY(ChannelOsdXml::setBody({shown}, false).contains("\r\nOsdTitle=\"\"\r\n"));
}

// The time format and title go out with an apostrophe as an entity, blanks
// and a zero byte as they came.
void TestChannelOsd::setBodyEscapesApostropheKeepsBlanksAndNul()
{
    // The text contains a zero byte, so its length has to be given: sizeof minus the terminator. A
    // QByteArray made from the pointer alone would stop before the "d".
    const char format[] = "it's\ta\nb\rc\0d";
    OsdBlock b;
    b.timeFormat = QByteArray(format, sizeof(format) - 1);
    b.osdTitle = b.timeFormat;
    const QByteArray body = ChannelOsdXml::setBody({b}, false);
    const char expected[] = "it&apos;s\ta\nb\rc\0d";
    const QByteArray value(expected, sizeof(expected) - 1);
    // The value is checked together with its closing quote and the lines after it, so a body cut
    // off at the zero byte would fail.
    QVERIFY(body.contains("\r\nFormat=\"" + value + "\"\r\n/>\r\n"));
    QVERIFY(body.contains("\r\nOsdTitle=\"" + value + "\"\r\n/>\r\n"));
}

// The limit is 255 bytes in GBK, where a Chinese character takes two and an ASCII one takes one.
// 127 Chinese and one ASCII make 127 * 2 + 1 = 255 and fit; 128 Chinese make 256 and do not.
void TestChannelOsd::titleLimitInGbkBytes_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("fits");
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("255 ASCII") << QString(255, 'a') << true;
    QTest::newRow("256 ASCII") << QString(256, 'a') << false;
    QTest::newRow("127 Chinese and one ASCII") << QString(127, QChar(0x5927)) + "a" << true;
    QTest::newRow("128 Chinese") << QString(128, QChar(0x5927)) << false;
}

void TestChannelOsd::titleLimitInGbkBytes()
{
    QFETCH(QString, title);
    // A marker that shows whether encodeTitle() wrote to the output. Where it did, the result must
    // decode to the same title.
    QByteArray hex = "untouched";
    QTEST(ChannelOsdXml::encodeTitle(title, &hex), "fits");
    // An empty title fits and must overwrite the marker with an empty value, which is different
    // from not writing.
    if (QTest::currentDataTag() == QByteArray("empty"))
        QCOMPARE(hex, QByteArray());
    if (hex != "untouched")
        QCOMPARE(ChannelOsdXml::decodeTitle(hex.constData()), title);
}

void TestChannelOsd::replyFillsKnownChannelsUpToTheFirstUnknown()
{
    ChannelOsdRecords<ChannelOsdRecord> records;
    // Makes records for channels 0 to 3, so 7 and 9 below are the unknown ones.
    records.ensure(4);
    auto known = [&records](int i) { return records.find(i) != nullptr; };
    // The reader stops at the first Overlay of a channel without a record.
    QVector<OsdOverlay> read = ChannelOsdXml::readReply((overlay(1) + "<Other/>" + overlay(3) + overlay(7) + overlay(2)).constData(), known);
    // Channels 1 and 3 are read and the foreign element between them is skipped. Channel 2 has a
    // record but comes after the unknown 7, so it is not reached.
    QCOMPARE(read.size(), 2);
    QCOMPARE(read[0].channelId, 1);
    QCOMPARE(read[1].channelId, 3);
    QCOMPARE(ChannelOsdXml::readReply((overlay(9) + overlay(1)).constData(), known).size(), 0);
    // An Overlay that is not closed yields nothing, and neither does a null reply.
    QCOMPARE(ChannelOsdXml::readReply("<Overlay ChannelId=\"1\">", known).size(), 0);
    QCOMPARE(ChannelOsdXml::readReply(nullptr, known).size(), 0);

    // Reading and storing are separate steps: readReply() returns the overlays, and fill() copies
    // one into the record the caller picks.
    ChannelOsdXml::fill(read[0], records.find(1));
    const ChannelOsdRecord& r = *records.find(1);
    QCOMPARE(r.channelId, 1);
    QCOMPARE(r.enable, 1);
    QCOMPARE(r.transparency, 3);
    QCOMPARE(r.timePosX, 1);
    QCOMPARE(r.weekDisplayEn, 1);
    QCOMPARE(QByteArray(r.timeFormat), QByteArray("yy/mm/dd hh:mm:ss"));
    QCOMPARE(r.titlePosY, 1);
    QCOMPARE(QByteArray(r.osdTitle), QByteArray("41"));
    QCOMPARE(QByteArray(r.defaultOsdTitle), QByteArray("CH"));
    QCOMPARE(r.filled, 1);

    // Missing attributes read as 0 or empty; without its two parts the
    // record holds nothing the recorder sent and stays unfilled.
    const QVector<OsdOverlay> bare = ChannelOsdXml::readReply("<Overlay Enable=\"x\"><TimeOverlay/></Overlay>", known);
    QCOMPARE(bare.size(), 1);
    // With its ChannelId missing the overlay counts as channel 0. That channel has a record, so
    // the overlay is read and not taken for an unknown one.
    QCOMPARE(bare[0].channelId, 0);
    QCOMPARE(bare[0].enable, 0);
    ChannelOsdXml::fill(bare[0], records.find(0));
    QCOMPARE(records.find(0)->filled, 0);

    // Reset empties the records but each keeps its own number, so record 1 still says channel 1
    // afterwards.
    records.reset(4);
    QCOMPARE(records.find(1)->filled, 0);
    QCOMPARE(records.find(1)->channelId, 1);
    QCOMPARE(records.find(1)->enable, 0);
}

void TestChannelOsd::replyFieldsAreBoundedAndClean()
{
    ChannelOsdRecords<ChannelNameOsdRecord> records;
    records.ensure(1);
    // Accepts whatever channel comes, as this test is about the length and content of the fields.
    auto known = [](int) { return true; };
    // 300 Chinese characters: 600 bytes; the title keeps 127 of them, not
    // half of the 128th.
    const QByteArray longHex = toGbkHex(QString(300, QChar(0x5927))).toLatin1();
    const QByteArray longDefault = QString(400, QChar(0x95e8)).toUtf8(); // 1200 bytes of UTF-8
    QVector<OsdOverlay> read = ChannelOsdXml::readReply(overlay(0, longHex, longDefault).constData(), known);
    QCOMPARE(read.size(), 1);
    // 127 characters of two bytes are 254 bytes, and each byte is written as two hexadecimal
    // digits. A 128th character would need 256 bytes, over the limit of 255.
    QCOMPARE(read[0].osdTitle.size(), 254 * 2);
    ChannelOsdXml::fill(read[0], records.find(0));
    const ChannelNameOsdRecord& r = *records.find(0);
    QCOMPARE(ChannelOsdXml::decodeTitle(r.osdTitle), QString(127, QChar(0x5927)));
    // "CH" leaves 253 of 255 bytes, and a character takes 3 bytes in UTF-8. 84 of them use 252 and
    // make 254 in total. An 85th would be cut in the middle.
    QCOMPARE(strlen(r.defaultOsdTitle), size_t(2 + 84 * 3)); // "CH" and whole characters within 255
    QVERIFY(QString::fromUtf8(r.defaultOsdTitle).endsWith(QChar(0x95e8)));

    // A title of other digits comes back as hexadecimal digits only.
    read = ChannelOsdXml::readReply(overlay(0, "4x&quot;41").constData(), known);
    // The reply's title contains an "x" and, once the entity is resolved, a quote. The cast
    // matters because isxdigit() is undefined for negative values, which a plain char can hold.
    for (char c : read[0].osdTitle)
        QVERIFY(isxdigit(static_cast<unsigned char>(c)));
}

void TestChannelOsd::channelCheckByRegistry()
{
    // Five entries, so that the index equals the number in the device's name. ch[0] stays null and
    // is not used.
    DeviceRecord* ch[5] = {};
    for (int n = 1; n <= 4; ++n)
        DeviceManager::instance()->registry()->findDevice(QString("10.0.0.5_%1").arg(n), &ch[n]);
    ch[1]->onlineState = 1;
    ch[1]->accessProtocol = 0;
    ch[2]->onlineState = 0;
    ch[3]->onlineState = 1;
    ch[3]->accessProtocol = 1;
    ch[4]->onlineState = 1;
    ch[4]->accessProtocol = 2;
    QCOMPARE(ChannelOsdXml::checkChannel(m_nvr, 0), ChannelOsdXml::Allowed);
    QCOMPARE(ChannelOsdXml::checkChannel(m_nvr, 1), ChannelOsdXml::NotOnline);
    QCOMPARE(ChannelOsdXml::checkChannel(m_nvr, 2), ChannelOsdXml::OnvifAccess);
    QCOMPARE(ChannelOsdXml::checkChannel(m_nvr, 3), ChannelOsdXml::RtspAccess);
    // Not in the registry (a fifth channel, or all of them): asked for.
    QCOMPARE(ChannelOsdXml::checkChannel(m_nvr, 4), ChannelOsdXml::Allowed);
    QCOMPARE(ChannelOsdXml::checkChannel(m_nvr, 255), ChannelOsdXml::Allowed);
}

void TestChannelOsd::requestGoesThroughTheWriter()
{
    RequestRecorder recorder;
    DeviceRecord* offline = nullptr;
    DeviceManager::instance()->registry()->findDevice("10.0.0.5_2", &offline);
    offline->onlineState = 0;
    ChannelOsdXml::Refusal why = ChannelOsdXml::Allowed;
    // A refused channel returns -1, gives its reason through the pointer and sends nothing.
    QCOMPARE(ChannelOsdXml::requestChannel(m_nvr, 1, &why), -1);
    QCOMPARE(why, ChannelOsdXml::NotOnline);
    // The reason pointer may be left out, and a null recorder is refused in the same way.
    QCOMPARE(ChannelOsdXml::requestChannel(nullptr, 0), -1);
    QVERIFY(recorder.sent.isEmpty());
    recorder.results.insert(2550, 0);
    // 254 is not in the registry, so the check lets it through and the recorder itself is asked.
    QCOMPARE(ChannelOsdXml::requestChannel(m_nvr, 254, &why), 0);
    QCOMPARE(why, ChannelOsdXml::Allowed);
    QCOMPARE(recorder.sent.size(), 1);
    QCOMPARE(recorder.sent[0].handle, 9);
    QCOMPARE(recorder.sent[0].code, 2550);
    QCOMPARE(recorder.sent[0].body, ChannelOsdXml::requestBody(254));
    // The set body goes out as command 2555, while the request for the present values uses 2550.
    QCOMPARE(ChannelOsdXml::sendSetBody(m_nvr, "ChannelCount=1\r\n", "tag"), 0);
    QCOMPARE(recorder.sent.last().code, 2555);
}

// The columns after "info" say whether a request goes out, whether the form can be used
// afterwards, and whether the typed values survive. A refused channel locks and empties the form
// unless it is ticked for a copy.
void TestChannelOsd::screenStepOpensOrLocksTheForm_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("copying");
    QTest::addColumn<QString>("info"); // as the Chinese user reads it
    QTest::addColumn<bool>("sent");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("fieldsKept");
    QTest::newRow("allowed") << 0 << false << QString() << true << true << true;
    QTest::newRow("offline") << 1 << false << QString::fromUtf8("设备不在线") << false << false << false;
    QTest::newRow("ONVIF") << 2 << false << QString::fromUtf8("Onvif协议接入的设备不支持通道设置功能") << false
                           << false << false;
    QTest::newRow("RTSP") << 3 << false << QString::fromUtf8("Rtsp协议接入的设备不支持通道设置功能") << false
                          << false << false;
    // A ticked channel is only left out of the copy: the form stays as it was.
    QTest::newRow("offline in a copy") << 1 << true << QString("shown") << false << true << true;
}

void TestChannelOsd::screenStepOpensOrLocksTheForm()
{
    QFETCH(int, index);
    QFETCH(bool, copying);
    QFETCH(bool, sent);
    QFETCH(bool, enabled);
    QFETCH(bool, fieldsKept);
    DeviceRecord* ch[5] = {};
    for (int n = 1; n <= 4; ++n)
        DeviceManager::instance()->registry()->findDevice(QString("10.0.0.5_%1").arg(n), &ch[n]);
    // Channel 2 is offline, channel 3 comes over ONVIF, channel 4 over RTSP and channel 1 has no
    // obstacle. The row's index is one less than these numbers.
    for (int n = 1; n <= 4; ++n) {
        ch[n]->onlineState = n == 2 ? 0 : 1;
        ch[n]->accessProtocol = n == 3 ? 1 : n == 4 ? 2 : 0;
    }
    QTranslator chinese;
    // The translation file has to lie beside the test program, or the test ends here.
    QVERIFY(chinese.load(QStringLiteral("coravel_zh.qm"), QCoreApplication::applicationDirPath()));
    QCoreApplication::installTranslator(&chinese);
    QLabel info(QStringLiteral("shown"));
    QLineEdit title(QStringLiteral("Gate"));
    QComboBox position;
    position.addItems({QStringLiteral("a"), QStringLiteral("b")});
    // Set to the second entry, because a reset goes to index 0 and would not be seen from there.
    position.setCurrentIndex(1);
    QPushButton save;
    // The button starts in the state opposite to the expected one: disabled for the allowed
    // channel, which must open the form, and enabled for the refused ones, which must lock it. In
    // the copy row it starts enabled and has to stay so.
    save.setEnabled(index != 0);
    RequestRecorder recorder;
    QString infoAtRequest = QStringLiteral("not sent");
    bool enabledAtRequest = false;
    // Takes down the form's state at the moment of sending. The final state alone could not show
    // that the message was cleared and the fields opened before the request went out.
    recorder.onSend = [&](const RequestRecorder::Sent&) {
        infoAtRequest = info.text();
        enabledAtRequest = save.isEnabled() && title.isEnabled();
    };

    // The title is passed twice: among the widgets to open or lock, and as the text to empty. The
    // combo box goes separately, since it is set back to its first entry but its enabled state is
    // not checked.
    const int result =
        ChannelOsdRequest::run(m_nvr, index, copying, {&info, {&title, &save}, {&position}, &title});
    // The label already holds the translated text, so taking the translator out here does not
    // affect the checks below.
    QCoreApplication::removeTranslator(&chinese);
    QCOMPARE(result, sent ? 0 : -1);
    QCOMPARE(recorder.sent.size(), sent ? 1 : 0);
    if (sent) {
        QCOMPARE(recorder.sent[0].body, ChannelOsdXml::requestBody(index));
        QCOMPARE(infoAtRequest, QString());
        QVERIFY(enabledAtRequest);
    }
    QTEST(info.text(), "info");
    QCOMPARE(save.isEnabled(), enabled);
    QCOMPARE(title.isEnabled(), enabled);
    QCOMPARE(title.text(), fieldsKept ? QString("Gate") : QString());
    QCOMPARE(position.currentIndex(), fieldsKept ? 1 : 0);
    // Without a recorder nothing is sent and nothing changes.
    const QString before = info.text();
    // The same call with a null recorder returns -1. The count of requests and the message must be
    // what they were before it.
    QCOMPARE(ChannelOsdRequest::run(nullptr, index, copying, {&info, {&title, &save}, {&position}, &title}), -1);
    QCOMPARE(recorder.sent.size(), sent ? 1 : 0);
    QCOMPARE(info.text(), before);
}

void TestChannelOsd::chooserOpensOnTheShownChannel()
{
    Owner owner;
    QSysCnfChannelSel sel(&owner);
    // A chooser that has not been set up reports mode 0 and no channels.
    QCOMPARE(sel.mode(), 0);
    QCOMPARE(sel.channelCount(), 0);
    // The second argument is the zero-based index of the channel on screen, while boxes are
    // numbered from 1, so index 3 ticks box 4.
    sel.initChannels(8, 3);
    sel.setMode(1);
    sel.setTitle("Channel Name-Channel options");
    sel.show();
    // The chooser has 64 boxes and hides those past the channel count. isVisible() is true only
    // once the chooser itself is shown, so show() must come first.
    for (int n = 1; n <= 64; ++n) {
        QCOMPARE(sel.channelBox(n)->isVisible(), n <= 8);
        QCOMPARE(sel.findChild<QLabel*>(QString("m_labelChannel_%1").arg(n))->isVisible(), n <= 8);
        QCOMPARE(sel.channelBox(n)->isChecked(), n == 4);
    }
    QVERIFY(!sel.allBox()->isChecked());
    QCOMPARE(sel.findChild<QLabel*>("m_lblTextTitle")->text(), QString("Channel Name-Channel options"));
    // Ticking the shown channel during setup is not a user's click and must not ask for its data.
    QVERIFY(owner.requests.isEmpty());
}

void TestChannelOsd::chooserTicksRequestAndFollowAll()
{
    Owner owner;
    QSysCnfChannelSel sel(&owner);
    sel.initChannels(8, 3);
    sel.setMode(2);
    sel.show();
    // Box 4 is left out because initChannels() has already ticked it, and a click would untick it.
    for (int n : {1, 2, 3, 5, 6, 7}) {
        sel.channelBox(n)->click();
        QVERIFY(!sel.allBox()->isChecked());
    }
    sel.channelBox(8)->click();
    QVERIFY(sel.allBox()->isChecked());
    // Seven clicks gave seven requests, from index 0 for box 1 to index 7 for box 8. The box
    // ticked at setup adds none.
    QCOMPARE(owner.requests.size(), 7);
    QCOMPARE(owner.requests.first(), qMakePair(2, 0));
    QCOMPARE(owner.requests.last(), qMakePair(2, 7));
    // Unticking one box takes the tick off "All" but asks for nothing, so the count stays at
    // seven.
    sel.channelBox(3)->click();
    QVERIFY(!sel.allBox()->isChecked());
    QCOMPARE(owner.requests.size(), 7);

    // "All" in the Stream page's mode: one request for every channel, the
    // boxes ticked without requests of their own; unticked, nothing asked.
    owner.requests.clear();
    // Starts over on the same object: the ticks of the first half are replaced by box 1 alone.
    sel.initChannels(8, 0);
    sel.setMode(3);
    sel.allBox()->click();
    QCOMPARE(owner.requests, (QList<QPair<int, int>>{{3, 255}}));
    for (int n = 1; n <= 8; ++n)
        QVERIFY(sel.channelBox(n)->isChecked());
    // "All" stops at the channel count: the hidden ninth box stays unticked.
    QVERIFY(!sel.channelBox(9)->isChecked());
    sel.allBox()->click();
    QCOMPARE(owner.requests.size(), 1);
    for (int n = 1; n <= 8; ++n)
        QVERIFY(!sel.channelBox(n)->isChecked());
}

void TestChannelOsd::chooserOkMarksTickedShownChannels()
{
    RequestRecorder recorder; // the pause after OK
    Owner owner;
    owner.records.ensure(8);
    owner.records.find(6)->copyAll = 1; // an earlier flag stays
    QSysCnfChannelSel sel(&owner);
    sel.initChannels(8, 1);
    sel.setMode(2);
    sel.show();
    sel.channelBox(5)->click();
    sel.findChild<QPushButton*>("m_OKBtn")->click();
    QVERIFY(!sel.isVisible());
    QCOMPARE(recorder.pauses, QList<int>{150});
    for (int i = 0; i < 8; ++i) {
        // Index 1 was ticked at setup, 4 by the click on box 5, and 6 carries its earlier flag.
        // Mode 2 sets copyAll, so copyTitle has to stay 0 throughout.
        QCOMPARE(owner.records.find(i)->copyAll, i == 1 || i == 4 || i == 6 ? 1 : 0);
        QCOMPARE(owner.records.find(i)->copyTitle, 0);
    }
    // The close button leaves the records alone.
    sel.initChannels(8, 1);
    sel.show();
    sel.findChild<QPushButton*>("m_btnClose")->click();
    QVERIFY(!sel.isVisible());
    QCOMPARE(owner.records.find(4)->copyAll, 1);
}

void TestChannelOsd::chooserCancelResetsAndAsksAgain()
{
    Owner owner;
    // Ten records against eight shown channels: the last two reveal whether Cancel resets more
    // than it shows.
    owner.records.ensure(10);
    for (int i = 0; i < 10; ++i) {
        owner.records.find(i)->enable = 1;
        owner.records.find(i)->filled = 1;
    }
    QSysCnfChannelSel sel(&owner);
    sel.initChannels(8, 2);
    sel.setMode(1);
    sel.show();
    sel.findChild<QPushButton*>("m_CancelBtn")->click();
    QVERIFY(!sel.isVisible());
    for (int i = 0; i < 10; ++i) {
        // A reset record still knows its channel, which the later request and reply rely on.
        QCOMPARE(owner.records.find(i)->channelId, i);
        QCOMPARE(owner.records.find(i)->filled, i < 8 ? 0 : 1); // shown channels only
    }
    // The shown channel's record is empty now: its owner asks for it again.
    QCOMPARE(owner.requests, (QList<QPair<int, int>>{{1, 2}}));
}

void TestChannelOsd::chooserClampsToItsBoxes()
{
    RequestRecorder recorder;
    Owner owner;
    owner.records.ensure(100);
    QSysCnfChannelSel sel(&owner);
    // Both values exceed the 64 boxes: the count is cut to 64, and the shown index 70 has no box
    // to tick.
    sel.initChannels(100, 70);
    sel.setMode(2);
    sel.show();
    QCOMPARE(sel.channelCount(), 64);
    QVERIFY(sel.channelBox(64)->isVisible());
    sel.allBox()->click();
    sel.findChild<QPushButton*>("m_OKBtn")->click();
    // Index 63 belongs to the last box and is marked. Index 64 has a record but no box, and
    // neither has 70, though it is the channel on screen.
    QCOMPARE(owner.records.find(63)->copyAll, 1);
    QCOMPARE(owner.records.find(64)->copyAll, 0);
    QCOMPARE(owner.records.find(70)->copyAll, 0);
}

void TestChannelOsd::chooserWithoutRecordOwner()
{
    RequestRecorder recorder;
    // A plain widget does not implement ChannelChooserOwner. Ticking, "All" and Cancel must then
    // work on the boxes without anyone to ask, even with a mode set.
    QWidget plain;
    QSysCnfChannelSel sel(&plain);
    sel.initChannels(4, 0);
    sel.setMode(5);
    sel.show();
    sel.channelBox(2)->click();
    sel.allBox()->click();
    QVERIFY(sel.channelBox(4)->isChecked());
    sel.findChild<QPushButton*>("m_CancelBtn")->click();
    QVERIFY(!sel.isVisible());
    // Mode 0 asks nothing of a real owner either.
    Owner owner;
    QSysCnfChannelSel idle(&owner);
    idle.initChannels(4, 0);
    // The mode is left at 0, so neither the tick nor Cancel, which in mode 1 asks for the shown
    // channel again, may reach the owner.
    idle.show();
    idle.channelBox(2)->click();
    idle.findChild<QPushButton*>("m_CancelBtn")->click();
    QVERIFY(owner.requests.isEmpty());
}

QTEST_MAIN(TestChannelOsd)
#include "tst_channelosd.moc"
