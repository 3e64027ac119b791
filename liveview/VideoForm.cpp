/*
 * Runs one tile of the live grid: it plays, pauses and switches a device's stream, records it,
 * plays its sound and takes snapshots. Menu entries, console buttons and mouse events end in a few
 * methods that pass the work to LiveControl. Most of them start from slot(), which picks the
 * device's StreamSlot by m_device and m_stream, so recording and sound must be ended before either
 * member changes. Sound is shared with the grid, whose own flag has to follow the tile's. A
 * stopped recording is reported later, when onRecordingSaved brings back its handle.
 */
#include "liveview/VideoForm.h"

#include "app/Coravel.h"
#include "channels/MainChannelManageWidget.h"
#include "common/AppSettings.h"
#include "common/DebugLog.h"
#include "common/FileHelpers.h"
#include "common/KorvanaEvent.h"
#include "common/LocalConfig.h"
#include "common/QCoravelMessageBox.h"
#include "common/UiHelpers.h"
#include "config/CNVRConfig.h"
#include "device/DeviceManager.h"
#include "device/DeviceRecord.h"
#include "device/DeviceRegistry.h"
#include "device/DeviceRequests.h"
#include "device/LiveControl.h"
#include "device/PtzControl.h"
#include "liveview/MainView.h"
#include "liveview/MainviewDeviceList.h"
#include "liveview/MainviewVideoWidget.h"
#include "liveview/VideoFormConsole.h"
#include "liveview/VideoRecordStatus.h"

#include <QAction>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMenu>
#include <QMouseEvent>

#include <cstring>

// A stop the library refused: a developer's trace, not a line of the debug log.
Q_LOGGING_CATEGORY(lcLiveTile, "korvana.liveview.tile", QtInfoMsg)

namespace {

// The console strip and the status strip with the record icon use the first height; toggleSound
// uses the second, which equals the icon size in VideoRecordStatus.
constexpr int kStripHeight = 20;
constexpr int kSoundStripHeight = 22;
constexpr int kChannelListCommand = 3803;

const char kRecordIcon[] = "/image/vc_recordA.png";
const char kVoiceIcon[] = "/image/vc_voiceA.png";
const char kGetLocateCfg[] = "<xml>\n<cmd>GetLocateCfg</cmd>\n</xml>";

VideoForm::DateSource g_dateSource; // GUI thread only

LiveControl* liveControl()
{
    DeviceManager* layer = DeviceManager::instance();
    return layer ? layer->liveControl() : nullptr;
}

// Reads at most size bytes, so a field that fills its whole array without a closing zero is not
// read past its end.
QString fieldText(const char* field, size_t size)
{
    return QString::fromUtf8(field, int(strnlen(field, size)));
}

// The chosen folder, or one below the default local folder when none is
// set (never the application folder), always with a closing "/".
QString baseFolder(const char* setting, size_t size, const char* fallback)
{
    QString base = fieldText(setting, size);
    // With no folder set, the default folder and the fallback name are joined as they are; the
    // closing slash is added below.
    if (base.isEmpty())
        base = AppSettings::defaultLocalFolder() + QLatin1String(fallback);
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base;
}

// The recorder's address as one folder name: a text from the recorder must
// not lead the path out of the chosen folder.
QString addressComponent(const DeviceRecord* dev)
{
    return safePathComponent(fieldText(dev->address, sizeof(dev->address)));
}

QString channelComponent(const DeviceRecord* dev)
{
    // Two digits at least: channel 3 gives CH_03, channel 12 gives CH_12 and channel 100 gives
    // CH_100.
    return QString::asprintf("%s%02d", "CH_", int(dev->channelNumber));
}

} // namespace

void VideoForm::localConfigOf(const QObject* widget, SYSCNF_LOCAL_CONFIG_INFO* out)
{
    // Cleared first, so a widget without a control yields empty paths, which baseFolder turns into
    // the default folders.
    std::memset(out, 0, sizeof(*out));
    if (Coravel* control = Coravel::controlOf(widget))
        control->getLocalConfig(out);
}

VideoForm::VideoForm(MainviewVideoWidget* grid, int index)
    : OpenglRender(grid, grid ? grid->tileSurface() : nullptr), m_tileIndex(index), m_grid(grid)
{
    setIndex(index);

    m_console = new VideoFormConsole(this);
    m_status = new VideoRecordStatus(this);
    m_msgBox = new QCoravelMessageBox(this);

    m_menu = new QMenu(this);
    m_actChannel = new QAction(tr("Video Manage"), this);
    m_actStop = new QAction(tr("Stop"), this);
    m_actStream = new QAction(tr("Show main stream"), this);
    m_actRecord = new QAction(tr("Manual recording"), this);
    m_actCapture = new QAction(tr("Capture"), this);
    m_actTalk = new QAction(tr("Open the intercom"), this);
    m_actVoice = new QAction(tr("Turn on the sound"), this);
    m_actConfig = new QAction(tr("Sys.Setting"), this);
    m_menu->addAction(m_actChannel);
    m_menu->addAction(m_actConfig);
    m_menu->addAction(m_actStop);
    m_menu->addAction(m_actStream);
    m_menu->addAction(m_actRecord);
    m_menu->addAction(m_actVoice);
    m_menu->addAction(m_actCapture);
    connect(m_actChannel, &QAction::triggered, this, &VideoForm::onMenuChannel);
    connect(m_actConfig, &QAction::triggered, this, &VideoForm::onNVRConfig);
    connect(m_actStop, &QAction::triggered, this, &VideoForm::onStop);
    connect(m_actStream, &QAction::triggered, this, &VideoForm::onStream);
    connect(m_actRecord, &QAction::triggered, this, &VideoForm::onRecord);
    connect(m_actVoice, &QAction::triggered, this, &VideoForm::onVoice);
    connect(m_actCapture, &QAction::triggered, this, &VideoForm::onSnap);
}

// A tile that goes while it still plays (its grid closes) leaves no
// pointer to itself in the stream's renderer list.
VideoForm::~VideoForm()
{
    // Fetched anew and tested, as the device manager may already be gone when the tile is
    // destroyed. A paused tile has m_playing false and nothing to stop here.
    LiveControl* live = liveControl();
    if (!live || !m_playing || !m_device)
        return;
    // The recording is stopped ahead of the stream it is taken from. No pending save is noted,
    // since this tile can no longer tell a result.
    if (slot() && slot()->recording)
        live->stopRecord(m_device, m_stream);
    live->stopRealPlay(m_device, this, m_stream);
}

void VideoForm::setDateSource(DateSource source)
{
    g_dateSource = std::move(source);
}

// The guard of most methods: null without a device or with a stream other than 0 or 1. A non-null
// result therefore also proves that m_device is set. The slot follows m_stream, so the same call
// after a stream change returns the other stream's state.
StreamSlot* VideoForm::slot() const
{
    if (!m_device || m_stream < 0 || m_stream > 1)
        return nullptr;
    return &m_device->streamSlots[m_stream];
}

MainView* VideoForm::page() const
{
    return m_grid ? m_grid->page() : nullptr;
}

MainviewDeviceList* VideoForm::deviceList() const
{
    MainView* view = page();
    return view ? view->deviceList() : nullptr;
}

void VideoForm::refreshIcon()
{
    if (MainviewDeviceList* list = deviceList())
        list->updateDeviceIcon(m_device);
}

void VideoForm::showResult(const QString& text)
{
    m_msgBox->showResult(tr("Hint"), text);
}

void VideoForm::handResultsTo(VideoForm* next)
{
    // Without the test for this, the list would be appended to itself and then cleared, losing
    // every result.
    if (!next || next == this)
        return;
    next->m_pendingSaves += m_pendingSaves;
    m_pendingSaves.clear();
    if (!m_msgBox->isVisible())
        return;
    // The text is copied over before the box hides, so a result that the user has not closed yet
    // stays on screen in the next tile's box.
    next->showResult(m_msgBox->message());
    m_msgBox->hide();
}

void VideoForm::showStatusAt(int height)
{
    m_status->setGeometry(0, 0, width(), height);
}

// Shared by play and restartStream. It takes the device and stream as arguments because play sets
// the members only afterwards.
void VideoForm::startStream(DeviceRecord* dev, int stream)
{
    clear(false);
    if (LiveControl* live = liveControl())
        live->startRealPlay(dev, this, stream);
}

int VideoForm::play(DeviceRecord* dev, int stream)
{
    // The returned 0 says only that the arguments were accepted; whether the stream really starts
    // is not part of the result.
    if (!dev || stream < 0 || stream > 1)
        return -1;
    startStream(dev, stream);
    if (dev->ptzOrbitLocusLocate) {
        DeviceManager* layer = DeviceManager::instance();
        // A failure here is logged and nothing more: the picture plays without the answer to this
        // query.
        const int rc = layer ? layer->ptzControl()->ptzControlEx(dev, kGetLocateCfg) : -1;
        if (rc != 0)
            debugLog(0, "ptzControlEx return error code=%d,", rc);
    }
    m_stream = stream;
    m_device = dev;
    m_playing = true;
    if (MainviewDeviceList* list = deviceList()) {
        list->resetPtzPanel();
        list->requestPtzLists(dev);
        list->updateDeviceIcon(dev);
    }
    return 0;
}

int VideoForm::restartStream()
{
    // A paused tile is refused too, as pause clears m_playing although it keeps the record.
    if (!m_playing || !m_device || m_stream < 0 || m_stream > 1)
        return -1;
    startStream(m_device, m_stream);
    refreshIcon();
    return 0;
}

bool VideoForm::endRecording(bool sayPath, int* result)
{
    StreamSlot* s = slot();
    LiveControl* live = liveControl();
    // Nothing to end: result is left as the caller set it, which is why finishRecording starts it
    // at -1.
    if (!s || !live || !s->recording)
        return false;
    // Handle and folder are read before stopRecord, so they do not depend on what the stop leaves
    // in the slot.
    const int handle = s->realHandle;
    // The folder it was started in, where its files are, whatever day it is now.
    const QString folder = fieldText(s->recordFolder, sizeof(s->recordFolder));
    // Over either way. A refused stop is a recording that ended by itself (a
    // failure whose status has not come yet): told here whatever ended it,
    // as that status then finds nothing to end and says nothing.
    const int rc = live->stopRecord(m_device, m_stream);
    if (result)
        *result = rc;
    // Only the menu text is reset here. The status strip is left to the callers, which differ:
    // halt hides it, while finishRecording may leave the sound icon.
    m_actRecord->setText(tr("Manual recording"));
    if (rc != 0) {
        qCDebug(lcLiveTile, "stopRecord return error code=%d", rc);
        showResult(tr("Failure!"));
    } else {
        // The entry waits for onRecordingSaved with the same handle. With sayPath false, a good
        // ending is passed over in silence and only a failure is told.
        m_pendingSaves.append(PendingSave{handle, folder, sayPath});
    }
    return true;
}

bool VideoForm::onRecordingSaved(int realHandle, int result)
{
    for (int i = 0; i < m_pendingSaves.size(); ++i) {
        if (m_pendingSaves[i].realHandle != realHandle)
            continue;
        // Taken out of the list before anything is shown, so each entry is told once. A handle
        // that is not in the list returns false and leaves the list unchanged.
        const PendingSave saved = m_pendingSaves.takeAt(i);
        if (result != 0)
            showResult(tr("Failure!"));
        else if (saved.sayPath)
            showResult(tr("Save Path: %1").arg(saved.folder));
        return true;
    }
    return false;
}

void VideoForm::showRecordMark()
{
    // The order matters: setMode places the icons by the strip's current size and resets label
    // sizes that loading a picture may have changed, so it comes after both the geometry and the
    // icons.
    showStatusAt(kStripHeight);
    if (m_soundOn) {
        m_status->setIcons(QLatin1String(kVoiceIcon), QLatin1String(kRecordIcon));
        m_status->setMode(2);
    } else {
        m_status->setIcon(QLatin1String(kRecordIcon));
        m_status->setMode(1);
    }
    m_status->show();
}

void VideoForm::clearRecordMark()
{
    m_actRecord->setText(tr("Manual recording"));
    // Sound goes on without the recording, so its icon takes over the strip; with sound off the
    // strip has nothing left to show.
    if (m_soundOn) {
        m_status->setIcon(QLatin1String(kVoiceIcon));
        m_status->setMode(1);
    } else {
        m_status->hide();
    }
}

// Sends no stop to the library and adds no pending save: the recording is already over, and only
// the display has to follow.
void VideoForm::onRecordingFailed()
{
    clearRecordMark();
    refreshIcon();
    showResult(tr("Failure!"));
}

// Common part of stop and pause; they differ only in whether the record is forgotten. A tile that
// is already paused is not playing, so stop returns -1 for it and the record stays.
int VideoForm::halt(bool forget)
{
    if (!m_playing || !m_device)
        return -1;
    // Recording and sound are ended first, while m_device and m_stream still lead slot() to the
    // right state.
    if (endRecording())
        m_status->hide();
    if (m_soundOn) {
        closeSound();
        m_grid->setSoundOn(false);
    }
    clear(true);
    if (LiveControl* live = liveControl())
        live->stopRealPlay(m_device, this, m_stream);
    // Needs m_device, so it runs before the record is dropped below.
    refreshIcon();
    m_playing = false;
    if (forget)
        m_device = nullptr;
    return 0;
}

int VideoForm::stop()
{
    return halt(true);
}

int VideoForm::pause()
{
    return halt(false);
}

int VideoForm::switchStream(int stream)
{
    // Asking for the stream already shown is refused, so a running recording is not cut for
    // nothing.
    if (!m_device || stream == m_stream || stream < 0 || stream > 1)
        return -1;
    // Has to precede the change of m_stream: afterwards slot() would give the new stream's state,
    // and the old stream's recording would run on.
    endRecording();
    if (m_soundOn) {
        closeSound();
        m_grid->setSoundOn(false);
    } else {
        m_status->hide();
    }
    clear(false);
    m_stream = stream;
    // Also set when the tile was paused, as this call makes it play again.
    m_playing = true;
    if (LiveControl* live = liveControl())
        live->switchStream(m_device, this, stream);
    return 0;
}

int VideoForm::swapWith(VideoForm* target)
{
    if (!m_device || !target)
        return -1;
    // Moving onto an idle tile leaves this one blank and not playing. If both play, neither is
    // cleared. In both cases the members m_device and m_stream of the two tiles stay as they are
    // here.
    if (!target->isPlaying()) {
        clear(true);
        m_playing = false;
        target->clear(false);
    }
    if (LiveControl* live = liveControl())
        live->moveRender(m_device, this, target, m_stream);
    return 0;
}

int VideoForm::closeSound()
{
    StreamSlot* s = slot();
    if (!s)
        return -1;
    // Returns 0 even when there was no sound to close. The grid's flag is not touched, so halt,
    // switchStream and toggleStream clear it right after this call.
    if (m_device->hasAudio && s->soundOn) {
        m_soundOn = false;
        s->soundOn = 0;
        if (LiveControl* live = liveControl())
            live->stopSound();
        // The strip may still be needed: a running recording keeps its icon when the sound icon
        // goes.
        if (s->recording) {
            m_status->setIcon(QLatin1String(kRecordIcon));
            m_status->setMode(1);
        } else {
            m_status->hide();
        }
        m_actVoice->setText(tr("Turn on the sound"));
    }
    return 0;
}

// Brings the tile's flag, menu texts and status strip in line with a sound state. It neither
// starts nor stops playback and leaves the slot's own flag alone; toggleSound and closeSound do
// that.
void VideoForm::setSoundOn(bool on)
{
    m_soundOn = on;
    // Only "on" is passed to the grid. Turning one tile off says nothing about the others, so the
    // grid's flag stays.
    if (on)
        m_grid->setSoundOn(true);
    StreamSlot* s = slot();
    // A tile without a stream can neither record nor sound, so everything goes back to its resting
    // state.
    if (!s) {
        m_actRecord->setText(tr("Manual recording"));
        m_actVoice->setText(tr("Turn on the sound"));
        m_status->hide();
        return;
    }
    if (s->recording) {
        m_actRecord->setText(tr(" Stop Record"));
        showRecordMark();
    } else {
        m_actRecord->setText(tr("Manual recording"));
        if (on) {
            showStatusAt(kStripHeight);
            m_status->setIcon(QLatin1String(kVoiceIcon));
            m_status->setMode(1);
            m_status->show();
        } else {
            m_status->hide();
        }
    }
    m_actVoice->setText(on ? tr("Turn off the sound") : tr("Turn on the sound"));
}

void VideoForm::layoutConsole()
{
    // Along the bottom edge: in a tile 240 high the strip starts at 220.
    m_console->setGeometry(0, height() - kStripHeight, width(), kStripHeight);
    // Called directly because Qt holds back the resize event of a hidden widget until it is shown,
    // and the console is hidden most of the time.
    m_console->relayout();
    showStatusAt(kStripHeight);
    StreamSlot* s = slot();
    // Two icons need a recording and sound together. This only places them and does not show a
    // hidden strip.
    m_status->setMode(s && s->recording && m_soundOn ? 2 : 1);
}

QString VideoForm::recordFolder(const DeviceRecord* dev, const SYSCNF_LOCAL_CONFIG_INFO& config,
                                const QDate& day)
{
    // For a chosen folder D:/rec, a record of kind 1 on channel 3 gives
    // D:/rec/ADDRESS/CH_03/YYYYMMDD/; other kinds leave out the channel part. Zero padding makes
    // the day folders sort by date.
    QString folder = baseFolder(config.manualRecordPath, sizeof(config.manualRecordPath), "Video");
    folder += addressComponent(dev) + QLatin1Char('/');
    if (dev->kind == 1)
        folder += channelComponent(dev) + QLatin1Char('/');
    folder += QString::asprintf("%04d%02d%02d", day.year(), day.month(), day.day());
    return folder + QLatin1Char('/');
}

QString VideoForm::snapshotFolder(const DeviceRecord* dev, const SYSCNF_LOCAL_CONFIG_INFO& config)
{
    // No day in this path. Kind 1 gives ADDRESS/CH_03/ below the chosen folder, other kinds their
    // display name, made safe as a folder name.
    QString folder = baseFolder(config.screenshotPath, sizeof(config.screenshotPath), "Picture");
    if (dev->kind == 1)
        folder += addressComponent(dev) + QLatin1Char('/') + channelComponent(dev);
    else
        folder += safePathComponent(fieldText(dev->displayName, sizeof(dev->displayName)));
    return folder + QLatin1Char('/');
}

int VideoForm::toggleRecord()
{
    StreamSlot* s = slot();
    if (!s)
        return -1;
    int rc;
    if (s->recording) {
        rc = finishRecording();
    } else {
        SYSCNF_LOCAL_CONFIG_INFO config;
        localConfigOf(this, &config);
        // The day is taken once, at the start: a recording that runs past midnight keeps its
        // folder.
        const QDate today = g_dateSource ? g_dateSource() : QDate::currentDate();
        const QString folder = recordFolder(m_device, config, today);
        if (!makeDirPath(folder.toUtf8().constData())) {
            showResult(tr("Failed to create file directory"));
            return -1;
        }
        rc = beginRecording(folder);
    }
    refreshIcon();
    return rc;
}

int VideoForm::beginRecording(const QString& folder)
{
    LiveControl* live = liveControl();
    if (!live)
        return -1;
    // A decoder can begin only at a key frame, so one is requested just before the recording
    // starts.
    live->forceKeyFrame(m_device);
    const int rc = live->startRecord(m_device, m_stream, folder.toUtf8().constData());
    if (rc != 0) {
        // A folder it cannot write into, a full disk: said, not silent.
        showResult(tr("Failure!"));
        return rc;
    }
    m_actRecord->setText(tr("Stop Record"));
    showRecordMark();
    return 0;
}

// The mark goes off at once; "Save Path" comes once the file is closed.
int VideoForm::finishRecording()
{
    int rc = -1;
    // A refused stop still counts as ended: the mark is cleared below and the library's code is
    // returned. With nothing to end, rc is still -1.
    if (!endRecording(true, &rc))
        return rc;
    clearRecordMark();
    return rc;
}

int VideoForm::toggleSound()
{
    StreamSlot* s = slot();
    if (!s)
        return -1;
    // Sound belongs to the grid as a whole. If it is on, from whichever tile, this call turns it
    // off and does not start this tile's sound.
    if (m_grid->isSoundOn()) {
        m_grid->closeSound();
        return 0;
    }
    if (!m_device->hasAudio) {
        showResult(tr("The device does not support audio!"));
        return 0;
    }
    if (s->soundOn)
        return 0;
    m_soundOn = true;
    s->soundOn = 1;
    if (LiveControl* live = liveControl()) {
        // Earlier playback is stopped before the format changes to this device's, and the new
        // sound starts after that.
        live->stopSound();
        live->setAudioFormat(m_device);
        live->startSound();
    }
    m_grid->setSoundOn(true);
    // The geometry comes first here too, as setMode below reads it.
    showStatusAt(kSoundStripHeight);
    if (s->recording) {
        m_status->setIcons(QLatin1String(kRecordIcon), QLatin1String(kVoiceIcon));
        m_status->setMode(2);
    } else {
        m_status->setIcon(QLatin1String(kVoiceIcon));
        m_status->setMode(1);
    }
    m_status->show();
    m_actVoice->setText(tr("Turn off the sound"));
    return 0;
}

int VideoForm::capture()
{
    if (!slot())
        return -1;
    SYSCNF_LOCAL_CONFIG_INFO config;
    localConfigOf(this, &config);
    const QString folder = snapshotFolder(m_device, config);
    const QByteArray path = folder.toUtf8();
    // The folder must exist before the library writes into it. From here on each outcome is told
    // in the tile's box, and success names the folder, not the file.
    if (!makeDirPath(path.constData())) {
        showResult(tr("Failed to create file directory"));
        return -1;
    }
    LiveControl* live = liveControl();
    const int rc =
        live ? live->capturePicture(m_device, m_stream, config.pictureType, path.constData()) : -1;
    showResult(rc == 0 ? tr("Save Path: %1").arg(folder) : tr("Failure!"));
    return rc;
}

int VideoForm::toggleStream()
{
    if (!slot())
        return -1;
    // Sound and recording belong to the slot of the old stream, so both are closed before m_stream
    // changes. closeSound may leave the record icon in the strip; ending the recording then hides
    // it.
    if (m_soundOn) {
        closeSound();
        m_grid->setSoundOn(false);
    }
    if (endRecording())
        m_status->hide();
    LiveControl* live = liveControl();
    const int next = m_stream == 0 ? 1 : 0;
    if (live)
        live->switchStream(m_device, this, next);
    // The entry names the stream that the next click brings: after a change to stream 1 it offers
    // the main stream.
    m_actStream->setText(next == 1 ? tr("Show main stream") : tr("Show sub-stream"));
    m_stream = next;
    refreshIcon();
    return 0;
}

// Looks the recorder up by the control's host. The result is null without a control or a device
// manager, and both callers test for it.
DeviceRecord* VideoForm::recorder() const
{
    Coravel* control = Coravel::controlOf(this);
    DeviceManager* layer = DeviceManager::instance();
    DeviceRecord* nvr = nullptr;
    if (control && layer)
        layer->registry()->findDevice(control->host(), &nvr);
    return nvr;
}

void VideoForm::onMenuChannel()
{
    DeviceRecord* nvr = recorder();
    MainChannelManageWidget* window = m_grid->channelManageWidget();
    if (!nvr || !window)
        return;
    // The request goes out before the pause and before the window is given its device and filled.
    DeviceRequests::getConfig(nvr->loginHandle, kChannelListCommand);
    DeviceRequests::pause(100);
    window->setDevice(nvr);
    window->onSearchDevBtnClicked();
    window->initView();
    centreOnScreen(window);
    // While this flag is set, onNVRConfig opens nothing.
    m_grid->setDialogShown(true);
    window->show();
}

void VideoForm::onNVRConfig()
{
    if (m_grid->isDialogShown())
        return;
    DeviceRecord* nvr = recorder();
    CNVRConfig* window = m_grid->nvrConfig();
    if (!nvr || !window)
        return;
    window->openAt(nvr, 0);
    m_grid->setDialogShown(true);
}

void VideoForm::onStop()
{
    debugLog(0, "%d on Menu onStop", m_tileIndex);
    stop();
}

void VideoForm::onStream()
{
    debugLog(0, "%d on Menu onStream", m_tileIndex);
    toggleStream();
}

void VideoForm::onRecord()
{
    debugLog(0, "%d on Menu onRecord", m_tileIndex);
    toggleRecord();
}

void VideoForm::onVoice()
{
    debugLog(0, "%d on Menu onVoice", m_tileIndex);
    toggleSound();
}

void VideoForm::onSnap()
{
    debugLog(0, "%d on Menu onSnap", m_tileIndex);
    capture();
}

// The intercom is not offered.
void VideoForm::onTalk() {}

void VideoForm::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        // In full screen a right click is swallowed: no menu opens and the base class does not see
        // it.
        MainView* view = page();
        if (view && view->isFullScreen())
            return;
        // Set at every opening, because the stream can be changed by other methods and the sound
        // by another tile. The sound text follows the grid, as toggleSound does.
        m_actStream->setText(m_stream == 1 ? tr("Show main stream") : tr("Show sub-stream"));
        m_actVoice->setText(m_grid->isSoundOn() ? tr("Turn off the sound")
                                                : tr("Turn on the sound"));
        m_menu->popup(event->globalPos());
        return;
    }
    // Posted, not sent: the grid handles the click after this handler has returned, and Qt then
    // deletes the event.
    if (event->button() == Qt::LeftButton)
        QCoreApplication::postEvent(m_grid,
                                    new KorvanaEvent(KorvanaEvent::TileClicked, m_tileIndex, 0));
    OpenglRender::mousePressEvent(event);
}

void VideoForm::mouseDoubleClickEvent(QMouseEvent* event)
{
    MainView* view = page();
    if (!view) {
        OpenglRender::mouseDoubleClickEvent(event);
        return;
    }
    if (view->isFullScreen()) {
        QCoreApplication::postEvent(view, new KorvanaEvent(KorvanaEvent::FullScreen, 0, 0));
        return;
    }
    // A double click toggles between one tile and the former split. With 9 tiles, the first saves
    // 9 and asks for 1; the second asks for 9 and sets the saved value to 0. A saved 0 means there
    // is nothing to go back to.
    if (m_grid->isSingleView()) {
        const int saved = m_grid->getSavedSplit();
        if (saved != 0) {
            QCoreApplication::postEvent(view,
                                        new KorvanaEvent(KorvanaEvent::SplitCount, quintptr(saved), 0));
            m_grid->setSavedSplit(0);
        }
    } else {
        m_grid->setSavedSplit(m_grid->getSplitCount());
        QCoreApplication::postEvent(view, new KorvanaEvent(KorvanaEvent::SplitCount, 1, 0));
    }
}

void VideoForm::enterEvent(QEvent* event)
{
    // An idle tile has nothing to control, so its strip stays hidden. Raising puts the strip above
    // the tile's other child widgets.
    if (m_playing) {
        m_console->show();
        m_console->raise();
    }
    OpenglRender::enterEvent(event);
}

void VideoForm::leaveEvent(QEvent* event)
{
    // Hidden without a test, as the tile may have stopped while the pointer was over it. Qt sends
    // no leave event when the pointer moves onto a child, so the strip stays while its buttons are
    // used.
    m_console->hide();
    OpenglRender::leaveEvent(event);
}
