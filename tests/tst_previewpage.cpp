// The Preview page in a control whose recorder the test plays: a channel's
// display from its reply, the place and title checks of Apply, the copies
// through the chooser, and what each write sends byte for byte.
#include "tests/support/ChildWidget.h"
#include "tests/support/ConfigWindowFixture.h"

#include "common/TextHelpers.h"
#include "config/ChannelOsdXml.h"
#include "config/QSysCnfChannelSel.h"
#include "config/QSysCnfPreviewSetting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// "enable transparency timeX timeY week titleX titleY" and the texts.
QByteArray overlay(int channel, const char* numbers, const char* format, const QString& title,
                   const char* defaultTitle = "CH")
{
    // The string must hold seven numbers with single spaces between them: a doubled space would
    // add an empty entry and shift every later field. "1 2 0 0 1 1 1" gives enable 1, transparency
    // 2, time at 0/0, week 1 and title at 1/1.
    const QList<QByteArray> n = QByteArray(numbers).split(' ');
    // The title goes in as the hex digits of its GBK bytes, while format and default title are
    // pasted in unescaped, so they must not hold quotes or angle brackets. There is no enclosing
    // element, which lets a test join several overlays into one reply.
    return "<Overlay ChannelId=\"" + QByteArray::number(channel) + "\" Enable=\"" + n[0] + "\" Transparency=\"" + n[1]
           + "\"><TimeOverlay PosX=\"" + n[2] + "\" PosY=\"" + n[3] + "\" WeekDisplayEn=\"" + n[4] + "\" Format=\""
           + format + "\"/><TitleOverlay PosX=\"" + n[5] + "\" PosY=\"" + n[6] + "\" OsdTitle=\""
           + toGbkHex(title).toLatin1() + "\" DefaultOsdTitle=\"" + defaultTitle + "\"/></Overlay>";
}

// The expected side of a write, read from the same number string in the same order as overlay(),
// so one constant can describe both what the recorder reported and what must be sent back. The
// default title has no field here.
OsdBlock block(int channel, const char* numbers, const char* format, const QString& title)
{
    const QList<QByteArray> n = QByteArray(numbers).split(' ');
    OsdBlock b;
    b.channelId = channel;
    b.enable = n[0].toInt();
    b.transparency = n[1].toInt();
    b.timePosX = n[2].toInt();
    b.timePosY = n[3].toInt();
    b.weekDisplayEn = n[4].toInt();
    b.titlePosX = n[5].toInt();
    b.titlePosY = n[6].toInt();
    b.timeFormat = format;
    b.osdTitle = toGbkHex(title).toLatin1();
    return b;
}

// Time at 0/0 shows as Left-Top and title at 1/1 as Right-Bott, one at the top and one at the
// bottom, so an Apply with unchanged places passes the place check.
const char* kShown = "1 2 0 0 1 1 1";
const char* kFormat = "yy/mm/dd hh:mm:ss";

} // namespace

// Qt Test runs init() and cleanup() around every test function and every data row, so no window,
// record or recorded command carries over. Tests begin with open() when the missing report
// matters, otherwise with load().
class TestPreviewPage : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void showingAsksChannelOneAndShowsItsReply();
    void placeCheck_data();
    void placeCheck();
    void titleHoldsAtMost255Bytes();
    void applySendsTheShownChannelThenAsksForTheList();
    void titleCopyKeepsEachChannelsOwnDisplay();
    void settingsCopyKeepsEachChannelsOwnTitle();
    void refusedChannelLocksTheForm();
    void actionsNeedALoginAndARead();
    void defaultTakesTheShownChannelsTitle();

private:
    // Page 6 for a recorder of six channels: 4 offline, 5 over ONVIF.
    void open();
    // Shows channel 1 with its reply.
    void load();
    QWidget* page() const { return m_f->window()->page(6); }
    // The cast is unchecked: it holds only while tab 6 is the Preview page.
    QSysCnfPreviewSetting* preview() const { return static_cast<QSysCnfPreviewSetting*>(page()); }
    QString info() const { return child<QLabel>(page(), "m_lblTextInfo")->text(); }
    QComboBox* combo(const char* name) const { return child<QComboBox>(page(), name); }
    QLineEdit* title() const { return child<QLineEdit>(page(), "m_lineEditChannelName"); }
    void apply() { child<QPushButton>(page(), "m_btnSave")->click(); }
    // 2550 is the command that asks for a channel's display; the writes checked below go out as
    // 2555.
    void reply(const QByteArray& xml) { m_f->reply(2550, xml); }
    // The boxes are numbered from 1, but the ids on the wire from 0: box 2 leads to a request for
    // id 1.
    void copyTo(const char* button, const QList<int>& boxes, bool all, const QByteArray& replies);

    ConfigWindowFixture* m_f = nullptr;
};

void TestPreviewPage::init()
{
    m_f = new ConfigWindowFixture(7);
    DeviceRecord* nvr = m_f->f.nvr;
    nvr->channelCount = 6;
    ControlFixture::registry()->addChannels(nvr);
    for (int n = 1; n <= 6; ++n) {
        // The copy and refusal tests depend on these two exceptions: channel 4 has id 3 and
        // channel 5 has id 4 in replies and in the channel combo.
        m_f->f.channel(n)->onlineState = n == 4 ? 0 : 1;
        m_f->f.channel(n)->accessProtocol = n == 5 ? 1 : 0;
    }
    // Drops whatever the setup recorded, so the tests see only what the page sends.
    m_f->f.recorder.clear();
}

void TestPreviewPage::cleanup()
{
    delete m_f;
    m_f = nullptr;
}

void TestPreviewPage::open()
{
    m_f->window()->openAt(m_f->f.nvr, 4);
    m_f->window()->selectTab(6);
    // A failing QVERIFY in a helper leaves only the helper; the calling test is marked failed but
    // runs on.
    QVERIFY(page()->isVisible());
}

void TestPreviewPage::load()
{
    open();
    reply(overlay(0, kShown, kFormat, "Gate", "CH01"));
    // Forgets the query that opening the page sent, so later counts start from zero.
    m_f->f.recorder.clear();
}

void TestPreviewPage::copyTo(const char* button, const QList<int>& boxes, bool all, const QByteArray& replies)
{
    child<QPushButton>(page(), button)->click();
    QSysCnfChannelSel* chooser = preview()->channelChooser();
    QVERIFY(chooser->isVisible());
    if (all)
        chooser->allBox()->click();
    for (int n : boxes)
        chooser->channelBox(n)->click();
    // The reports are played while the chooser is still open, before OK is clicked.
    reply(replies);
    child<QPushButton>(chooser, "m_OKBtn")->click();
}

void TestPreviewPage::showingAsksChannelOneAndShowsItsReply()
{
    open();
    // Comparing the whole list also catches a second, needless query.
    QCOMPARE(m_f->sets(2550), QList<QByteArray>{ChannelOsdXml::requestBody(0)});
    reply(overlay(0, kShown, kFormat, QString::fromUtf8("\xe5\xa4\xa7\xe9\x97\xa8")));
    QCOMPARE(combo("m_cbxOsdDisplay")->currentIndex(), 1);
    QCOMPARE(combo("m_cbxOverlyingInfo")->currentIndex(), 2);
    QCOMPARE(combo("m_cbxTimePosition")->currentText(), QString("Left-Top"));
    QCOMPARE(combo("m_cbxTitlePosition")->currentText(), QString("Right-Bott"));
    QCOMPARE(combo("m_cbxTimeFormat")->currentText(), QString(kFormat));
    QVERIFY(child<QCheckBox>(page(), "m_ShowWeekChkBox")->isChecked());
    QCOMPARE(title()->text(), QString::fromUtf8("\xe5\xa4\xa7\xe9\x97\xa8"));

    // An unknown format or place leaves its combo; a display switched off
    // locks what it shows.
    reply(overlay(0, "0 0 0 2 0 1 1", "dd.mm.yyyy", "Gate"));
    QCOMPARE(combo("m_cbxTimeFormat")->currentText(), QString(kFormat));
    QCOMPARE(combo("m_cbxTimePosition")->currentText(), QString("Left-Top"));
    QVERIFY(!child<QCheckBox>(page(), "m_ShowWeekChkBox")->isChecked());
    QVERIFY(!combo("m_cbxTitlePosition")->isEnabled() && !title()->isEnabled());
    // The display combo itself must stay usable, or a display that is off could never be switched
    // on again.
    QVERIFY(combo("m_cbxOsdDisplay")->isEnabled());
    combo("m_cbxOsdDisplay")->setCurrentIndex(1);
    QVERIFY(combo("m_cbxTitlePosition")->isEnabled() && title()->isEnabled());

    // Another channel's report fills its record only.
    reply(overlay(1, "1 0 1 1 0 0 0", kFormat, "Yard"));
    // "Gate" came with the previous report for id 0; the report for id 1 must not replace it.
    QCOMPARE(title()->text(), QString("Gate"));
    QMap<int, ChannelOsdRecord*> records;
    preview()->getChannelRecordMap(records);
    // The map is keyed by the id on the wire, so key 1 is the second channel.
    QCOMPARE(records.value(1)->filled, 1);
    QCOMPARE(records.value(1)->timePosX, 1);
}

void TestPreviewPage::placeCheck_data()
{
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("titlePlace");
    QTest::addColumn<bool>("sent");
    // When both are shown, one must be at the top and the other at the bottom; left and right do
    // not count. A hidden one cannot clash.
    QTest::newRow("both at the top") << "Left-Top" << "Right-Top" << false;
    QTest::newRow("one place") << "Right-Top" << "Right-Top" << false;
    QTest::newRow("both at the bottom") << "Right-Bott" << "Left-Bott" << false;
    QTest::newRow("top and bottom") << "Left-Top" << "Left-Bott" << true;
    QTest::newRow("time hidden") << "None" << "Left-Top" << true;
    QTest::newRow("both hidden") << "None" << "None" << true;
}

void TestPreviewPage::placeCheck()
{
    QFETCH(QString, time);
    QFETCH(QString, titlePlace);
    QFETCH(bool, sent);
    load();
    combo("m_cbxTimePosition")->setCurrentText(time);
    combo("m_cbxTitlePosition")->setCurrentText(titlePlace);
    apply();
    // load() cleared the recorder, so a refused Apply leaves exactly zero writes.
    QCOMPARE(m_f->sets(2555).size(), sent ? 1 : 0);
    QCOMPARE(info(), sent ? QString() : QString("The time and title must be in a different horizontal position!"));
}

void TestPreviewPage::titleHoldsAtMost255Bytes()
{
    load();
    const QString big = QString::fromUtf8("\xe5\xa4\xa7");
    // Each of the 127 characters takes two bytes in GBK and the letter one: 127 * 2 + 1 = 255, the
    // longest title allowed.
    title()->setText(QString(127, big[0]) + "A"); // 255 GBK bytes
    apply();
    QCOMPARE(m_f->sets(2555).size(), 1);
    // The closing quote is part of the match, so a title cut short or padded would fail.
    QVERIFY(m_f->sets(2555)[0].contains("OsdTitle=\"" + toGbkHex(title()->text()).toLatin1() + "\""));
    reply(overlay(0, kShown, kFormat, "Gate"));
    // 128 * 2 = 256, one byte too many. The recorder is not cleared in between, so the count below
    // stays at 1.
    title()->setText(QString(128, big[0]));
    apply();
    QCOMPARE(m_f->sets(2555).size(), 1);
    QCOMPARE(info(), QString("Maximum support input Two hundred and fifty-five bytes,\none chinese character is two bytes."));
}

void TestPreviewPage::applySendsTheShownChannelThenAsksForTheList()
{
    load();
    // What a Chinese user sees in the format combo changes nothing on the wire.
    combo("m_cbxTimeFormat")->setItemText(3, QString::fromUtf8("\xe5\xb9\xb4/\xe6\x9c\x88/\xe6\x97\xa5"));
    title()->setText("North gate");
    apply();
    QCOMPARE(m_f->sets(2555), QList<QByteArray>{ChannelOsdXml::setBody({block(0, kShown, kFormat, "North gate")}, true)});
    QCOMPARE(m_f->boxText(), QString("Config Success"));
    // The order matters: the write first, then the request for the list.
    QCOMPARE(m_f->f.recorder.commands(), (QList<int>{2555, 3803}));
    QMap<int, ChannelOsdRecord*> records;
    preview()->getChannelRecordMap(records);
    // A successful write marks the record as not filled but leaves its id in place.
    QCOMPARE(records.value(0)->filled, 0);
    QCOMPARE(records.value(0)->channelId, 0);

    // A refused write keeps everything.
    m_f->f.recorder.results[2555] = -1;
    m_f->f.recorder.clear();
    // No new report is played after the first write, yet this Apply still goes out: the cleared
    // mark does not hold it back.
    apply();
    QCOMPARE(m_f->boxText(), QString("Config Fail"));
    // After a failed write the list is not asked for again.
    QCOMPARE(m_f->f.recorder.commands(), QList<int>{2555});
}

void TestPreviewPage::titleCopyKeepsEachChannelsOwnDisplay()
{
    load();
    // "All" asks once for every channel; channel 6's report does not come.
    copyTo("m_btnChannelNameCopy", {}, true,
           overlay(0, "0 0 0 0 0 0 0", "yyyy-mm-dd hh:mm:ss", "Other") + overlay(1, "1 3 1 0 0 0 1", kFormat, "Yard")
               + overlay(2, "1 1 0 1 1 1 0", "hh:mm:ss dd-mm-yyyy", "Back") + overlay(3, kShown, kFormat, "Off")
               + overlay(4, kShown, kFormat, "Onvif"));
    // Id 255 asks for all channels in a single request.
    QCOMPARE(m_f->sets(2550), QList<QByteArray>{ChannelOsdXml::requestBody(255)});
    // While copying, the shown channel's widgets stay as they were.
    QCOMPARE(title()->text(), QString("Gate"));
    QCOMPARE(combo("m_cbxOsdDisplay")->currentIndex(), 1);
    title()->setText("Gate 2");
    apply();
    // Ids 1 and 2 take the new title and keep their own numbers and format. Id 0 is written from
    // the form, not from its late report. Ids 3 and 4 did report but are left out, being offline
    // and ONVIF; id 5 never reported.
    QCOMPARE(m_f->sets(2555), QList<QByteArray>{ChannelOsdXml::setBody(
                                  {block(0, kShown, kFormat, "Gate 2"), block(1, "1 3 1 0 0 0 1", kFormat, "Gate 2"),
                                   block(2, "1 1 0 1 1 1 0", "hh:mm:ss dd-mm-yyyy", "Gate 2")},
                                  true)});
}

void TestPreviewPage::settingsCopyKeepsEachChannelsOwnTitle()
{
    load();
    copyTo("m_btnChannelAllCopy", {2}, false, overlay(1, "1 3 1 0 0 0 1", kFormat, "Yard"));
    QCOMPARE(m_f->sets(2550), QList<QByteArray>{ChannelOsdXml::requestBody(1)});
    QVERIFY(preview()->isCopying());
    apply();
    // The reverse of the title copy: id 1 gives up its own "1 3 1 0 0 0 1" for the shown settings
    // but keeps "Yard".
    QCOMPARE(m_f->sets(2555), QList<QByteArray>{ChannelOsdXml::setBody(
                                  {block(0, kShown, kFormat, "Gate"), block(1, kShown, kFormat, "Yard")}, true)});
}

void TestPreviewPage::refusedChannelLocksTheForm()
{
    load();
    // The combo counts from 0, so index 4 is channel 5, the ONVIF one, and index 3 below is the
    // offline channel 4.
    combo("m_cbxIPChannel")->setCurrentIndex(4);
    QCOMPARE(info(), QString("Onvif protocol access devices do not support channel setting functions"));
    QVERIFY(m_f->sets(2550).isEmpty());
    QVERIFY(title()->text().isEmpty() && !title()->isEnabled());
    QCOMPARE(combo("m_cbxOsdDisplay")->currentIndex(), 0);
    QVERIFY(!child<QPushButton>(page(), "m_btnSave")->isEnabled());
    combo("m_cbxIPChannel")->setCurrentIndex(3);
    QCOMPARE(info(), QString("The device is not online"));
    // The line is cleared and the form enabled before the request goes out.
    QString infoAtRequest = QStringLiteral("not sent");
    bool enabledAtRequest = false;
    // The hook runs while the request is being sent, the one moment that shows the order; the
    // final state would look the same either way. If it never ran, "not sent" would remain and
    // fail the comparison.
    m_f->f.recorder.onSend = [&](const RequestRecorder::Sent&) {
        infoAtRequest = info();
        enabledAtRequest = title()->isEnabled() && combo("m_cbxOsdDisplay")->isEnabled()
                           && child<QPushButton>(page(), "m_btnSave")->isEnabled();
    };
    combo("m_cbxIPChannel")->setCurrentIndex(1);
    // The hook refers to local variables, so it must be gone before they are.
    m_f->f.recorder.onSend = nullptr;
    QCOMPARE(infoAtRequest, QString());
    QVERIFY(enabledAtRequest);
    QVERIFY(info().isEmpty() && child<QPushButton>(page(), "m_btnSave")->isEnabled());
    // One request in all: neither refused channel was asked.
    QCOMPARE(m_f->sets(2550), QList<QByteArray>{ChannelOsdXml::requestBody(1)});
}

void TestPreviewPage::actionsNeedALoginAndARead()
{
    open();
    // Before the channel's report the form holds no settings of the recorder.
    apply();
    QCOMPARE(m_f->boxText(), QString("The settings have not been read from the device yet!"));
    // Hides the box so that the next check cannot be met by this message still showing.
    m_f->window()->messageBox()->hide();
    m_f->f.nvr->loginHandle = 0;
    // Still no report has come, so for Apply the login message must win over the one about unread
    // settings.
    for (const char* button : {"m_btnSave", "m_btnChannelNameCopy", "m_btnChannelAllCopy"}) {
        child<QPushButton>(page(), button)->click();
        QCOMPARE(m_f->boxText(), QString("Please Login Device First!"));
        m_f->window()->messageBox()->hide();
    }
    QVERIFY(!preview()->channelChooser()->isVisible());
    QVERIFY(m_f->sets(2555).isEmpty());
}

void TestPreviewPage::defaultTakesTheShownChannelsTitle()
{
    load();
    // A later report with another default, "CH02", shows that Default uses the channel on display
    // and not the last one reported.
    reply(overlay(1, kShown, kFormat, "Yard", "CH02"));
    combo("m_cbxTimePosition")->setCurrentIndex(3);
    child<QPushButton>(page(), "m_btnDefault")->click();
    QCOMPARE(title()->text(), QString("CH01"));
    QCOMPARE(combo("m_cbxTimePosition")->currentText() + " " + combo("m_cbxTitlePosition")->currentText(),
             QString("Left-Top Right-Bott"));
    QCOMPARE(combo("m_cbxOverlyingInfo")->currentIndex(), 0);
    apply();
    // The default places pass the place check, and the count covers both the Default click and
    // Apply: one write in total.
    QCOMPARE(m_f->sets(2555).size(), 1);
}

// Creates the QApplication that widgets need before the tests run.
QTEST_MAIN(TestPreviewPage)
#include "tst_previewpage.moc"
