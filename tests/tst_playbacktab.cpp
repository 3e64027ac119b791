// The playback tab in the control against the simulated recorder: the
// playback side takes the recorder over at each login, asks for its
// capabilities, and lets go of everything at the control's teardown.
#include "tests/support/PlaybackTestSupport.h"
#include "tests/support/ProgramTestMain.h"
#include "tests/support/SimProfileFile.h"
#include "tests/support/SimTestSupport.h"
#include "tests/support/Yesterday.h"

#include "app/Coravel.h"
#include "common/AppSettings.h"
#include "config/CNVRConfig.h"
#include "liveview/MainView.h"
#include "liveview/MainviewVideoWidget.h"
#include "playback/CRecordPlayBack.h"
#include "playback/RecordWnd.h"
#include "playback/device/Global.h"
#include "playback/device/VexanetImpl.h"
#include "playback/device/VexanetTask.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

constexpr int kWait = 10000;

// Null while no recorder is taken over, as before a login or after the return to the login page.
PlayerDevicePtr recorder()
{
    return Global::instance()->findDevice(AppSettings::deviceId().toLatin1().constData());
}

// The index counts from 0. With eight channels 7 is the last, and 8 gives null.
PlayerDevicePtr channel(int index)
{
    const std::string id = VexanetTask::makeChannelId(AppSettings::deviceId().toStdString(), index);
    return Global::instance()->findDevice(id.c_str());
}

} // namespace

// Each test gets a new control and a new simulator profile, and goes through the control's own
// login to reach the playback side.
class TestPlaybackTab : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void loginTakesTheRecorderOver();
    void reloginLeavesOneRecorder();
    void teardownEndsEveryReplay();

private:
    void login();

    QTemporaryDir m_dir;
    std::unique_ptr<SimProfileFile> m_profile;
    // Has no parent widget, so cleanup deletes it.
    Coravel* m_control = nullptr;
};

void TestPlaybackTab::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The playback folders and the local settings' default folder go here.
    QVERIFY(useLocalFoldersIn(m_dir));
    QDir::setCurrent(m_dir.path());
}

void TestPlaybackTab::init()
{
    // The eight channels are what the login helper and the device counts below rely on.
    m_profile = std::make_unique<SimProfileFile>(
        R"({"channels": 8, "delays": {"status": 1, "login": 5, "reply": 1, "streamStart": 5}})");
    QVERIFY(m_profile->ok());
    m_control = new Coravel;
    m_control->resize(1000, 700);
    m_control->show();
}

void TestPlaybackTab::cleanup()
{
    // The control goes first, while the simulator's profile still exists.
    delete m_control;
    m_control = nullptr;
    m_profile.reset();
}

// Returns only when the playback side is ready too: the control's login can be through before the
// channels are made.
void TestPlaybackTab::login()
{
    m_control->InitCoravel(QStringLiteral("http://") + AppSettings::defaultRecorderIp());
    m_control->LoginCoravel(AppSettings::defaultUser(), AppSettings::defaultPassword());
    QTRY_VERIFY_WITH_TIMEOUT(m_control->isLoggedIn(), kWait);
    // The last of the eight channels, so the whole list is there and not just its beginning.
    QTRY_VERIFY_WITH_TIMEOUT(channel(7), kWait);
}

void TestPlaybackTab::loginTakesTheRecorderOver()
{
    login();
    QVERIFY(m_control->playbackTab()->window());
    DeviceRecord* nvr = findRecord(AppSettings::defaultRecorderIp());
    PlayerDevicePtr dev = recorder();
    QVERIFY(dev);
    // The playback side uses the live side's handle itself and makes no second login, which the
    // shared mark below confirms.
    QCOMPARE(dev->loginId.load(), int64_t(nvr->loginHandle.load()));
    QVERIFY(dev->sharedLogin);
    QCOMPARE(dev->kind, 1);
    QCOMPARE(QByteArray(dev->block.address), QByteArray(nvr->address));
    QCOMPARE(dev->block.loginPort, 555);
    QCOMPARE(Global::instance()->channelDevices().size(), size_t(8));
    QCOMPARE(channel(3)->parentDevice.data(), dev.get());
    QVERIFY(!channel(8));
    // The folder set up in initTestCase, not one in the user's own profile.
    QCOMPARE(QDir(Global::instance()->recordFolder()).absolutePath(), m_dir.filePath("local"));

    // Reply 1020, asked for at the login's status 4, reaches the control.
    QTRY_VERIFY_WITH_TIMEOUT(nvr->ptzOrbitLocusLocate == 1, kWait);
    // The casts give both sides of the comparison the same type, which QCOMPARE needs.
    QCOMPARE(int(nvr->useVxp), 1);
    QCOMPARE(int(nvr->multipleIp), 1);
    QCOMPARE(int(nvr->nvrGb28181), 1);
    CNVRConfig* config = m_control->mainView()->videoWidget()->nvrConfig();
    QVERIFY(config->hasGb28181Page());
    QVERIFY(config->isMultipleIPSupported());
    // The playback side keeps its own copy of the capabilities, which may come later than the live
    // side's, so it is waited for separately.
    QTRY_VERIFY_WITH_TIMEOUT(!dev->capabilityString.empty(), kWait);
}

void TestPlaybackTab::reloginLeavesOneRecorder()
{
    login();
    // Plain addresses, taken only to be compared later. Shared pointers held here would keep the
    // old devices alive past the logout.
    PlayerDevice* firstRecorder = recorder().get();
    PlayerDevice* firstChannel = channel(0).get();
    m_control->returnToLogin();
    // Checked without waiting: both lists must already be empty when the return to the login page
    // is done.
    QVERIFY(Global::instance()->devices().empty());
    QVERIFY(Global::instance()->channelDevices().empty());
    login();
    QCOMPARE(Global::instance()->devices().size(), size_t(1));
    QCOMPARE(Global::instance()->channelDevices().size(), size_t(8));
    QVERIFY(recorder().get() != firstRecorder);
    QVERIFY(channel(0).get() != firstChannel);
    QCOMPARE(recorder()->loginId.load(), int64_t(findRecord(AppSettings::defaultRecorderIp())->loginHandle.load()));
    // The teardown of the first session must not leave the layer closed for the second.
    QVERIFY(!VexanetImpl::instance()->isClosing());
}

void TestPlaybackTab::teardownEndsEveryReplay()
{
    login();
    // Declared before the channel pointer and so destroyed after it. The cell also has to outlive
    // the teardown, which still stops it.
    CountingRenderer cell;
    // This reference keeps the channel alive after the lists are emptied, so its state can still
    // be looked at.
    PlayerDevicePtr ch = channel(0);
    ch->setRenderer(&cell);
    ch->renderIndex = 0;
    QVERIFY(ch->login() > 0);
    QCOMPARE(ch->openReplayAt(0, yesterdayAt("090000").constData()), 0);
    QTRY_VERIFY_WITH_TIMEOUT(cell.frames > 3, kWait);
    QCOMPARE(VexanetImpl::instance()->findByRenderIndex(0), ch);

    m_control->DestroyCoravel();
    // Read at once after the teardown. Equal counts 300 ms later show that nothing more was drawn.
    const int frames = cell.frames;
    QVERIFY(cell.stopped);
    // The channel has let go of the cell, so the cell can be destroyed while the channel still
    // exists.
    QVERIFY(!ch->renderer());
    QVERIFY(!ch->isLoggedIn());
    QVERIFY(!ch->replayOpen);
    QVERIFY(VexanetImpl::instance()->isClosing());
    QVERIFY(!VexanetImpl::instance()->findByRenderIndex(0));
    QVERIFY(Global::instance()->devices().empty());
    QTest::qWait(300);
    QCOMPARE(cell.frames.load(), frames);
}

CORAVEL_PROGRAM_TEST_MAIN(TestPlaybackTab)
#include "tst_playbacktab.moc"
