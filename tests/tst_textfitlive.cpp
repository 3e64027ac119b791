// The live page's tile menu and the PTZ panel with its pages and dialogs
// read whole, in Chinese and in English, with the program's own font.
#include "tests/PtzTestSupport.h"
#include "tests/support/LivePageFixture.h"
#include "tests/support/PlaybackTestSupport.h"
#include "tests/support/TextFit.h"

#include "common/QCoravelMessageBox.h"
#include "config/PasswordWarningDlg.h"
#include "ptz/AddPresetDlg.h"
#include "ptz/DelPresetDlg.h"
#include "ptz/MainviewPTZWidget.h"
#include "ptz/PTZPresetWidget.h"
#include "ptz/PtzModalBox.h"
#include "ptz/RunPresetDlg.h"
#include "ptz/WatchPresetDlg.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int kWait = 10000;

// The live page with channel 1 (it has sound) in the selected first tile.
struct LiveTile {
    explicit LiveTile(int language) : page(kTextFitProfile, QSize(1280, 800), language)
    {
        if (!page.ready)
            return;
        if (PasswordWarningDlg* warning = page.control->passwordWarning())
            warning->hide();
        page.grid()->selectTile(0);
        tile = page.grid()->getTile(0);
        ready = page.grid()->openChannel(page.channel(1)) == 0 && tile->getDevice() == page.channel(1);
    }
    // The user opens the PTZ panel; null unless the camera's three presets
    // arrive on its preset page.
    PTZPresetWidget* openPtzPanel()
    {
        page.list()->findChild<QPushButton*>(QStringLiteral("m_btnPTZ"))->click();
        MainviewPTZWidget* panel = page.list()->ptzPanel();
        PTZPresetWidget* presets = panel->presetPage();
        const bool shown = panel->isVisible()
            && QTest::qWaitFor([presets] { return presets->rowTexts().size() == 3; }, kWait);
        return shown ? presets : nullptr;
    }
    LivePageFixture page;
    VideoForm* tile = nullptr;
    bool ready = false;
};

} // namespace

class TestTextFitLive : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void tileMenu_data() { addLanguages(); }
    void tileMenu();
    void ptzPanel_data() { addLanguages(); }
    void ptzPanel();
    void presetDialogs_data() { addLanguages(); }
    void presetDialogs();
    void cleanup() { PtzModalBox::setHook(nullptr); }

private:
    void lookAtMenu(VideoForm* tile, Findings* found, const QString& when);
    void lookAtMessage(QCoravelMessageBox* box, Findings* found, const QString& when);

    QTemporaryDir m_dir;
};

void TestTextFitLive::initTestCase()
{
    // Recordings and snapshots of the walk go into a scratch folder.
    QVERIFY(m_dir.isValid());
    QVERIFY(useLocalFoldersIn(m_dir));
}

void TestTextFitLive::lookAtMenu(VideoForm* tile, Findings* found, const QString& when)
{
    QTest::mousePress(tile, Qt::RightButton, Qt::NoModifier, QPoint(30, 30));
    QMenu* menu = tile->menu();
    QVERIFY2(QTest::qWaitFor([menu] { return menu->isVisible(); }, kWait), qPrintable(when));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    found->look(menu, when);
    menu->hide();
}

void TestTextFitLive::lookAtMessage(QCoravelMessageBox* box, Findings* found, const QString& when)
{
    QVERIFY2(QTest::qWaitFor([box] { return box->isVisible(); }, kWait), qPrintable(when));
    QVERIFY(QTest::qWaitForWindowExposed(box));
    found->look(box, when);
    box->close();
}

// The menu in each of its texts: both streams, recording, sound on; and
// the messages its entries give.
void TestTextFitLive::tileMenu()
{
    QFETCH(int, language);
    LiveTile live(language);
    QVERIFY(live.ready);
    VideoForm* tile = live.tile;
    Findings found;
    lookAtMenu(tile, &found, QStringLiteral("offers the main stream"));
    QCOMPARE(tile->toggleStream(), 0);
    lookAtMenu(tile, &found, QStringLiteral("offers the sub stream"));
    QCOMPARE(tile->toggleRecord(), 0);
    lookAtMenu(tile, &found, QStringLiteral("recording"));
    // The stream's header tells that the channel has sound.
    QTRY_VERIFY_WITH_TIMEOUT(tile->getDevice()->hasAudio, kWait);
    QCOMPARE(tile->toggleSound(), 0);
    QVERIFY(tile->isSoundOn());
    lookAtMenu(tile, &found, QStringLiteral("sound on"));
    // The record entry ends the recording and tells where it went.
    tile->onRecord();
    lookAtMessage(tile->messageBox(), &found, QStringLiteral("record saved"));
    tile->onSnap();
    lookAtMessage(tile->messageBox(), &found, QStringLiteral("capture saved"));

    // A channel without sound says so.
    VideoForm* second = live.page.grid()->getTile(1);
    QCOMPARE(live.page.grid()->openChannel(live.page.channel(2)), 0);
    QCOMPARE(second->getDevice(), live.page.channel(2));
    tile->toggleSound(); // the first tile's sound off
    QCOMPARE(second->toggleSound(), 0);
    lookAtMessage(second->messageBox(), &found, QStringLiteral("no sound"));
    QVERIFY2(found.empty(), found.report().constData());
}

// The panel opened from the device list, its preset page with the
// camera's presets, and the page buttons a camera with loci and orbits
// shows (no channel of the recorder carries that capability, so the walk
// gives it to the channel's record).
void TestTextFitLive::ptzPanel()
{
    QFETCH(int, language);
    LiveTile live(language);
    QVERIFY(live.ready);
    PTZPresetWidget* page = live.openPtzPanel();
    QVERIFY(page);
    MainviewPTZWidget* panel = live.page.list()->ptzPanel();
    Findings found;
    found.look(live.page.control, QStringLiteral("ptz panel"));

    DeviceRecord* channel = live.page.channel(1);
    channel->ptzOrbitLocusLocate = 1;
    panel->resetForDevice();
    QVERIFY(panel->findChild<QPushButton*>(QStringLiteral("m_btnCruise"))->isVisible());
    found.look(live.page.control, QStringLiteral("ptz page buttons"));
    channel->ptzOrbitLocusLocate = 0;
    channel->iotPtzControl = 1;
    panel->resetForDevice();
    QVERIFY(page->watchButton()->isVisible());
    found.look(live.page.control, QStringLiteral("ptz watch button"));

    // Call without a chosen preset: the page's hint.
    page->findChild<QPushButton*>(QStringLiteral("m_btnPresetRun"))->click();
    lookAtMessage(page->findChild<QCoravelMessageBox*>(), &found, QStringLiteral("preset hint"));
    QVERIFY2(found.empty(), found.report().constData());
}

// The add dialog by number and by name, with its message and its question;
// the watch dialog with a marked row and its hint; the run and delete
// dialogs, which the page never shows, opened directly.
void TestTextFitLive::presetDialogs()
{
    QFETCH(int, language);
    LiveTile live(language);
    QVERIFY(live.ready);
    PTZPresetWidget* page = live.openPtzPanel();
    QVERIFY(page);
    DeviceRecord* channel = live.page.channel(1);
    Findings found;

    AddPresetDlg* add = page->addPresetDialog();
    for (int protocol : {0, 1}) {
        channel->accessProtocol = protocol;
        page->findChild<QPushButton*>(QStringLiteral("m_btnPresetEdit"))->click();
        QVERIFY(QTest::qWaitForWindowExposed(add));
        const QString when = protocol ? QStringLiteral("add by name") : QStringLiteral("add by number");
        found.look(add, when);
        if (protocol) {
            add->findChild<QLineEdit*>(QStringLiteral("m_lineEditPreset"))->clear();
            add->findChild<QPushButton*>(QStringLiteral("m_btnOK"))->click();
            QVERIFY(add->isVisible());
            found.look(add, when + QStringLiteral(", empty"));
        } else {
            // A listed number asks before it overwrites.
            add->findChild<QComboBox*>(QStringLiteral("m_cbBoxPreset"))->setCurrentText(QStringLiteral("1"));
            int asked = 0;
            PtzModalBox::setHook([&](QMessageBox* box) {
                ++asked;
                box->show();
                if (QTest::qWaitForWindowExposed(box))
                    found.look(box, QStringLiteral("overwrite question"));
                return int(QMessageBox::No);
            });
            add->findChild<QPushButton*>(QStringLiteral("m_btnOK"))->click();
            QCOMPARE(asked, 1);
        }
        add->findChild<QPushButton*>(QStringLiteral("m_btnCancle"))->click();
    }

    channel->iotPtzControl = 1;
    live.page.list()->ptzPanel()->resetForDevice();
    VEC_PTZPRESET presets = presetList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    page->setPresets(presets);
    page->watchButton()->click();
    WatchPresetDlg* watch = page->watchPresetDialog();
    QVERIFY(QTest::qWaitForWindowExposed(watch));
    watch->setGuard(3);
    found.look(watch, QStringLiteral("watch"));
    PtzModalBox::setHook([&](QMessageBox* box) {
        box->show();
        if (QTest::qWaitForWindowExposed(box))
            found.look(box, QStringLiteral("watch hint"));
        return int(QMessageBox::Ok);
    });
    watch->findChild<QPushButton*>(QStringLiteral("m_btnSet"))->click();
    watch->close();

    for (QWidget* dialog : {static_cast<QWidget*>(page->findChild<RunPresetDlg*>()),
                            static_cast<QWidget*>(page->findChild<DelPresetDlg*>())}) {
        QVERIFY(dialog);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        found.look(dialog, QLatin1String(dialog->metaObject()->className()));
        dialog->close();
    }
    QVERIFY2(found.empty(), found.report().constData());
}

CORAVEL_TEXT_FIT_MAIN(TestTextFitLive)

#include "tst_textfitlive.moc"
