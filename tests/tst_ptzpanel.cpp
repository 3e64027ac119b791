// The PTZ panel inside a control whose recorder the test plays: its form,
// press and release, auto, speed, the capability buttons and the answers
// of status 21.
#include "tests/support/ControlFixture.h"

#include "common/AppFolder.h"
#include "liveview/MainView.h"
#include "liveview/MainviewDeviceList.h"
#include "liveview/MainviewVideoWidget.h"
#include "liveview/VideoForm.h"
#include "ptz/MainviewPTZWidget.h"
#include "ptz/PTZPresetWidget.h"
#include "ptz/WatchPresetDlg.h"
#include "tests/PtzTestSupport.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QtTest>

namespace {

// Written out here without PtzCommands, so the panel is checked against the bytes themselves and
// not against the builder it may share a mistake with.
QByteArray panTilt(const char* name, int speed)
{
    const QByteArray s = QByteArray::number(speed), b(23, ' ');
    return "<xml>" + b + "<cmd>" + name + "</cmd>" + b + "<panspeed>" + s + "</panspeed>" + b
           + "<tiltspeed>" + s + "</tiltspeed>\t\t\t\t\t\t</xml>";
}

QByteArray lens(const char* name)
{
    const QByteArray b(28, ' ');
    return "<xml>" + b + "<cmd>" + name + "</cmd>" + b + "</xml>";
}

// Letting go of a button and switching auto off both send this text.
const QByteArray kStop = "<xml><cmd>stop</cmd></xml>";

} // namespace

// The fixture plays the recorder's side and SentTexts keeps what goes out to it. A test puts a
// channel on the tile with playChannel, works the real buttons, then compares the kept texts; in
// the other direction answer hands in a status 21 and the panel's state is read.
class TestPtzPanel : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls init and cleanup around every test function and every row of a table, so no
    // setting, flag or list carries over from one row to the next.
    void init();
    void cleanup();

    void formAsBuilt();
    void pressMovesReleaseStops_data();
    void pressMovesReleaseStops();
    void idleTileSendsNothing();
    void autoSwitchesOnAndOff();
    void capabilityButtons_data();
    void capabilityButtons();
    void presetAnswersFillThePage();
    void answersOfOtherLoginsAreIgnored();
    void guardReachesTheWatchDialog();
    void locusOrbitAndLocateAreKept();
    void advancedCommandIsLoggedAndSent();
    void speedBandIsPainted();

private:
    // The panel and the grid are looked up anew through the control, since each test has its own
    // fixture and a kept pointer would outlive it.
    MainviewPTZWidget* panel() const { return m_f->control->mainView()->deviceList()->ptzPanel(); }
    MainviewVideoWidget* grid() const { return m_f->control->mainView()->videoWidget(); }
    template <typename T>
    T* find(const char* name) const { return panel()->findChild<T*>(name); }
    QPushButton* button(const char* name) const { return find<QPushButton>(name); }
    // Opens the channel and makes sure the selected tile plays it, because the panel sends to the
    // device of that tile. Clearing at the end drops whatever was recorded before, so the tests
    // can count from their own first click.
    void playChannel(int n)
    {
        QCOMPARE(grid()->openChannel(m_f->channel(n)), 0);
        QVERIFY(grid()->getSelected()->isPlaying());
        QCOMPARE(grid()->getSelected()->getDevice(), m_f->channel(n));
        m_sent->clear();
    }
    // Posting and delivering are two steps; after the second one the panel has taken the answer in
    // and can be checked. Without a handle given, the answer belongs to the fixture's own login.
    void answer(const char* text, int handle = ControlFixture::kHandle)
    {
        postStatus(m_f->control, handle, 21, text);
        deliver(m_f->control);
    }

    ControlFixture* m_f = nullptr;
    SentTexts* m_sent = nullptr;
};

// The login comes before the recorder of sent texts is made. With a single tile there is no doubt
// which one is selected.
void TestPtzPanel::init()
{
    m_f = new ControlFixture;
    m_f->loginSucceeds();
    m_f->status(50, "4");
    m_sent = new SentTexts;
    grid()->setSplitCount(1);
    // isVisible is false for a child as long as its panel is not shown, and capabilityButtons
    // relies on it.
    panel()->show();
}

// Taken down in the reverse order of init, so the recorder of sent texts is gone before the
// control it listened to.
void TestPtzPanel::cleanup()
{
    delete m_sent;
    m_sent = nullptr;
    delete m_f;
    m_f = nullptr;
}

void TestPtzPanel::formAsBuilt()
{
    QCOMPARE(panel()->size(), QSize(225, 405));
    // Names, places and tips in one table: a pad of three by three on the left, three rows of
    // plus, icon and minus on the right. The icons in the middle have no tip. Positions are listed
    // and not computed, as m_btnRangeSub stands at 70 while its row is at 69.
    const struct {
        const char* name;
        QPoint at;
        const char* tip;
    } buttons[] = {{"m_btnLeftUp", {7, 7}, "Upper left"},      {"m_btnUp", {39, 7}, "Up"},
                   {"m_btnRightUp", {71, 7}, "Upper right"},   {"m_btnLeft", {7, 37}, "Left"},
                   {"m_btnAuto", {39, 37}, "Auto"},            {"m_btnRight", {71, 37}, "Right"},
                   {"m_btnLeftDown", {7, 69}, "Left lower"},   {"m_btnDown", {39, 69}, "Down"},
                   {"m_btnRightDown", {71, 69}, "Low right"},  {"m_btnLightAdd", {120, 7}, "Exposure+"},
                   {"m_btnLight", {152, 7}, ""},               {"m_btnLightSub", {184, 7}, "Exposure-"},
                   {"m_btnFocusAdd", {120, 37}, "Focus+"},     {"m_btnFocus", {152, 37}, ""},
                   {"m_btnFocusSub", {184, 37}, "Focus-"},     {"m_btnRangeAdd", {120, 69}, "Aperture+"},
                   {"m_btnRange", {152, 69}, ""},              {"m_btnRangeSub", {184, 70}, "Aperture-"}};
    for (const auto& b : buttons) {
        QPushButton* w = button(b.name);
        // A missing button ends the test here with its name in the message, before the null
        // pointer is used.
        QVERIFY2(w, b.name);
        QCOMPARE(w->geometry(), QRect(b.at, QSize(26, 26)));
        QCOMPARE(w->toolTip(), QString(b.tip));
        QVERIFY(w->text().isEmpty());
        QCOMPARE(w->focusPolicy(), Qt::NoFocus);
    }
    QVERIFY(button("m_btnUp")->styleSheet().contains(imagePath("ptz_upA.png")));
    QVERIFY(button("m_btnLight")->styleSheet().count(imagePath("ptz_light.png")) == 3);

    // The range 1 to 10 is the one the pan and tilt texts are checked for, and speed() has to
    // follow the slider's start value.
    auto* slider = find<QSlider>("m_sldSpeed");
    QCOMPARE(slider->geometry(), QRect(39, 107, 140, 21));
    QCOMPARE(slider->minimum(), 1);
    QCOMPARE(slider->maximum(), 10);
    QCOMPARE(slider->value(), 5);
    QCOMPARE(slider->focusPolicy(), Qt::NoFocus);
    QCOMPARE(panel()->speed(), 5);

    // The advanced row is built, filled and hidden.
    auto* advanced = find<QComboBox>("m_cbBAdvancePtz");
    // An item's position is the index of its command, so the box needs all 40 in the same order;
    // advancedCommandIsLoggedAndSent picks number 10 by this rule.
    QCOMPARE(advanced->count(), 40);
    QCOMPARE(advanced->itemText(0), QString("Black and white mode"));
    QCOMPARE(advanced->itemText(39), QString("Wide dynamic off"));
    QCOMPARE(advanced->currentIndex(), 0);
    QCOMPARE(find<QLabel>("m_lblAdvancePtz")->text(), QString(" Advanced"));
    // isHidden asks about the widget's own state. The negation of isVisible would also hold if
    // merely a parent were not shown.
    QVERIFY(advanced->isHidden() && find<QLabel>("m_lblAdvancePtz")->isHidden()
            && button("m_btnAdvancePtz")->isHidden());

    QCOMPARE(button("m_btnPreset")->text(), QString("Preset point"));
    QCOMPARE(button("m_btnOrbit")->text(), QString("Track"));
    QCOMPARE(button("m_btnCruise")->text(), QString("cruise"));
    QVERIFY(button("m_btnAdvanced")->text().isEmpty());
    QCOMPARE(find<QWidget>("horizontalLayoutWidget")->geometry(), QRect(0, 160, 211, 31));
    auto* bar = find<QHBoxLayout>("horizontalLayout");
    QCOMPARE(bar->spacing(), 2);
    QCOMPARE(bar->contentsMargins(), QMargins());
    QCOMPARE(QList<int>({bar->stretch(0), bar->stretch(1), bar->stretch(2), bar->stretch(3)}),
             QList<int>({3, 2, 2, 4}));
    QCOMPARE(bar->itemAt(3)->widget(), static_cast<QWidget*>(button("m_btnAdvanced")));

    auto* pages = find<QStackedWidget>("m_PTZStackedWidget");
    QCOMPARE(pages->geometry(), QRect(0, 190, 211, 211));
    QCOMPARE(pages->count(), 3);
    QCOMPARE(pages->widget(2), static_cast<QWidget*>(panel()->presetPage()));
    QCOMPARE(pages->currentWidget()->objectName(), QString("page_4"));
    // The number given to showPage is not the index in the stack: page 3 lies at index 1, and page
    // 1, the preset page, at index 2.
    panel()->showPage(3);
    QCOMPARE(pages->currentIndex(), 1);
    panel()->showPage(1);
    QCOMPARE(pages->currentIndex(), 2);
}

void TestPtzPanel::pressMovesReleaseStops_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("text");
    // Pan and tilt texts carry the speed 7 that the test sets on the slider. The lens texts
    // further down have no speed in them.
    QTest::newRow("up") << "m_btnUp" << panTilt("up", 7);
    QTest::newRow("down") << "m_btnDown" << panTilt("down", 7);
    QTest::newRow("left") << "m_btnLeft" << panTilt("left", 7);
    QTest::newRow("right") << "m_btnRight" << panTilt("right", 7);
    QTest::newRow("left up") << "m_btnLeftUp" << panTilt("left_up", 7);
    QTest::newRow("right up") << "m_btnRightUp" << panTilt("right_up", 7);
    QTest::newRow("left down") << "m_btnLeftDown" << panTilt("left_down", 7);
    QTest::newRow("right down") << "m_btnRightDown" << panTilt("right_down", 7);
    // The button names do not tell the command: the Light pair sends the iris texts and the Range
    // pair the zoom texts.
    QTest::newRow("exposure+") << "m_btnLightAdd" << lens("IrisOpenAutoOff");
    QTest::newRow("exposure-") << "m_btnLightSub" << lens("IrisCloseAutoOff");
    QTest::newRow("focus+") << "m_btnFocusAdd" << lens("FocusFarAutoOff");
    QTest::newRow("focus-") << "m_btnFocusSub" << lens("FocusNearAutoOff");
    QTest::newRow("aperture+") << "m_btnRangeAdd" << lens("zoomwide");
    QTest::newRow("aperture-") << "m_btnRangeSub" << lens("zoomtele");
}

void TestPtzPanel::pressMovesReleaseStops()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, text);
    // The id in the text counts from 0, so the fixture's channel 3 goes out as channelid 2.
    playChannel(3);
    find<QSlider>("m_sldSpeed")->setValue(7);
    QPushButton* b = button(name.toLatin1().constData());
    // Press and release are sent apart, as a click would hide which of the two sent which text.
    QTest::mousePress(b, Qt::LeftButton);
    QCOMPARE(m_sent->texts, QList<QByteArray>{"<channelid>2</channelid>\n" + text});
    // The speed at the press counts; a change while held sends nothing.
    find<QSlider>("m_sldSpeed")->setValue(2);
    QCOMPARE(m_sent->texts.size(), 1);
    QTest::mouseRelease(b, Qt::LeftButton);
    // value(1) gives an empty text if nothing was sent on release, so the comparison fails cleanly
    // instead of reading past the list.
    QCOMPARE(m_sent->texts.value(1), "<channelid>2</channelid>\n" + kStop);
    QCOMPARE(m_sent->handles, (QList<int>{ControlFixture::kHandle, ControlFixture::kHandle}));
    QCOMPARE(m_sent->texts.size(), 2);
}

void TestPtzPanel::idleTileSendsNothing()
{
    // One button of each sort: move, lens, auto and icon. A click is a press and a release, so
    // this covers the stop text too.
    for (const char* name : {"m_btnUp", "m_btnRangeAdd", "m_btnAuto", "m_btnLight"}) {
        QTest::mouseClick(button(name), Qt::LeftButton);
    }
    QVERIFY(m_sent->texts.isEmpty());
    QVERIFY(!panel()->isAutoOn());
    // The address is a mere marker and must not be followed. It shows that a failed lookup sets
    // the pointer to null and does not just leave it alone.
    DeviceRecord* dev = reinterpret_cast<DeviceRecord*>(1);
    QCOMPARE(panel()->getSelectedDevice(&dev), -2);
    QVERIFY(!dev);
    // A row icon sends nothing either.
    playChannel(1);
    QTest::mouseClick(button("m_btnFocus"), Qt::LeftButton);
    QVERIFY(m_sent->texts.isEmpty());
    QCOMPARE(panel()->getSelectedDevice(&dev), 0);
    QCOMPARE(dev, m_f->channel(1));
}

void TestPtzPanel::autoSwitchesOnAndOff()
{
    playChannel(2);
    // The first click takes the speed of that moment, 10. Moving the slider to 1 in between sends
    // nothing, and the second click sends the plain stop, which has no speed.
    find<QSlider>("m_sldSpeed")->setValue(10);
    QTest::mouseClick(button("m_btnAuto"), Qt::LeftButton);
    QVERIFY(panel()->isAutoOn());
    find<QSlider>("m_sldSpeed")->setValue(1);
    QTest::mouseClick(button("m_btnAuto"), Qt::LeftButton);
    QVERIFY(!panel()->isAutoOn());
    // commands() gives the texts without the channelid line that heads the entries in texts.
    QCOMPARE(m_sent->commands(), (QList<QByteArray>{panTilt("auto", 10), kStop}));
    // A refused send still flips the flag: the camera tells nothing back.
    m_sent->result = -1;
    QTest::mouseClick(button("m_btnAuto"), Qt::LeftButton);
    QVERIFY(panel()->isAutoOn());
    // With the tile stopped the click does nothing, the flag stays.
    grid()->stopAll();
    m_sent->clear();
    QTest::mouseClick(button("m_btnAuto"), Qt::LeftButton);
    QVERIFY(panel()->isAutoOn());
    QVERIFY(m_sent->texts.isEmpty());
}

void TestPtzPanel::capabilityButtons_data()
{
    QTest::addColumn<int>("orbit");
    QTest::addColumn<int>("iot");
    QTest::addColumn<bool>("pages");
    QTest::addColumn<bool>("watch");
    // The iot flag wins: the page buttons show with orbit set and iot clear, the watch button
    // shows whenever iot is set.
    QTest::newRow("orbit only") << 1 << 0 << true << false;
    QTest::newRow("iot") << 1 << 1 << false << true;
    QTest::newRow("iot only") << 0 << 1 << false << true;
    QTest::newRow("neither") << 0 << 0 << false << false;
}

void TestPtzPanel::capabilityButtons()
{
    QFETCH(int, orbit);
    QFETCH(int, iot);
    QFETCH(bool, pages);
    QFETCH(bool, watch);
    DeviceRecord* ch = m_f->channel(2);
    // The flags are set on the record first, because resetForDevice decides by them which buttons
    // to show.
    ch->ptzOrbitLocusLocate = uint8_t(orbit);
    ch->iotPtzControl = uint8_t(iot);
    playChannel(2);
    panel()->resetForDevice();
    for (const char* name : {"m_btnOrbit", "m_btnCruise", "m_btnAdvanced"})
        QCOMPARE(button(name)->isVisible(), pages);
    QCOMPARE(panel()->presetPage()->watchButton()->isVisible(), watch);
    // Their pages do not exist.
    const int index = find<QStackedWidget>("m_PTZStackedWidget")->currentIndex();
    // The reset also brings the preset page to the front; a new form starts on page_4.
    QCOMPARE(index, 2);
    // click() works on hidden buttons as well, so this covers the rows in which they are not
    // shown.
    for (const char* name : {"m_btnOrbit", "m_btnCruise", "m_btnAdvanced"})
        button(name)->click();
    QCOMPARE(find<QStackedWidget>("m_PTZStackedWidget")->currentIndex(), index);

    // Without a device the buttons stay as they were.
    grid()->stopAll();
    // Without a playing tile the reset changes no button, but the preset page still has to let go
    // of its device.
    panel()->resetForDevice();
    QCOMPARE(button("m_btnOrbit")->isVisible(), pages);
    QCOMPARE(panel()->presetPage()->watchButton()->isVisible(), watch);
    QVERIFY(!panel()->presetPage()->device());
}

void TestPtzPanel::presetAnswersFillThePage()
{
    playChannel(2);
    panel()->resetForDevice();
    // Goes the whole way from the status to the visible rows: the list is read, stored in the
    // panel and passed to the page, which puts "Preset point:" before each entry.
    answer("<PresetList>\n3^1^2^3^\n</PresetList>");
    QCOMPARE(panel()->presetPage()->rowTexts(),
             (QStringList{"Preset point:1", "Preset point:2", "Preset point:3"}));
    QCOMPARE(panel()->presetPage()->device(), m_f->channel(2));
    QCOMPARE(panel()->presetList().size(), 3);

    // Every form of the list: names, line feeds inside the body, an early end.
    answer("x\n4^Gate^Yard 2^\n#5^\n9^\ny");
    QCOMPARE(panel()->presetPage()->rowTexts(),
             (QStringList{"Preset point:Gate", "Preset point:Yard 2", "Preset point:#5", "Preset point:9"}));
    answer("x\n3^1^^3^\ny");
    QCOMPARE(panel()->presetPage()->rowTexts(), QStringList{"Preset point:1"});

    // Rejected lists leave the page as it was.
    char noCaret[] = "x\n3 1 2\ny";
    char noLineFeed[] = "3^1^2^";
    VEC_PTZPRESET list = panel()->presetList();
    // Called directly to see the codes: -2 without a caret, -3 without a line feed, -1 for a null
    // text. The text is a writable array because the parameter is not const.
    QCOMPARE(panel()->AnalyzeData(noCaret, list), -2);
    QCOMPARE(panel()->AnalyzeData(noLineFeed, list), -3);
    QCOMPARE(panel()->AnalyzeData(nullptr, list), -1);
    answer("x\n3 1 2\ny");
    // A status may come with no text at all; it has to pass without touching the list.
    answer(nullptr);
    QCOMPARE(panel()->presetPage()->rowTexts(), QStringList{"Preset point:1"});

    // A new selection empties the list.
    panel()->resetForDevice();
    // Even with the same channel selected again, the old entries must go, both in the panel and on
    // the page, until a new answer comes.
    QVERIFY(panel()->presetList().isEmpty());
    QVERIFY(panel()->presetPage()->rowTexts().isEmpty());
}

void TestPtzPanel::answersOfOtherLoginsAreIgnored()
{
    playChannel(1);
    answer("x\n1^1^\ny");
    // The handle tells the logins apart. This list is in order and a tile is playing, so the
    // foreign handle is the one reason to drop it.
    answer("x\n2^5^6^\ny", ControlFixture::kHandle + 1);
    QCOMPARE(panel()->presetPage()->rowTexts(), QStringList{"Preset point:1"});
    // Other statuses never reach the reader.
    STATUS_EVENT_INFO other{ControlFixture::kHandle, 22, const_cast<char*>("x\n2^5^6^\ny"), nullptr};
    // Called directly, so the panel's own check of the status number is what gets tested. The
    // handle fits and the list is valid; only 22 instead of 21 speaks against it.
    panel()->onPtzReply(m_f->nvr, &other);
    QCOMPARE(panel()->presetPage()->rowTexts(), QStringList{"Preset point:1"});
    // Nor does an answer while no tile plays.
    grid()->stopAll();
    answer("x\n2^5^6^\ny");
    // One entry is the list from the start of the test; 2 would mean that one of the later answers
    // got through.
    QCOMPARE(panel()->presetList().size(), 1);
}

void TestPtzPanel::guardReachesTheWatchDialog()
{
    playChannel(1);
    answer("x\n3^1^2^3^\ny");
    WatchPresetDlg* watch = panel()->presetPage()->watchPresetDialog();
    VEC_PTZPRESET list = panel()->presetList();
    // The dialog needs its entries before the guard arrives, as the mark is put on one of them.
    watch->setup(m_f->channel(1), list);
    // The guard counts even when the list itself is refused.
    answer("<a><guard>3</guard>");
    // Row 2 is the third entry, the one named 3. The mark's text is compared as it stands,
    // spelling included.
    auto* model = watch->findChild<QListView*>("m_listview")->model();
    QCOMPARE(model->index(2, 0).data().toString(), QString("Preset point:3(watch postion)"));
    // The answer with the guard has no line feed, so as a list it is refused and the three entries
    // stay.
    QCOMPARE(panel()->presetList().size(), 3);
}

void TestPtzPanel::locusOrbitAndLocateAreKept()
{
    playChannel(1);
    answer("x\n2^1^2^\ny");
    answer("<GetLocateCfg status=\"1\" time_min=\"10\" time_max=\"600\" time_step=\"10\" time_now=\"60\"/>");
    QCOMPARE(panel()->locateConfig().time_max, 600);
    // The line count is the line_max of the answer, not the number of lines read: "1,2" lacks its
    // third value, so one line is kept while the count stays 2.
    answer("<GetLocusList line_max=\"2\"/>\r\n<line_data line_0=\"1,10,20\" line_1=\"1,2\"/>");
    QCOMPARE(panel()->locusLineCount(), 2);
    QCOMPARE(panel()->locusLines().size(), 1);
    answer("<GetOrbitList normal_line_max=\"1\" track_line_max=\"1\"/>\r\n"
           "<normal_line_data line_0=\"1[1:10],[2:10]\"/><track_line_data line_0=\"2[3:5]\"/>");
    QCOMPARE(panel()->orbitConfig().normal_line_max, 1);
    QCOMPARE(panel()->cruiseLines().size(), 2);
    QCOMPARE(panel()->trackLines().size(), 1);
    QCOMPARE(panel()->trackLines()[0].preset, 3);
    // None of them touches the presets.
    QCOMPARE(panel()->presetPage()->rowTexts().size(), 2);
}

void TestPtzPanel::advancedCommandIsLoggedAndSent()
{
    // Made before the click, so that the messages the click writes are caught.
    LogCapture log;
    playChannel(4);
    find<QComboBox>("m_cbBAdvancePtz")->setCurrentIndex(10);
    // The send reports a failure, which brings the second log message. The command itself is still
    // recorded, so text and error can both be checked.
    m_sent->result = -5;
    button("m_btnAdvancePtz")->click();
    const QByteArray text = "<xml>                <cmd>Min.SenOff</cmd>                </xml>";
    QCOMPARE(m_sent->commands(), QList<QByteArray>{text});
    QVERIFY(log.contains("Action: advance ptz, PtzCmd=" + QString::fromLatin1(text)));
    QVERIFY(log.contains("ptzControlEx return error code=-5,"));
}

void TestPtzPanel::speedBandIsPainted()
{
    // The panel is drawn into a picture. The first point lies left of the slider, which starts at
    // x 39; the second lies below it and above the button bar at y 160, where nothing but the
    // background shows.
    const QImage shot = panel()->grab().toImage();
    // Beside the slider the band shows, elsewhere the panel's grey.
    QVERIFY(shot.pixelColor(12, 108) != QColor(202, 203, 205));
    QCOMPARE(shot.pixelColor(110, 150), QColor(202, 203, 205));
}

// Unlike the test of the texts, this one needs a full application object, since widgets cannot be
// created without it.
QTEST_MAIN(TestPtzPanel)
#include "tst_ptzpanel.moc"
