// The Stream page in a control whose recorder the test plays: the request
// chain of a channel (capabilities, then encoding), what the replies show,
// the range checks of Apply, the copies through the chooser, and what each
// write sends byte for byte.
#include "tests/support/ChildWidget.h"
#include "tests/support/ConfigWindowFixture.h"

#include "config/QSysCnfChannelSel.h"
#include "config/QSysCnfStreamSetting.h"
#include "config/StreamFormatXml.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

const QByteArray kCaps =
    "<ChannelInfo>ChannelId=\"%1\";<VideoCap CapList=\"1920*1080,H265,0,4096,1024,8192,25,1,25,0,1;"
    "1280*720,H264,0,2048,512,4096,20,1,30,0,0;704*576,H264,1,512,256,2048,15,1,25,0,1;"
    "352*288,H264,1,256,128,1024,10,5,25,0,0\"/>%2</ChannelInfo>";

QByteArray caps(int channel, const QByteArray& more = QByteArray())
{
    return QByteArray(kCaps).replace("%1", QByteArray::number(channel)).replace("%2", more);
}

QByteArray encode(int channel, int lock, const char* main, const char* sub)
{
    auto stream = [](int n, const char* v) {
        const QList<QByteArray> f = QByteArray(v).split(' ');
        return "<EncodeConfig Stream=\"" + QByteArray::number(n) + "\" Resolution=\"" + f[0] + "\" EncodeFormat=\""
               + f[1] + "\" BitRateControl=\"" + f[2] + "\" Initquant=\"" + f[3] + "\" BitRate=\"" + f[4]
               + "\" FrameRate=\"" + f[5] + "\"/>";
    };
    return "<Encode ChannelId=\"" + QByteArray::number(channel) + "\" LockPara=\"" + QByteArray::number(lock) + "\">"
           + stream(1, main) + stream(2, sub) + "</Encode>";
}

const char* kMain0 = "1280*720 H264 VBR 30 2048 20";
const char* kSub0 = "352*288 H264 CBR 40 256 10";

EncodeStreamValues values(const char* v)
{
    const QList<QByteArray> f = QByteArray(v).split(' ');
    return {f[0], f[1], f[2], f[3], f[4], f[5]};
}

QByteArray request(int channel)
{
    return StreamFormatXml::capabilityRequest(channel);
}

} // namespace

class TestStreamPage : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void showingAsksCapabilitiesThenEncoding();
    void applyChecksTheRanges_data();
    void applyChecksTheRanges();
    void nothingIsSentBeforeCapabilities();
    void applySendsUntranslatedValues();
    void repliesOfAnotherChannelLeaveTheWidgets();
    void copiesCoverTickedFilledAllowedChannels();
    void lockCopyKeepsTheChannelsStreams();
    void refusedChannelLocksTheForm_data();
    void refusedChannelLocksTheForm();
    void applyWithoutLoginSendsNothing();
    void defaultTakesBestParametersOrTheDefaultEntries();

private:
    // Opens page 5 for a recorder of five channels: 2 online over VXP, 3
    // offline, 4 over ONVIF, 5 online.
    void open();
    // Shows channel 1 with its capabilities and encoding.
    void load();
    QWidget* page() const { return m_f->window()->page(5); }
    QSysCnfStreamSetting* stream() const { return static_cast<QSysCnfStreamSetting*>(page()); }
    QString info() const { return child<QLabel>(page(), "m_lblTextInfo")->text(); }
    QLineEdit* edit(const char* name) const { return child<QLineEdit>(page(), name); }
    QComboBox* combo(const char* name) const { return child<QComboBox>(page(), name); }
    QString comboTexts(const char* name) const
    {
        QStringList out;
        for (int i = 0; i < combo(name)->count(); ++i)
            out << combo(name)->itemText(i);
        return out.join(' ');
    }
    void apply() { child<QPushButton>(page(), "m_btnSave")->click(); }
    void reply(int code, const QByteArray& xml) { m_f->reply(code, xml); }
    // The chooser of a copy button, its boxes ticked (each asking for its
    // channel) and OK pressed.
    void copyTo(const char* button, const QList<int>& boxes, const QList<QByteArray>& replies);

    ConfigWindowFixture* m_f = nullptr;
};

void TestStreamPage::init()
{
    m_f = new ConfigWindowFixture(7); // opened at another tab; page 5 comes with open()
    DeviceRecord* nvr = m_f->f.nvr;
    nvr->channelCount = 5;
    ControlFixture::registry()->addChannels(nvr);
    const int online[] = {1, 1, 0, 1, 1};
    const int protocol[] = {0, 0, 0, 1, 0};
    for (int n = 1; n <= 5; ++n) {
        m_f->f.channel(n)->onlineState = online[n - 1];
        m_f->f.channel(n)->accessProtocol = protocol[n - 1];
    }
    m_f->f.recorder.clear();
}

void TestStreamPage::cleanup()
{
    delete m_f;
    m_f = nullptr;
}

void TestStreamPage::open()
{
    m_f->window()->openAt(m_f->f.nvr, 4);
    QVERIFY(page()->isVisible());
}

void TestStreamPage::load()
{
    open();
    reply(2561, caps(0));
    reply(2560, encode(0, 0, kMain0, kSub0));
    m_f->f.recorder.clear();
}

void TestStreamPage::copyTo(const char* button, const QList<int>& boxes, const QList<QByteArray>& replies)
{
    child<QPushButton>(page(), button)->click();
    QSysCnfChannelSel* chooser = stream()->channelChooser();
    QVERIFY(chooser->isVisible());
    for (int n : boxes)
        chooser->channelBox(n)->click();
    for (const QByteArray& r : replies)
        reply(2560, r);
    child<QPushButton>(chooser, "m_OKBtn")->click();
}

void TestStreamPage::showingAsksCapabilitiesThenEncoding()
{
    open();
    // Filling the channel combo asks for channel 1 once, and nothing else yet.
    QCOMPARE(m_f->sets(2561), QList<QByteArray>{request(0)});
    QVERIFY(m_f->sets(2560).isEmpty());
    QCOMPARE(comboTexts("m_cbxIPChannel"), QString("1 2 3 4 5"));

    reply(2561, caps(0));
    QCOMPARE(m_f->sets(2560), QList<QByteArray>{StreamFormatXml::encodeRequest(0)});
    QCOMPARE(comboTexts("m_cbxMainEncodeFormat"), QString("H265 H264"));
    QCOMPARE(comboTexts("m_cbxMainResolution"), QString("1920*1080 1280*720"));
    QCOMPARE(comboTexts("m_cbxSubResolution"), QString("704*576 352*288"));
    // The load's own forms of the ranges, the last entry of each stream's.
    QCOMPARE(child<QLabel>(page(), "m_labelMainBitRateInfo")->text(), QString("(512-4096)"));
    QCOMPARE(child<QLabel>(page(), "m_labelSubBitRateInfo")->text(), QString("[128~1024]"));
    QCOMPARE(comboTexts("m_cbxSubFrameRate"), QString("5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25"));

    reply(2560, encode(0, 1, kMain0, kSub0));
    QCOMPARE(combo("m_cbxMainResolution")->currentText(), QString("1280*720"));
    QCOMPARE(combo("m_cbxMainEncodeFormat")->currentText(), QString("H264"));
    QCOMPARE(combo("m_cbxMainBitrateControl")->currentIndex(), 1);
    QCOMPARE(edit("m_lineEditMainInitquant")->text(), QString("30"));
    QCOMPARE(edit("m_lineEditMainBitRate")->text(), QString("2048"));
    QCOMPARE(combo("m_cbxMainFrameRate")->currentText(), QString("20"));
    QCOMPARE(combo("m_cbxSubResolution")->currentText(), QString("352*288"));
    QCOMPARE(combo("m_cbxLockedConfig")->currentIndex(), 1);
    QCOMPARE(child<QLabel>(page(), "m_labelMainBitRateInfo")->text(), QString("[512~4096]"));

    // A pair no entry has leaves the range and the frame rates; one that
    // has refills them at its default.
    combo("m_cbxMainResolution")->setCurrentIndex(0); // 1920*1080 in H264
    QCOMPARE(child<QLabel>(page(), "m_labelMainBitRateInfo")->text(), QString("[512~4096]"));
    QCOMPARE(combo("m_cbxMainFrameRate")->count(), 30);
    combo("m_cbxMainEncodeFormat")->setCurrentIndex(0); // H265
    QCOMPARE(child<QLabel>(page(), "m_labelMainBitRateInfo")->text(), QString("[1024~8192]"));
    QCOMPARE(combo("m_cbxMainFrameRate")->count(), 25);
    QCOMPARE(combo("m_cbxMainFrameRate")->currentText(), QString("25"));
}

void TestStreamPage::applyChecksTheRanges_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("sent");
    QTest::newRow("I frame 0") << "m_lineEditMainInitquant" << "0" << false;
    QTest::newRow("I frame 201") << "m_lineEditMainInitquant" << "201" << false;
    QTest::newRow("I frame 1") << "m_lineEditMainInitquant" << "1" << true;
    QTest::newRow("I frame 200") << "m_lineEditMainInitquant" << "200" << true;
    QTest::newRow("sub I frame empty") << "m_lineEditSubInitquant" << "" << false;
    QTest::newRow("main below") << "m_lineEditMainBitRate" << "511" << false;
    QTest::newRow("main lowest") << "m_lineEditMainBitRate" << "512" << true;
    QTest::newRow("main highest") << "m_lineEditMainBitRate" << "4096" << true;
    QTest::newRow("main above") << "m_lineEditMainBitRate" << "4097" << false;
    QTest::newRow("sub below") << "m_lineEditSubBitRate" << "127" << false;
    QTest::newRow("sub highest") << "m_lineEditSubBitRate" << "1024" << true;
    QTest::newRow("sub above") << "m_lineEditSubBitRate" << "1025" << false;
}

void TestStreamPage::applyChecksTheRanges()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(bool, sent);
    load();
    edit(field.toLatin1().constData())->setText(value);
    apply();
    QCOMPARE(m_f->sets(2565).size(), sent ? 1 : 0);
    QCOMPARE(info(), sent ? QString() : QString("Input data is not legal!"));
    QCOMPARE(m_f->boxText(), sent ? QString("Config Success") : QString());
    if (sent)
        QVERIFY(m_f->sets(2565)[0].contains(field.endsWith("Initquant") ? "Initquant=\"" + value.toLatin1() + "\""
                                                                         : "BitRate=\"" + value.toLatin1() + "\""));
}

void TestStreamPage::nothingIsSentBeforeCapabilities()
{
    open();
    // Both ranges are 0 to 0 and no resolution is offered yet.
    for (const char* e : {"m_lineEditMainInitquant", "m_lineEditSubInitquant"})
        edit(e)->setText("50");
    for (const char* e : {"m_lineEditMainBitRate", "m_lineEditSubBitRate"})
        edit(e)->setText("000");
    apply();
    QCOMPARE(info(), QString("Input data is not legal!"));
    QVERIFY(m_f->sets(2565).isEmpty());
}

void TestStreamPage::applySendsUntranslatedValues()
{
    load();
    // What a Chinese user sees in the combos changes nothing on the wire.
    combo("m_cbxMainBitrateControl")->setItemText(1, QString::fromUtf8("\xe5\x8f\x98\xe7\xa0\x81\xe7\x8e\x87"));
    combo("m_cbxLockedConfig")->setCurrentIndex(1);
    apply();
    QCOMPARE(m_f->sets(2565),
             QList<QByteArray>{StreamFormatXml::writeBody({StreamFormatXml::block(0, 1, values(kMain0), values(kSub0))})});
    QCOMPARE(m_f->boxText(), QString("Config Success"));
}

void TestStreamPage::repliesOfAnotherChannelLeaveTheWidgets()
{
    load();
    reply(2560, encode(1, 1, "1920*1080 H265 CBR 60 8000 25", kSub0));
    QCOMPARE(combo("m_cbxMainResolution")->currentText(), QString("1280*720"));
    QCOMPARE(edit("m_lineEditMainBitRate")->text(), QString("2048"));
    QMap<int, ChannelEncodeRecord*> records;
    stream()->getChannelRecordMap(records);
    QCOMPARE(records.value(1)->mainBitRate, 8000);
    QCOMPARE(records.value(1)->lockPara, 1);

    // Capabilities of another channel neither show nor ask for its encoding.
    reply(2561, QByteArray(caps(3)).replace("1920*1080,H265", "3840*2160,H265"));
    QCOMPARE(comboTexts("m_cbxMainResolution"), QString("1920*1080 1280*720"));
    QVERIFY(m_f->sets(2560).isEmpty());
}

void TestStreamPage::copiesCoverTickedFilledAllowedChannels()
{
    load();
    // Boxes 2 to 5; channel 5's settings never come. While the chooser
    // holds the widgets, not even the shown channel's reply changes them.
    copyTo("m_btnChannelAllCopy", {2, 3, 4, 5},
           {encode(1, 1, kMain0, kSub0), encode(2, 0, kMain0, kSub0), encode(3, 0, kMain0, kSub0),
            encode(0, 1, "1920*1080 H265 CBR 99 5000 25", kSub0)});
    QCOMPARE(m_f->sets(2560).size(), 4);
    QVERIFY(stream()->holdsWidgets());
    QCOMPARE(combo("m_cbxMainResolution")->currentText(), QString("1280*720"));
    QCOMPARE(combo("m_cbxLockedConfig")->currentIndex(), 0);
    edit("m_lineEditMainBitRate")->setText("1000");
    apply();
    const EncodeStreamValues main = values("1280*720 H264 VBR 30 1000 20");
    // Channel 2 keeps its own lock; 3 is offline, 4 ONVIF, 5 unread.
    QCOMPARE(m_f->sets(2565), QList<QByteArray>{StreamFormatXml::writeBody(
                                  {StreamFormatXml::block(0, 0, main, values(kSub0)),
                                   StreamFormatXml::block(1, 1, main, values(kSub0))})});
    // A second Apply writes the shown channel alone.
    apply();
    QCOMPARE(m_f->sets(2565).size(), 2);
    QVERIFY(m_f->sets(2565)[1].startsWith("ChannelCount=1\r\n"));
}

void TestStreamPage::lockCopyKeepsTheChannelsStreams()
{
    load();
    m_f->f.recorder.results[2565] = -1;
    combo("m_cbxLockedConfig")->setCurrentIndex(1);
    copyTo("m_btnLockChannelAllCopy", {2}, {encode(1, 0, "1920*1080 H265 CBR 25 6000 25", "704*576 H264 VBR 20 300 12")});
    apply();
    QCOMPARE(m_f->boxText(), QString("Config Fail"));
    // Refused: the copy stays for the next Apply.
    m_f->f.recorder.results[2565] = 0;
    apply();
    const QList<QByteArray> sent = m_f->sets(2565);
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent[1], StreamFormatXml::writeBody({StreamFormatXml::block(0, 1, values(kMain0), values(kSub0)),
                                                  StreamFormatXml::block(1, 1, values("1920*1080 H265 CBR 25 6000 25"),
                                                                         values("704*576 H264 VBR 20 300 12"))}));
}

void TestStreamPage::refusedChannelLocksTheForm_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("message");
    QTest::newRow("offline") << 2 << "The device is not online";
    QTest::newRow("ONVIF") << 3 << "Onvif protocol access devices do not support channel setting functions";
}

void TestStreamPage::refusedChannelLocksTheForm()
{
    QFETCH(int, index);
    QFETCH(QString, message);
    load();
    combo("m_cbxIPChannel")->setCurrentIndex(index);
    QCOMPARE(info(), message);
    QVERIFY(m_f->sets(2561).isEmpty());
    QVERIFY(!child<QPushButton>(page(), "m_btnSave")->isEnabled());
    QVERIFY(!combo("m_cbxMainResolution")->isEnabled() && combo("m_cbxMainResolution")->count() == 0);
    QVERIFY(edit("m_lineEditMainBitRate")->text().isEmpty());
    QVERIFY(combo("m_cbxIPChannel")->isEnabled());
    // An allowed channel opens the form again.
    combo("m_cbxIPChannel")->setCurrentIndex(1);
    QCOMPARE(m_f->sets(2561), QList<QByteArray>{request(1)});
    QVERIFY(info().isEmpty() && child<QPushButton>(page(), "m_btnSave")->isEnabled());
}

void TestStreamPage::applyWithoutLoginSendsNothing()
{
    load();
    m_f->f.nvr->loginHandle = 0;
    apply();
    QCOMPARE(m_f->boxText(), QString("Please Login Device First!"));
    QVERIFY(m_f->f.recorder.sent.isEmpty());
}

void TestStreamPage::defaultTakesBestParametersOrTheDefaultEntries()
{
    open();
    // Two main defaults (slots 0 and 1) and a sub default (slot 2): the walk
    // stops after the slot that set both, the later main one winning.
    reply(2561, "<ChannelInfo>ChannelId=\"0\";<VideoCap CapList=\"1920*1080,H265,0,4096,1024,8192,25,1,25,0,1;"
                "1280*720,H264,0,2048,512,4096,20,1,30,0,1;704*576,H264,1,512,256,2048,15,1,25,0,1;"
                "352*288,H264,1,256,128,1024,10,5,25,0,1\"/></ChannelInfo>");
    reply(2560, encode(0, 0, "1920*1080 H265 CBR 50 4096 25", "352*288 H264 CBR 40 256 10"));
    child<QPushButton>(page(), "m_btnDefault")->click();
    QCOMPARE(combo("m_cbxMainResolution")->currentText() + " " + combo("m_cbxMainEncodeFormat")->currentText(),
             QString("1280*720 H264"));
    QCOMPARE(edit("m_lineEditMainBitRate")->text(), QString("2048"));
    QCOMPARE(child<QLabel>(page(), "m_labelMainBitRateInfo")->text(), QString("(512-4096)kbps"));
    QCOMPARE(combo("m_cbxSubResolution")->currentText(), QString("704*576"));
    QCOMPARE(edit("m_lineEditSubInitquant")->text(), QString("40")); // left as it was

    // With best parameters, those.
    reply(2561, caps(0, "<VideoBestParameter CapList=\"0,H265,1920*1080,VBR,25,3000,24;1,H264,352*288,CVBR,10,500,9\"/>"));
    child<QPushButton>(page(), "m_btnDefault")->click();
    QCOMPARE(combo("m_cbxMainResolution")->currentText() + " " + combo("m_cbxMainEncodeFormat")->currentText(),
             QString("1920*1080 H265"));
    QCOMPARE(edit("m_lineEditMainInitquant")->text() + " " + edit("m_lineEditMainBitRate")->text() + " "
                 + combo("m_cbxMainFrameRate")->currentText() + " " + combo("m_cbxMainBitrateControl")->currentText(),
             QString("25 3000 24 VBR"));
    QCOMPARE(edit("m_lineEditSubBitRate")->text() + " " + combo("m_cbxSubFrameRate")->currentText() + " "
                 + combo("m_cbxSubBitrateControl")->currentText(),
             QString("500 9 CVBR"));
    // The next channel's reply without them takes them away.
    reply(2561, caps(0));
    child<QPushButton>(page(), "m_btnDefault")->click();
    QCOMPARE(edit("m_lineEditMainBitRate")->text(), QString("4096"));
}

QTEST_MAIN(TestStreamPage)
#include "tst_streampage.moc"
