// The PTZ panel and its preset page against the simulated recorder: what
// the user does on the page changes the camera and comes back in its list.
#include "app/Coravel.h"
#include "common/AppSettings.h"
#include "device/DeviceManager.h"
#include "device/DeviceRegistry.h"
#include "liveview/MainView.h"
#include "liveview/MainviewDeviceList.h"
#include "liveview/MainviewVideoWidget.h"
#include "liveview/VideoForm.h"
#include "ptz/AddPresetDlg.h"
#include "ptz/MainviewPTZWidget.h"
#include "ptz/PTZPresetWidget.h"
#include "ptz/PtzModalBox.h"
#include "tests/PtzTestSupport.h"

#include "vexanet.h"
#include "vexanet_sim.h"
#include "tests/support/SimProfileFile.h"
#include "tests/support/SimTestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// Upper limit in milliseconds for each QTRY wait. The macro keeps polling and goes on as soon as
// its condition holds, so a high value slows only a failing run.
constexpr int kWait = 10000;

// Asks the simulator itself, not the panel, so a check on it shows what the camera did. The struct
// starts zeroed, so a field the call leaves alone reads as 0.
VXSIM_PTZ_POSITION positionOf(int channel)
{
    VXSIM_PTZ_POSITION p{};
    vxsim_ptz_position(channel, &p);
    return p;
}

} // namespace

// QtTest runs init() before and cleanup() after each test slot, so every test has its own profile,
// window and login, and starts with the panel open on record _2 and three presets listed.
class TestPtzSim : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void directionMovesTheSelectedTilesCamera();
    void presetsAddedOverwrittenCalledAndDeleted();
    void namedPresetOnAnOnvifChannel();

private:
    MainviewPTZWidget* panel() const { return m_control->mainView()->deviceList()->ptzPanel(); }
    PTZPresetWidget* page() const { return panel()->presetPage(); }
    // Finds the button by its Qt object name, so the string must match the widget's spelling
    // exactly, as in "m_btnPresetDelte".
    QPushButton* pageButton(const char* name) const { return page()->findChild<QPushButton*>(name); }
    template <typename T>
    T* inAdd(const char* name) const { return page()->addPresetDialog()->findChild<T*>(name); }
    // The device list asks again, as it does when the selection changes.
    void askForTheList() { m_control->mainView()->deviceList()->requestPtzLists(m_channel); }
    // Finds the row by its full text, since row numbers shift as presets come and go.
    // ClearAndSelect drops the earlier selection, leaving one row for the run or delete button to
    // act on.
    void selectRow(const QString& text)
    {
        auto* view = page()->findChild<QListView*>("m_listView");
        const int row = page()->rowTexts().indexOf(text);
        QVERIFY2(row >= 0, qPrintable(text));
        view->selectionModel()->select(view->model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
    }

    std::unique_ptr<SimProfileFile> m_profile;
    Coravel* m_control = nullptr;
    DeviceRecord* m_channel = nullptr;
    SentTexts* m_sent = nullptr;
};

void TestPtzSim::init()
{
    // The default recorder, with no preset of an earlier test.
    m_profile = std::make_unique<SimProfileFile>(QByteArray());
    QVERIFY(m_profile->ok());
    m_control = new Coravel;
    const QString host = AppSettings::defaultRecorderIp();
    m_control->InitCoravel(QStringLiteral("http://") + host);
    m_control->setLanguage(1);
    m_control->LoginCoravel(AppSettings::defaultUser(), AppSettings::defaultPassword());
    m_control->resize(1000, 700);
    m_control->show();
    QTRY_VERIFY_WITH_TIMEOUT(m_control->isLoggedIn(), kWait);
    // The login and the channel records arrive through the event loop, which QTRY keeps running.
    // Record _2 is dereferenced just below, so the records must be in before it is looked up.
    QTRY_VERIFY_WITH_TIMEOUT(findRecord(host + QStringLiteral("_16")), kWait);
    m_channel = findRecord(host + QStringLiteral("_2"));
    // The channel list tells the cameras' protocol (ONVIF in the simulation).
    QTRY_COMPARE_WITH_TIMEOUT(m_channel->accessProtocol, 1, kWait);
    // The lambda hands each text on to VX_TextCommand, so the simulator still acts on what the
    // test records.
    m_sent = new SentTexts([](int handle, const char* text) { return VX_TextCommand(handle, text); });
    MainviewVideoWidget* grid = m_control->mainView()->videoWidget();
    grid->selectTile(0);
    QCOMPARE(grid->openChannel(m_channel), 0);
    QCOMPARE(grid->getSelected()->getDevice(), m_channel);
    // The user opens the panel: it asks for the presets of the selected tile.
    m_sent->clear();
    m_control->mainView()->deviceList()->findChild<QPushButton*>("m_btnPTZ")->click();
    QVERIFY(panel()->isVisible());
    QCOMPARE(m_sent->commands().value(0), QByteArray("<xml>\n<cmd>GetPresetList</cmd>\n</xml>"));
    QTRY_COMPARE_WITH_TIMEOUT(page()->rowTexts().size(), 3, kWait);
    // Cleared again, so that a test can count its own texts from index 0.
    m_sent->clear();
}

void TestPtzSim::cleanup()
{
    // The preset test's hook refers to a local variable of that test, so it must be gone before
    // anything here could open a message box.
    PtzModalBox::setHook(nullptr);
    delete m_sent;
    m_sent = nullptr;
    delete m_control;
    m_control = nullptr;
    m_profile.reset();
}

void TestPtzSim::directionMovesTheSelectedTilesCamera()
{
    const VXSIM_PTZ_POSITION before = positionOf(2);
    auto* right = panel()->findChild<QPushButton*>("m_btnRight");
    QTest::mousePress(right, Qt::LeftButton);
    QTest::mouseRelease(right, Qt::LeftButton);
    // One text for the press, which starts the move, and one for the release, which stops it. The
    // texts count channels from 0 and the simulator from 1, so channelid 1 is camera 2.
    QCOMPARE(m_sent->texts.size(), 2);
    QVERIFY(m_sent->texts[0].startsWith("<channelid>1</channelid>\n<xml>"));
    QCOMPARE(m_sent->texts[1], QByteArray("<channelid>1</channelid>\n<xml><cmd>stop</cmd></xml>"));
    QCOMPARE(positionOf(2).pan, before.pan + 5);
    // Camera 1 stays at 0, so the move reached only the selected tile's camera.
    QCOMPARE(positionOf(1).pan, 0);
    // Despite the "Sub" in its name, this button raises the zoom, by 1 for one press and release.
    auto* tele = panel()->findChild<QPushButton*>("m_btnRangeSub");
    QTest::mousePress(tele, Qt::LeftButton);
    QTest::mouseRelease(tele, Qt::LeftButton);
    QCOMPARE(positionOf(2).zoom, before.zoom + 1);
}

void TestPtzSim::presetsAddedOverwrittenCalledAndDeleted()
{
    const QStringList factory{"Preset point:1", "Preset point:2", "Preset point:3"};
    QCOMPARE(page()->rowTexts(), factory);

    // Add 7 where the camera points now.
    auto* right = panel()->findChild<QPushButton*>("m_btnRight");
    QTest::mousePress(right, Qt::LeftButton);
    QTest::mouseRelease(right, Qt::LeftButton);
    const int panAtSeven = positionOf(2).pan;
    m_channel->accessProtocol = 0; // a VXP camera: presets by number
    pageButton("m_btnPresetEdit")->click();
    inAdd<QComboBox>("m_cbBoxPreset")->setCurrentText("7");
    inAdd<QPushButton>("m_btnOK")->click();
    // Compared without waiting: the page adds the row itself, before the camera's list arrives.
    QCOMPARE(page()->rowTexts(), factory + QStringList{"Preset point:7"});
    // The camera's own list comes back with it.
    QTRY_COMPARE_WITH_TIMEOUT(panel()->presetList().size(), 4, kWait);
    QCOMPARE(page()->rowTexts(), factory + QStringList{"Preset point:7"});

    // Calling 2 goes there; calling 7 comes back.
    selectRow("Preset point:2");
    pageButton("m_btnPresetRun")->click();
    QCOMPARE(positionOf(2).pan, 120);
    selectRow("Preset point:7");
    pageButton("m_btnPresetRun")->click();
    QCOMPARE(positionOf(2).pan, panAtSeven);

    // Overwriting 7 after the question moves it; declining leaves it.
    QTest::mousePress(right, Qt::LeftButton);
    QTest::mouseRelease(right, Qt::LeftButton);
    int answer = QMessageBox::No;
    // The hook captures answer by reference and reads it at each question: the first OK gets No,
    // the second Yes. The dialog stays open after No, so OK is clicked again without reopening it.
    PtzModalBox::setHook([&](QMessageBox*) { return answer; });
    pageButton("m_btnPresetEdit")->click();
    inAdd<QComboBox>("m_cbBoxPreset")->setCurrentText("7");
    inAdd<QPushButton>("m_btnOK")->click();
    answer = QMessageBox::Yes;
    inAdd<QPushButton>("m_btnOK")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!page()->addPresetDialog()->isVisible(), kWait);
    // Leaves for preset 1 at pan 0 first. The camera already stands at panAtSeven + 5, so calling
    // 7 from there would prove nothing.
    selectRow("Preset point:1");
    pageButton("m_btnPresetRun")->click();
    QCOMPARE(positionOf(2).pan, 0);
    selectRow("Preset point:7");
    pageButton("m_btnPresetRun")->click();
    QCOMPARE(positionOf(2).pan, panAtSeven + 5);
    QCOMPARE(page()->rowTexts(), factory + QStringList{"Preset point:7"});

    // Deleting 3 takes its row at once, and the camera no longer lists it.
    selectRow("Preset point:3");
    pageButton("m_btnPresetDelte")->click();
    const QStringList left{"Preset point:1", "Preset point:2", "Preset point:7"};
    QCOMPARE(page()->rowTexts(), left);
    // Without this the wait below would pass at once on the rows the page has already corrected
    // itself, whatever the camera answers.
    page()->setPresets(const_cast<VEC_PTZPRESET&>(panel()->presetList())); // the stale list again
    askForTheList();
    QTRY_COMPARE_WITH_TIMEOUT(page()->rowTexts(), left, kWait);
}

void TestPtzSim::namedPresetOnAnOnvifChannel()
{
    // accessProtocol stays 1 here, so the preset is given by name in the line edit instead of by
    // number in the combo box.
    pageButton("m_btnPresetEdit")->click();
    inAdd<QLineEdit>("m_lineEditPreset")->setText("Gate");
    inAdd<QPushButton>("m_btnOK")->click();
    QTRY_COMPARE_WITH_TIMEOUT(panel()->presetList().size(), 4, kWait);
    QCOMPARE(page()->rowTexts().last(), QString("Preset point:Gate"));
    // Wrapped in QByteArray so that the text is compared, not a pointer.
    QCOMPARE(QByteArray(panel()->presetList().last().entry), QByteArray("Gate"));
    selectRow("Preset point:Gate");
    pageButton("m_btnPresetDelte")->click();
    askForTheList();
    QTRY_COMPARE_WITH_TIMEOUT(panel()->presetList().size(), 3, kWait);
    QVERIFY(!page()->rowTexts().contains("Preset point:Gate"));
}

// Creates the QApplication that the widgets need. The moc file is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestPtzSim)
#include "tst_ptzsim.moc"
