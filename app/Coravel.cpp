/*
 * Drives one recorder session, from the login screen through the live, playback and settings pages
 * and back to the login screen. InitCoravel must come first because it stores the host.
 * LoginCoravel then creates the device layer and the pages, registers the recorder and starts the
 * login. Its outcome arrives later as a KorvanaEvent in customEvent, which passes statuses,
 * replies and tab clicks to their handlers. Records are looked up through deviceLayer(), which
 * answers null when another control owns the process-wide layer. DestroyCoravel takes the session
 * down in a fixed order and may run again, and returnToLogin uses it before showing a new login
 * form.
 */
#include "app/Coravel.h"

#include "app/DeviceReplyParser.h"
#include "app/LoginParentWidget.h"
#include "app/ObjectSafetyImpl.h"
#include "app/StandaloneWindow.h"
#include "app/ToolPage.h"
#include "channels/MainChannelManageWidget.h"
#include "common/AppFolder.h"
#include "common/AppSettings.h"
#include "common/CSystemConfig.h"
#include "common/DebugLog.h"
#include "common/HeapRelease.h"
#include "common/KorvanaEvent.h"
#include "common/LocalConfig.h"
#include "common/QCoravelMessageBox.h"
#include "common/UiHelpers.h"
#include "config/CNVRConfig.h"
#include "config/PasswordWarningDlg.h"
#include "device/DeviceEventInfo.h"
#include "device/DeviceManager.h"
#include "device/DeviceRecord.h"
#include "device/DeviceRegistry.h"
#include "device/DeviceRequests.h"
#include "device/LiveControl.h"
#include "liveview/MainView.h"
#include "liveview/MainViewConsoleForm.h"
#include "liveview/MainviewDeviceList.h"
#include "liveview/MainviewVideoWidget.h"
#include "playback/CRecordPlayBack.h"
#include "playback/device/PlaybackSide.h"
#include "ptz/MainviewPTZWidget.h"

#include "ui_Coravel.h"

#include "vexanet.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QMutexLocker>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

#include <cstdio>
#include <cstring>

// Why a login did not start and which recorder texts were dropped: a
// developer's trace, not a line of the debug log.
Q_LOGGING_CATEGORY(lcControl, "korvana.control", QtInfoMsg)

namespace {

// The control that last started a login. LoginCoravel sets it and the destructor clears it, while
// DestroyCoravel leaves it in place, so it can point to a control without a session.
Coravel* g_control = nullptr;

// channelStates holds one character per channel, so no recorder can have
// more channels than this.
constexpr int kMaxChannels = int(sizeof(DeviceRecord::channelStates)) - 1;

// Tab i first stands at 217 + 145 * i; placeRightTabs then moves the last three to the right edge
// with the smaller size and margin given here.
constexpr int kLeftTabsX = 217;
constexpr int kLeftTabWidth = 145;
constexpr int kRightTabWidth = 84;
constexpr int kRightTabHeight = 30;
constexpr int kRightTabY = 5;
constexpr int kRightTabMargin = 94;
constexpr int kPageTop = 42;

// Indexed by the tab numbers, so the order must follow them. The macro just marks the texts for
// the translation tools; buildPages translates them, so the language in force when the tabs are
// built decides the caption.
const char* const kTabCaptions[Coravel::kTabCount] = {
    QT_TRANSLATE_NOOP("Coravel", "Main View"),    QT_TRANSLATE_NOOP("Coravel", "Playback"),
    QT_TRANSLATE_NOOP("Coravel", "Video Manage"), QT_TRANSLATE_NOOP("Coravel", "Sys.Setting"),
    QT_TRANSLATE_NOOP("Coravel", "Config"),       QT_TRANSLATE_NOOP("Coravel", "admin"),
    QT_TRANSLATE_NOOP("Coravel", "About"),        QT_TRANSLATE_NOOP("Coravel", "Logout"),
};

// Codes shared by both directions: getConfig sends some of them as requests, and onDeviceReply
// compares them with the code taken out of a reply's type.
enum Command {
    kCmdRelogin = 1002,
    kCmdCapabilities = 1020,
    kCmdLanConfig = 2005,
    kCmdLanConfigWritten = 2025,
    kCmdUserConfig = 2510,
    kCmdUserWritten = 2530,
    kCmdChannelOsd = 2550,
    kCmdSimpleRecovery = 3022,
    kCmdLanSearch = 3801,
    kCmdChannelList = 3803,
    kCmdChannelAdded = 3804,
    kCmdChannelDeleted = 3805,
    kCmdModifyIp = 3809,
    kCmdBatchModifyIp = 3810,
    kCmdChannelEdited = 3811,
};

// The result part of a reply that makes onDeviceReply show the "No operation permission!" message
// instead of going on.
constexpr int kResultNoRight = -12;

// The NVR configuration window of the live grid, when both exist.
CNVRConfig* nvrConfigOf(MainView* page)
{
    return page && page->videoWidget() ? page->videoWidget()->nvrConfig() : nullptr;
}

// A handle of zero or less matches nothing, so a record that has no login is not taken for the
// sender of a reply without one.
bool isLoginOf(const DeviceRecord* rec, int loginHandle)
{
    return rec && loginHandle > 0 && rec->loginHandle == loginHandle;
}

// Every modal window closes: a dialog as cancelled, so that the code after
// its exec() runs on before the pages it belongs to are taken away, any
// other window as by its close button. Each pass takes the window on top
// off the modal stack (hidden, if it refuses to close), so the loop ends
// once none is left, also when a closing one's slot opens another.
void closeModalWindows()
{
    // The guarded pointer is needed because reject() or close() may delete the window, and it is
    // looked at again afterwards.
    while (QWidget* modal = QApplication::activeModalWidget()) {
        const QPointer<QWidget> window(modal);
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        if (window && window->isVisible())
            window->hide();
    }
}

} // namespace

// Builds just the bare control. The pages, the tabs and the device layer wait for LoginCoravel,
// and the login screen for InitCoravel.
Coravel::Coravel(QWidget* parent) : QWidget(parent), ui(new Ui::CoravelClass)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CoravelClass"));
    ui->setupUi(this);
    setBackgroundColour(this, QColor(235, 235, 235));
    // Must precede the first setLanguage, which builds the path of the Chinese translation from
    // this folder.
    setAppFolder(QCoreApplication::applicationDirPath());
    // Before any device layer registers the library's callbacks.
    startPlaybackSide();
    // The process-wide device layer is left alone: when it exists it
    // belongs to another living control, which destroys it; this control's
    // own logins are refused meanwhile (see LoginCoravel).
}

Coravel::~Coravel()
{
    // Runs while the widgets are whole and deviceLayer() still recognises this control. After a
    // closeEvent it is a second run, which finds the pointers already null.
    DestroyCoravel();
    delete m_passwordWarning;
    m_passwordWarning = nullptr;
    // Another control may have logged in since this one's session ended; its entry must stay.
    if (g_control == this)
        g_control = nullptr;
    delete ui;
}

Coravel* Coravel::instance()
{
    return g_control;
}

// Finds the control an object sits in by walking up from its parent; the object itself is not
// tested. A null object, or one outside any control, gets the control that last logged in, which
// may be null.
Coravel* Coravel::controlOf(const QObject* object)
{
    for (QObject* o = object ? object->parent() : nullptr; o; o = o->parent()) {
        if (Coravel* control = qobject_cast<Coravel*>(o))
            return control;
    }
    return g_control;
}

QAxAggregated* Coravel::createAggregate()
{
    return new ObjectSafetyImpl;
}

// The layer is process-wide but serves one receiver. Answering null for a layer of another control
// keeps this one from changing, or in DestroyCoravel deleting, what it doesn't own.
DeviceManager* Coravel::deviceLayer() const
{
    DeviceManager* layer = DeviceManager::instance();
    return layer && layer->receiver() == this ? layer : nullptr;
}

// The recorder is registered under its address, so m_host is the key. The answer is null before a
// login, after DestroyCoravel and while another control holds the layer; callers must check it.
DeviceRecord* Coravel::findNvr() const
{
    DeviceManager* layer = deviceLayer();
    DeviceRecord* nvr = nullptr;
    if (layer && layer->registry())
        layer->registry()->findDevice(m_host, &nvr);
    return nvr;
}

// The registry signals success with 0; any other answer becomes null here. Handles of playback's
// channel logins can turn up too, so a record found this way need not be the one findNvr gives.
DeviceRecord* Coravel::findByLoginHandle(int loginHandle) const
{
    DeviceManager* layer = deviceLayer();
    DeviceRecord* rec = nullptr;
    if (!layer || !layer->registry() || layer->registry()->findByLoginHandle(loginHandle, &rec) != 0)
        return nullptr;
    return rec;
}

// ---- life cycle ----

int Coravel::InitCoravel(QString strUrl)
{
    // Comes before the check of the address, so the control is switched to Chinese even when the
    // call is then refused.
    setLanguage(0);
    if (strUrl.isEmpty()) {
        debugLog(0, "InitCoravel NVR IP is NULL");
        return -1;
    }
    QString url = strUrl.toLower();
    url.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const int start = url.contains(QLatin1String("http:")) ? 7 : 0;
    const int lastSlash = url.lastIndexOf(QLatin1Char('/'));
    QString host;
    // A last "/" inside the skipped scheme gives a negative length, which
    // takes the whole rest.
    if (lastSlash > 0)
        host = url.mid(start, lastSlash - start);
    // A port after the host is cut off, so "nvr:80" becomes "nvr". A colon in first place is left
    // alone.
    const int colon = host.indexOf(QLatin1Char(':'));
    if (colon > 0)
        host = host.left(colon);
    debugLog(0, "InitCoravel=NVRIP=%s==Path=%s", host.toUtf8().constData(),
             appFolder().toUtf8().constData());
    m_host = host;
    showLoginWidget();
    return 0;
}

void Coravel::showLoginWidget()
{
    // A form that is already up keeps what the user has typed; a new one is made only after the
    // pointer has been reset.
    if (m_loginScreen)
        return;
    m_loginScreen = new LoginParentWidget(this);
    m_loginScreen->setGeometry(0, 0, width(), height());
    m_loginScreen->centreLoginForm();
    m_loginScreen->show();
}

// A login that can never report (no host, a refused record, a login the
// library refused at once) is reported on the form as a failed connection,
// which also clears what the attempt registered.
void Coravel::reportLoginFailure()
{
    if (m_loginScreen)
        m_loginScreen->showStatus(VX_STATUS_CONNECT_FAILED, 0, QString());
}

// Returns -1 when no host is set or another control holds the device layer. Otherwise it returns
// 0, even if the login did not start: that failure shows on the form, and the recorder's answer
// comes later through onDeviceStatus.
int Coravel::LoginCoravel(QString user, QString password)
{
    if (m_host.isEmpty()) {
        qCDebug(lcControl, "LoginCoravel: no recorder address");
        reportLoginFailure();
        return -1;
    }
    // Asks for the instance itself, not deviceLayer(), since a missing layer is created below
    // while one of another control means refusal.
    DeviceManager* layer = DeviceManager::instance();
    if (layer && layer->receiver() != this) {
        qCDebug(lcControl, "LoginCoravel: the device layer belongs to another control");
        reportLoginFailure();
        return -1;
    }
    // Set before the layer and the pages are built, so that instance() already names this control
    // to code that runs in their constructors.
    g_control = this;
    if (!layer) {
        layer = new DeviceManager(this);
        // Made known before init(), so that whatever init() sets off finds the layer through
        // instance().
        DeviceManager::setInstance(layer);
        layer->init();
    }
    // The code below uses m_mainView and m_playback without a check, so the pages must exist by
    // now. After a failed attempt the existing ones are kept.
    buildPages();
    relayout();
    debugLog(0, "LoginCoravel user=%s", user.toUtf8().constData());
    // The account tab is built with the caption "admin", so another name has to be written over
    // it.
    if (user != QLatin1String("admin") && m_tabs[kTabAccount])
        m_tabs[kTabAccount]->setText(user);

    // Serves to fill the registry's entry. The list, the login and the playback page get the
    // pointer that addDevice hands back, not this local one, which is gone when the method
    // returns.
    DeviceRecord nvr;
    nvr.kind = 1;
    copyField(nvr.address, m_host.toUtf8().constData());
    copyField(nvr.deviceId, AppSettings::deviceId().toUtf8().constData());
    copyField(nvr.user, user.toUtf8().constData());
    copyField(nvr.password, password.toUtf8().constData());
    DeviceRecord* added = nullptr;
    const int rc = layer->registry()->addDevice(&nvr, &added);
    bool started = false;
    if (rc == 0 && added) {
        m_mainView->deviceList()->addDevice(added);
        layer->liveControl()->login(added);
        m_playback->setDevice(added);
        // login() leaves a positive handle in the record when the library has taken up the
        // attempt. That is no success yet: VX_STATUS_LOGIN_OK reports it later.
        started = added->loginHandle > 0;
        if (!started)
            qCDebug(lcControl, "LoginCoravel: login refused at once");
    } else if (DeviceRecord* nvr = findNvr(); nvr && nvr->loginHandle > 0) {
        // A second click after "connecting...": the first login goes on.
        qCDebug(lcControl, "LoginCoravel: a login of this recorder is under way");
        started = true;
    } else {
        qCDebug(lcControl, "LoginCoravel: recorder not registered (%d)", rc);
    }
    if (started) {
        if (m_loginScreen)
            m_loginScreen->markLoginUnderWay();
    } else {
        reportLoginFailure();
    }
    return 0;
}

// Takes the channels out of the registry, stops live view and logs the recorder out. The
// recorder's own record stays registered, because DestroyCoravel still looks it up before removing
// it.
void Coravel::logout()
{
    DeviceManager* layer = deviceLayer();
    DeviceRecord* nvr = findNvr();
    if (!layer || !nvr)
        return;
    // The count comes from the recorder's text, so it is held between 0 and what channelStates can
    // describe. Channels are numbered from 1, as in their registry keys.
    const int channels = qBound(0, int(nvr->channelCount), kMaxChannels);
    for (int n = 1; n <= channels; ++n) {
        const QString key = DeviceRegistry::channelKey(nvr->address, n);
        DeviceRecord* channel = nullptr;
        layer->registry()->findDevice(key, &channel);
        if (channel)
            layer->registry()->removeDevice(key);
    }
    if (m_mainView) {
        // The streams run on the recorder's login, so they are stopped before that login ends.
        m_mainView->videoWidget()->stopAll();
        m_mainView->deviceList()->removeDevice(nvr);
        layer->liveControl()->logout(nvr);
    }
}

// Ends the session in order of dependence: playback and live view first, while the recorder's
// record can still be found, then the widgets, and last the device layer that owns the lookup.
// Each pointer is set to null after its delete, which makes a second call harmless and tells
// buildPages what to build anew.
void Coravel::DestroyCoravel()
{
    // From here customEvent frees arriving payloads without handling them. It stays set until
    // returnToLogin clears it.
    m_destroying = true;
    // An endRefusedSession still waiting in the event queue finds this false and does nothing, so
    // it can't end a later session.
    m_sessionRefused = false;
    if (m_playback) {
        // Also without a recorder: the playback side lets go of the window.
        m_playback->shutdown(findNvr());
        delete m_playback;
        m_playback = nullptr;
    }
    logout();

    delete m_loginScreen;
    m_loginScreen = nullptr;
    delete m_mainView;
    m_mainView = nullptr;
    delete m_localSettings;
    m_localSettings = nullptr;
    delete m_passwordWarning;
    m_passwordWarning = nullptr;
    // Taken by reference, so that the null reaches the array itself and not a copy.
    for (ToolPage*& tab : m_tabs) {
        delete tab;
        tab = nullptr;
    }
    delete m_messageBox;
    m_messageBox = nullptr;
    // These entries are second pointers to pages deleted above. They are cleared and not deleted,
    // or showCurrentPage would reach freed widgets.
    for (QWidget*& page : m_pages)
        page = nullptr;

    if (DeviceManager* layer = deviceLayer()) {
        if (DeviceRecord* nvr = findNvr()) {
            // Covers the case without a main view, in which logout() above skips the recorder's
            // own logout.
            layer->liveControl()->logout(nvr);
            layer->registry()->removeDevice(m_host);
        }
        // Withdrawn before the delete, so that nothing reached from the layer's destructor gets
        // hold of it through instance().
        DeviceManager::setInstance(nullptr);
        delete layer;
    }
}

// Pages, tabs and device records are gone after this call, so callers must not use pointers to
// them that they fetched before.
void Coravel::returnToLogin()
{
    DestroyCoravel();
    releaseFreedHeap(); // the login's tiles and decoders
    // The next login's events must be handled again. Events of the old session still in the queue
    // do no harm: without a device layer onDeviceStatus frees them, and onDeviceReply finds no
    // record for their handle.
    m_destroying = false;
    // Lets the next VX_STATUS_LOGIN_OK take the steps of a first login and not those of a
    // reconnect.
    m_loggedIn = false;
    // Done before the form is made, because showLoginWidget sizes it from the control's present
    // width and height.
    if (m_standaloneWindow)
        StandaloneWindow::shrinkToLoginForm(this);
    showLoginWidget();
    // The form is a new widget, so the chosen language has to be handed to it again.
    m_loginScreen->setLanguage(m_language);
    update();
}

void Coravel::setLanguage(int language)
{
    // 0 is Chinese and 1 is English. Any other number is remembered, and passed to a later login
    // form, but leaves locale and translators as they are.
    m_language = language;
    if (language != 0 && language != 1)
        return;
    // The calendar and the date and time editors name months and weekdays
    // in the window's language: widgets take their locale from their parent,
    // so the control's own is set too, not only the default for new windows.
    const QLocale locale = language == 0 ? QLocale(QLocale::Chinese, QLocale::China)
                                         : QLocale(QLocale::English, QLocale::UnitedStates);
    QLocale::setDefault(locale);
    setLocale(locale);
    // Removed first, so that the translator is never installed twice.
    QCoreApplication::removeTranslator(&m_translator);
    QCoreApplication::removeTranslator(&m_qtTranslator);
    if (language == 0) {
        m_translator.load(appFolder() + QStringLiteral("/coravel_zh.qm"));
        // Qt's own texts (the folder picker, the editors' menus) in Chinese
        // too; without the file they stay English.
        m_qtTranslator.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::location(QLibraryInfo::TranslationsPath));
    } else {
        m_translator.load(QString()); // empty: the English source texts show
        m_qtTranslator.load(QString());
    }
    // Qt asks the translator installed last first, so the program's own texts win over Qt's where
    // both have one.
    QCoreApplication::installTranslator(&m_qtTranslator);
    QCoreApplication::installTranslator(&m_translator);
}

// The text starts with "v=", and the About box cuts these two characters off by position, so the
// prefix must keep its length.
QString Coravel::GetCtrlVersion()
{
    return QStringLiteral("v=3.0.1.1");
}

// Without a settings page, as before a login, the structure is left untouched; callers should fill
// it with defaults first.
void Coravel::getLocalConfig(SYSCNF_LOCAL_CONFIG_INFO* out)
{
    if (out && m_localSettings)
        m_localSettings->getLocalConfig(out);
}

// The values go to the playback page, while getLocalConfig reads from the settings page; setting
// here doesn't change what that call returns.
void Coravel::setLocalConfig(SYSCNF_LOCAL_CONFIG_INFO* info)
{
    if (m_playback)
        m_playback->setLocalConfig(info);
}

void Coravel::releaseChannelDevice(int channelNo)
{
    DeviceRecord* nvr = findNvr();
    if (!nvr || !m_playback)
        return;
    char id[64];
    // Channel 3 of a recorder with the id "ABC" gives "ABC_CH_03", channel 12 gives "ABC_CH_12".
    // The number has at least two digits, and snprintf cuts a result longer than 63 characters.
    std::snprintf(id, sizeof(id), "%s%s%02d", nvr->deviceId, "_CH_", channelNo);
    m_playback->releaseDevice(id);
}

void Coravel::closeEvent(QCloseEvent* event)
{
    // The session ends with the window, although the object may live on; its destructor then
    // repeats the call without effect.
    DestroyCoravel();
    event->accept();
}

// ---- event hub ----

void Coravel::customEvent(QEvent* event)
{
    auto* korvana = dynamic_cast<KorvanaEvent*>(event);
    if (!korvana) {
        QWidget::customEvent(event);
        return;
    }
    switch (korvana->eventType()) {
    case KorvanaEvent::DeviceStatus: {
        auto* info = korvana->payload<STATUS_EVENT_INFO>();
        if (m_destroying)
            freeStatusInfo(info);
        else
            onDeviceStatus(info);
        break;
    }
    case KorvanaEvent::DeviceReply: {
        auto* info = korvana->payload<AUX_RESPONSE_INFO>();
        if (m_destroying)
            freeReplyInfo(info);
        else
            onDeviceReply(info);
        break;
    }
    case KorvanaEvent::TabClicked:
        if (!m_destroying)
            onTabClicked(int(korvana->param1()));
        break;
    case KorvanaEvent::PatrolTick:
        if (!m_destroying) {
            // Held for the whole step, so that a holder of the same lock elsewhere keeps the
            // patrol from moving on.
            QMutexLocker lock(&m_patrolLock);
            if (m_mainView)
                m_mainView->videoWidget()->patrolStep();
        }
        break;
    default:
        break;
    }
}

// Owns info and frees it on each way out. It returns -1 without a payload or a device layer, -2
// for a handle no record has, and otherwise the result of the last request sent, or 0.
int Coravel::onDeviceStatus(STATUS_EVENT_INFO* info)
{
    if (!info)
        return -1;
    if (!deviceLayer()) {
        freeStatusInfo(info);
        return -1;
    }
    DeviceRecord* rec = findByLoginHandle(info->loginHandle);
    if (!rec) {
        freeStatusInfo(info);
        return -2;
    }
    // Status 23 carries a binary block, every other status a text or null.
    const char* text =
        info->status == VX_STATUS_BLOCK ? nullptr : static_cast<const char*>(info->data);
    if (m_loginScreen)
        m_loginScreen->showStatus(info->status, 0, text ? QString::fromUtf8(text) : QString());
    // A refusal before the first login just shows on the form. Afterwards it ends the session,
    // provided it concerns the recorder itself and not a channel login of playback. The end is
    // queued, so rec stays valid for the switch below.
    if (m_loggedIn && (info->status == VX_STATUS_WRONG_PASSWORD || info->status == VX_STATUS_REFUSED)
        && rec == findNvr())
        onSessionRefused(*rec);

    int result = 0;
    switch (info->status) {
    case VX_STATUS_CONNECT_FAILED:
    case VX_STATUS_CONNECT_TIMEOUT:
    case VX_STATUS_WRONG_PASSWORD:
    // 0 is offline, 1 online and 2 refused. A refused recorder stays at 2, so that a following
    // connection failure doesn't hide the refusal.
    case VX_STATUS_LOGIN_ENDED:
        // The library logs a lost login in again by itself: until then the
        // recorder and its channels show offline.
        if (rec->onlineState != 2)
            rec->onlineState = 0;
        if (m_mainView)
            m_mainView->updateDeviceIcon(rec);
        loseChannels(rec);
        break;
    case VX_STATUS_LOGIN_OK:
        // The null pointer also keeps later statuses, such as those of a reconnect, from being
        // shown on a form that is gone.
        delete m_loginScreen;
        m_loginScreen = nullptr;
        // The library reports the same status for the first login and for each reconnect;
        // m_loggedIn tells them apart.
        if (!m_loggedIn) {
            m_loggedIn = true;
            if (m_standaloneWindow)
                StandaloneWindow::growForLogin(this);
            updateTabColours();
            showCurrentPage();
            update();
            // Warns just when the built-in user still has the default password; other users are
            // not checked.
            if (std::strcmp(rec->user, "admin") == 0
                && QString::fromUtf8(rec->password) == AppSettings::defaultPassword()) {
                // Given its record before the request goes out, because onDeviceReply hands the
                // user settings to the warning only if the handle matches that record.
                if (m_passwordWarning)
                    m_passwordWarning->setDevice(rec);
                result = DeviceRequests::getConfig(rec->loginHandle, kCmdUserConfig);
                if (m_passwordWarning)
                    m_passwordWarning->show();
            }
            if (rec->isRecorder()) {
                // The answers come back through onDeviceReply, as channel list and LAN settings.
                // Each request overwrites result, so the method returns that of the last.
                result = DeviceRequests::getConfig(rec->loginHandle, kCmdChannelList);
                DeviceRequests::pause(100);
                result = DeviceRequests::getConfig(rec->loginHandle, kCmdLanConfig);
            }
        } else if (m_mainView) {
            // Back after a reconnect: the streams that ran resume by
            // themselves, those started meanwhile were refused and start now.
            m_mainView->restartIdleTiles();
        }
        rec->onlineState = 1;
        if (m_mainView)
            m_mainView->updateDeviceIcon(rec);
        break;
    case VX_STATUS_PTZ_ANSWER:
        if (m_mainView && m_mainView->deviceList()->ptzPanel())
            m_mainView->deviceList()->ptzPanel()->onPtzReply(rec, info);
        break;
    case VX_STATUS_REFUSED:
        rec->onlineState = 2;
        if (m_mainView)
            m_mainView->updateDeviceIcon(rec);
        break;
    case VX_STATUS_CHANNEL_COUNT:
        rec->onlineState = 1;
        // The count is taken once per record. Later reports are passed over, so channels are not
        // registered twice.
        if (rec->channelCount <= 0 && text) {
            // Answers 0 for a text it can't read or a count outside 1 to kMaxChannels.
            const int count = DeviceReplyParser::parseChannelCount(text, kMaxChannels);
            if (count == 0) {
                qCDebug(lcControl, "status 50: channel count not in 1..%d, ignored", kMaxChannels);
            } else {
                rec->channelCount = count;
                addNvrChannels(rec);
                layoutConsoleForChannels(count);
                // Four channels give a grid of four tiles. Sixteen change the console's buttons
                // but leave the grid's split as it was.
                if (count < 9 && m_mainView) {
                    m_mainView->videoWidget()->setSplitCount(count);
                    m_mainView->videoWidget()->layoutTileConsoles();
                }
            }
        }
        if (m_mainView)
            m_mainView->updateDeviceIcon(rec);
        break;
    case VX_STATUS_CHANNEL_STATES:
        if (DeviceReplyParser::parseChannelStates(text, rec))
            updateChannelStates(rec);
        break;
    case VX_STATUS_SAVE_FAILED:
        onRecordingFailed(DeviceReplyParser::parseLiveHandle(text));
        break;
    case VX_STATUS_SAVE_ENDED: {
        int handle = 0, saved = 0;
        if (m_mainView && DeviceReplyParser::parseSaveEnd(text, &handle, &saved))
            m_mainView->onRecordingSaved(handle, saved);
        break;
    }
    default:
        break;
    }
    // Comes last because text points into the payload.
    freeStatusInfo(info);
    return result;
}

// The slot that recorded with the live handle is told first, then the
// tiles that show it, as a stop of the recording would.
void Coravel::onRecordingFailed(int realHandle)
{
    DeviceManager* layer = deviceLayer();
    if (!layer || realHandle <= 0)
        return;
    QMap<QString, DeviceRecord*> devices;
    layer->registry()->getDeviceMap(&devices);
    int stream = 0;
    // Finds the record that was recording with this handle, ends the recording there and gives the
    // stream. Null means that no record knows the handle, and then no tile is told.
    DeviceRecord* dev = LiveControl::endFailedRecording(devices.values(), realHandle, &stream);
    if (dev && m_mainView)
        m_mainView->onRecordingFailed(dev, stream);
}

void Coravel::onSessionRefused(const DeviceRecord& nvr)
{
    // The library goes on trying and may report the refusal again; one pending end is enough.
    if (m_sessionRefused)
        return;
    m_sessionRefused = true;
    // Copied now, since the record is deleted before the form asks for the name. strnlen keeps the
    // read inside the field if no zero byte ends it.
    m_refusedUser = QString::fromUtf8(nvr.user, int(strnlen(nvr.user, sizeof(nvr.user))));
    endRefusedSessionLater();
}

// Ended at the next turn of the event loop: the handler that runs now, and
// the exec() of each dialog closed here, return first. Queued before the
// windows close, so that the end also runs in the loop of a modal window
// that a closing one's slot opens, and closes that one too.
void Coravel::endRefusedSessionLater()
{
    // With this as context Qt drops the call if the control is destroyed before its turn.
    QMetaObject::invokeMethod(this, [this] { endRefusedSession(); }, Qt::QueuedConnection);
    closeModalWindows();
}

// As at a logout, and the login form says why, with the user name kept. A
// modal window opened while the end waited is closed first, and the end
// waits again for its exec() to return.
void Coravel::endRefusedSession()
{
    // A logout in the meantime has cleared these flags, and then there is nothing left to end.
    if (!m_sessionRefused || !m_loggedIn)
        return;
    if (QApplication::activeModalWidget()) {
        endRefusedSessionLater();
        return;
    }
    const QString user = m_refusedUser;
    returnToLogin();
    if (m_loginScreen)
        m_loginScreen->showRefusedPassword(user);
}

// The stored states are forgotten with the channels' own, so that the
// states after the return apply although they read as before the loss.
void Coravel::loseChannels(DeviceRecord* nvr)
{
    if (!nvr->isRecorder() || nvr->channelCount <= 0)
        return;
    nvr->clearChannelStates();
    // With the states cleared in the recorder's record, this copies the cleared state to each
    // channel and redraws the icons.
    updateChannelStates(nvr);
}

int Coravel::addNvrChannels(DeviceRecord* nvr)
{
    // Kind 1 is what LoginCoravel gives the recorder's record; others have no channels to add.
    if (!nvr || nvr->kind != 1)
        return -1;
    if (DeviceManager* layer = deviceLayer())
        layer->registry()->addChannels(nvr);
    if (m_mainView)
        m_mainView->deviceList()->addChannels(nvr);
    return 0;
}

// Picks the split buttons that suit the recorder. A count without a layout of its own, such as 9,
// keeps the present one.
int Coravel::layoutConsoleForChannels(int channelCount)
{
    if (!m_mainView)
        return -1;
    MainViewConsoleForm* console = m_mainView->consoleForm();
    switch (channelCount) {
    case 4:
        console->layoutFor4Channels();
        break;
    case 6:
        console->layoutFor6Channels();
        break;
    case 8:
        console->layoutFor8Channels();
        break;
    case 10:
        console->layoutFor10Channels();
        break;
    case 16:
        console->layoutFor16Channels();
        break;
    case 25:
        console->layoutFor25Channels();
        break;
    // There is no layout for 32, so it shares the one for 36.
    case 32:
    case 36:
        console->layoutFor36Channels();
        break;
    case 49:
        console->layoutFor49Channels();
        break;
    case 64:
        console->layoutFor64Channels();
        break;
    default:
        break;
    }
    return 0;
}

// Copies the recorder's state characters into the channels' own records, then redraws the icons,
// which therefore must come last. Channels not yet registered are skipped.
int Coravel::updateChannelStates(DeviceRecord* nvr)
{
    if (!nvr || !nvr->isRecorderKind())
        return -1;
    DeviceManager* layer = deviceLayer();
    if (layer) {
        const int channels = qBound(0, int(nvr->channelCount), kMaxChannels);
        for (int i = 1; i <= channels; ++i) {
            DeviceRecord* channel = nullptr;
            layer->registry()->findDevice(DeviceRegistry::channelKey(nvr->address, i), &channel);
            if (channel)
                channel->onlineState = DeviceReplyParser::channelState(*nvr, i);
        }
    }
    if (m_mainView)
        m_mainView->deviceList()->updateChannelIcons(nvr);
    return 0;
}

void Coravel::showPermissionMessage()
{
    if (!m_messageBox)
        return;
    m_messageBox->setTitle(tr("Hint"));
    m_messageBox->setMessage(tr("No operation permission!"));
    // show() returns at once, so the reply being handled is finished and freed while the message
    // is still up.
    m_messageBox->show();
}

// Works in two steps: first what a reply code means for the session, then the raw text for the
// open configuration window or the password warning. It owns info and frees it at the end.
int Coravel::onDeviceReply(AUX_RESPONSE_INFO* info)
{
    if (!info)
        return 0;
    // The type packs a command code and a result into one number; the switch uses the code, and
    // single cases look at the result.
    const int code = replyCode(info->type);
    const int result = replyResult(info->type);
    const int handle = info->loginHandle;
    const char* text = info->text;

    // Replies for a login no record has (or that came after the device
    // layer went away) take none of the code-specific steps.
    if (DeviceRecord* rec = findByLoginHandle(handle)) {
        MainviewVideoWidget* grid = m_mainView ? m_mainView->videoWidget() : nullptr;
        switch (code) {
        case kCmdLanSearch:
            if (grid)
                grid->onSearchReply(handle, text);
            break;
        case kCmdChannelList:
            if (m_mainView) {
                m_mainView->deviceList()->parseChannelList(handle, text);
                grid->onChannelListReply(handle, text);
            }
            break;
        case kCmdChannelAdded:
            // The answer to an added, deleted or changed channel doesn't carry the new list, so it
            // is asked for again and arrives as kCmdChannelList.
            DeviceRequests::getConfig(rec->loginHandle, kCmdChannelList);
            break;
        case kCmdChannelDeleted:
            DeviceRequests::pause(100);
            DeviceRequests::getConfig(rec->loginHandle, kCmdChannelList);
            break;
        case kCmdChannelEdited:
            DeviceRequests::pause(200);
            DeviceRequests::getConfig(rec->loginHandle, kCmdChannelList);
            break;
        case kCmdModifyIp:
            if (grid)
                grid->onModifyIPReply(handle, text);
            break;
        case kCmdBatchModifyIp:
            if (grid)
                grid->onBatchModifyIPReply(handle, text);
            break;
        case kCmdChannelOsd:
            if (grid)
                grid->onChannelOsdReply(handle, text);
            break;
        case kCmdCapabilities:
            parseCapabilities(handle, text);
            break;
        case kCmdLanConfig:
            parseLanConfig(handle, text);
            break;
        case kCmdRelogin:
            // Only the recorder's own login: the playback side's channel
            // logins answer through the same callback.
            if (rec != findNvr() || handle != rec->loginHandle)
                break;
            // Result 0 ends the session as a click on Logout does; a missing right shows the
            // message; other results are passed over.
            if (result == 0)
                returnToLogin();
            else if (result == kResultNoRight)
                showPermissionMessage();
            break;
        case kCmdSimpleRecovery:
            if (result == kResultNoRight)
                showPermissionMessage();
            break;
        case kCmdLanConfigWritten:
            // The window keeps note of whether the written LAN settings call for a new login.
            if (CNVRConfig* config = nvrConfigOf(m_mainView)) {
                if (config->logoutOnLanReply())
                    returnToLogin();
            }
            break;
        case kCmdUserWritten:
            if (nvrConfigOf(m_mainView) && m_bLogoutOnUserReply) {
                // Cleared first, so that one request leads to one logout and the flag doesn't
                // carry over into the next session.
                m_bLogoutOnUserReply = false;
                returnToLogin();
            }
            break;
        default:
            break;
        }
    }

    // A return to the login screen above has taken the pages away. The
    // window and the warning read only their own recorder's replies, never
    // those of another login.
    if (text) {
        // Fetched anew and not taken from grid above, since m_mainView may be null by now. text is
        // still valid, as it belongs to info.
        CNVRConfig* config = nvrConfigOf(m_mainView);
        if (config && config->isVisible() && isLoginOf(config->device(), handle))
            config->parseConfigXml(text, info->type);
        // Compares the whole type, result part included, unlike the switch above.
        if (info->type == kCmdUserConfig && m_passwordWarning
            && isLoginOf(m_passwordWarning->device(), handle))
            m_passwordWarning->parseConfigXml(text);
    }
    freeReplyInfo(info);
    return 0;
}

void Coravel::parseCapabilities(int loginHandle, const char* xml)
{
    if (!xml)
        return;
    CapabilityFlags caps;
    if (!DeviceReplyParser::parseCapabilities(xml, &caps)) {
        qCDebug(lcControl, "reply 1020: capability text not readable");
        return;
    }
    // The window learns of the extra page and the multiple addresses even when no record has the
    // handle any more; the record's own flags follow below.
    if (CNVRConfig* config = nvrConfigOf(m_mainView)) {
        if (caps.gb28181Nvr)
            config->addPage(9);
        if (caps.multipleIp)
            config->setMultipleIPSupported(true);
    }
    DeviceRecord* rec = findByLoginHandle(loginHandle);
    if (!rec)
        return;
    // Flags are only ever set, never cleared.
    if (caps.gb28181Nvr)
        rec->nvrGb28181 = 1;
    if (caps.alarmInGb28181)
        rec->alarmInGb28181 = 1;
    if (caps.multipleIp)
        rec->multipleIp = 1;
    if (caps.useVxp)
        rec->useVxp = 1;
    if (caps.agingDataReset)
        rec->agingDataReset = 1;
    if (caps.dateFormatV2)
        rec->dateFormatV2 = 1;
    if (caps.ptzOrbitLocusLocate)
        rec->ptzOrbitLocusLocate = 1;
    if (caps.iotPtzControl)
        rec->iotPtzControl = 1;
}

// Returns -1 for a missing or unreadable text and -2 when no record has the handle. The settings
// are written straight into that record.
int Coravel::parseLanConfig(int loginHandle, const char* xml)
{
    if (!xml)
        return -1;
    DeviceRecord* rec = findByLoginHandle(loginHandle);
    if (!rec)
        return -2;
    if (!DeviceReplyParser::parseLanConfig(xml, rec)) {
        qCDebug(lcControl, "reply 2005: LAN settings not readable");
        return -1;
    }
    return 0;
}

// Passes a reply to the configuration window without the checks of onDeviceReply for visibility
// and login. pInfo is not freed here, so it stays the caller's to free.
void Coravel::onParseRemtoeConfigXml(AUX_RESPONSE_INFO* pInfo)
{
    CNVRConfig* config = nvrConfigOf(m_mainView);
    if (pInfo && pInfo->text && config)
        config->parseConfigXml(pInfo->text, pInfo->type);
}

// ---- pages and tabs ----

ToolPage* Coravel::toolPage(int index) const
{
    // Null for an index out of range and, before a login, for a valid one too.
    return index >= 0 && index < kTabCount ? m_tabs[index] : nullptr;
}

// Builds what is missing and keeps the rest, so a second attempt after a failed login finds its
// pages again. Everything starts hidden behind the login form until VX_STATUS_LOGIN_OK.
void Coravel::buildPages()
{
    for (int i = 0; i < kTabCount; ++i) {
        if (m_tabs[i])
            continue;
        auto* tab = new ToolPage(i, this);
        tab->setGeometry(kLeftTabsX + kLeftTabWidth * i, 0, kLeftTabWidth, kToolBarHeight);
        tab->layoutLabels();
        tab->setText(tr(kTabCaptions[i]));
        tab->setAutoFillBackground(true);
        tab->hide();
        m_tabs[i] = tab;
    }
    placeRightTabs();
    if (!m_messageBox)
        m_messageBox = new QCoravelMessageBox(this);
    m_currentTab = kTabMainView;
    if (!m_mainView) {
        m_mainView = new MainView(this);
        m_mainView->hide();
        // m_pages is indexed by tab. Main view, playback and local settings have an entry; the
        // other tabs stay null and open windows or act at once.
        m_pages[kTabMainView] = m_mainView;
    }
    if (!m_playback) {
        m_playback = new CRecordPlayBack(this);
        m_playback->hide();
        m_pages[kTabPlayback] = m_playback;
    }
    if (!m_localSettings) {
        m_localSettings = new CSystemConfig(this);
        m_localSettings->hide();
        m_pages[kTabConfig] = m_localSettings;
    }
    if (!m_passwordWarning) {
        m_passwordWarning = new PasswordWarningDlg(this);
        m_passwordWarning->hide();
    }
}

// Logout, About and the account tab keep to the right edge.
void Coravel::placeRightTabs()
{
    int x = width() - kRightTabMargin;
    // Goes from the right edge inwards. At a width of 1000, Logout stands at 906, About at 822 and
    // the account tab at 738.
    for (int index : {kTabLogout, kTabAbout, kTabAccount}) {
        if (ToolPage* tab = m_tabs[index]) {
            tab->setGeometry(x, kRightTabY, kRightTabWidth, kRightTabHeight);
            tab->layoutLabels();
        }
        // Moves on for a missing tab too, so the others keep their places.
        x -= kRightTabWidth;
    }
}

void Coravel::relayout()
{
    // One pixel stays free at each side and the tab bar above: a control of 1000 by 700 gives
    // pages of 998 by 658 at (1, 42).
    const QRect pageRect(1, kPageTop, width() - 2, height() - kPageTop);
    if (m_mainView) {
        m_mainView->setGeometry(pageRect);
        m_mainView->relayout();
    }
    if (m_playback) {
        m_playback->setGeometry(pageRect);
        m_playback->relayout();
    }
    if (m_localSettings) {
        m_localSettings->setGeometry(pageRect);
        m_localSettings->relayout();
    }
    if (m_loginScreen) {
        m_loginScreen->setGeometry(0, 0, width(), height());
        m_loginScreen->centreLoginForm();
    }
    placeRightTabs();
}

void Coravel::resizeEvent(QResizeEvent*)
{
    relayout();
}

void Coravel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Before the login the form covers the control, so the title bar is left out. A missing image
    // leaves the plain background.
    if (!painter.isActive() || !m_loggedIn)
        return;
    const QPixmap title(imagePath(QStringLiteral("mw_title.png")));
    if (!title.isNull())
        painter.drawPixmap(QRect(0, 0, width(), kToolBarHeight), title);
}

// Marks m_currentTab and takes the mark from the others. It also shows the tabs, which buildPages
// left hidden, so it must not run before the login succeeds.
void Coravel::updateTabColours()
{
    for (int i = 0; i < kTabCount; ++i) {
        ToolPage* tab = m_tabs[i];
        if (!tab)
            continue;
        QPalette pal = tab->palette();
        const bool current = i == m_currentTab;
        pal.setBrush(QPalette::Window, current ? QBrush(QColor(30, 168, 57)) : QBrush(Qt::transparent));
        tab->setActive(current);
        tab->show();
        tab->setPalette(pal);
    }
}

void Coravel::resetTab(int index)
{
    ToolPage* tab = toolPage(index);
    if (!tab)
        return;
    tab->setActive(false);
    QPalette pal = tab->palette();
    // Alpha 0 makes this fully transparent; the green doesn't show.
    pal.setBrush(QPalette::Window, QColor(0, 255, 0, 0));
    tab->setPalette(pal);
}

// Shows the page of m_currentTab and hides the other pages. For a tab without a page it would hide
// them all, which is why onTabClicked doesn't call it for the tabs that open a window.
void Coravel::showCurrentPage()
{
    for (int i = 0; i < kTabCount; ++i) {
        QWidget* page = m_pages[i];
        if (!page)
            continue;
        if (i != m_currentTab) {
            page->hide();
            continue;
        }
        page->show();
        if (i == kTabMainView && m_mainView)
            m_mainView->videoWidget()->repaintTiles();
        else if (i == kTabPlayback && m_playback)
            m_playback->repaintRenders();
        page->setFocus(Qt::OtherFocusReason);
    }
}

void Coravel::onTabClicked(int index)
{
    // While the channel or configuration window is up, tab clicks are dropped, Logout included, so
    // the pages under it can't be taken away.
    if (m_mainView && m_mainView->videoWidget()->isDialogShown())
        return;
    switch (index) {
    case kTabMainView:
        // Playback is reset before the live streams are opened again, and going the other way live
        // view is paused first, so the two don't run side by side.
        if (m_playback)
            m_playback->resetPlayback();
        if (m_mainView)
            m_mainView->videoWidget()->reopenAll();
        m_currentTab = kTabMainView;
        updateTabColours();
        showCurrentPage();
        break;
    case kTabPlayback:
        if (m_mainView)
            m_mainView->videoWidget()->pauseAll();
        if (m_currentTab == kTabConfig && m_localSettings)
            m_localSettings->hide();
        m_currentTab = kTabPlayback;
        updateTabColours();
        showCurrentPage();
        break;
    case kTabVideoManage:
        // The window opens over the page shown so far, which stays visible; just the tab's mark
        // changes.
        openChannelManagement();
        m_currentTab = kTabVideoManage;
        updateTabColours();
        break;
    case kTabSysSetting:
        openNvrConfig();
        m_currentTab = kTabSysSetting;
        updateTabColours();
        break;
    case kTabConfig:
        m_currentTab = kTabConfig;
        updateTabColours();
        showCurrentPage();
        break;
    case kTabAbout:
        m_currentTab = kTabAbout;
        if (m_messageBox) {
            m_messageBox->setTitle(tr("Control version"));
            // mid(2) drops the "v=", so the box shows 3.0.1.1.
            m_messageBox->setMessage(tr("Software Version:%1").arg(GetCtrlVersion().mid(2)));
            m_messageBox->show();
        }
        break;
    case kTabLogout:
        m_currentTab = kTabLogout;
        updateTabColours();
        // Deletes the tabs and pages, so nothing of them may be touched after it. The next
        // buildPages sets the current tab back to the main view.
        returnToLogin();
        break;
    default:
        break;
    }
}

void Coravel::openChannelManagement()
{
    DeviceRecord* nvr = findNvr();
    if (!nvr || !m_mainView)
        return;
    // Asked for ahead of the window, with a short wait, so that the recorder has a start on the
    // list; the answer still arrives through onDeviceReply.
    DeviceRequests::getConfig(nvr->loginHandle, kCmdChannelList);
    DeviceRequests::pause(100);
    MainviewVideoWidget* grid = m_mainView->videoWidget();
    MainChannelManageWidget* window = grid->channelManageWidget();
    // The record comes first, as the search and the view that follow work on the window's device.
    window->setDevice(nvr);
    window->onSearchDevBtnClicked();
    window->initView();
    centreOnScreen(window);
    // This flag is what makes onTabClicked ignore clicks, so it is set before the window appears.
    grid->setDialogShown(true);
    window->show();
}

void Coravel::openNvrConfig()
{
    DeviceRecord* nvr = findNvr();
    if (!nvr || !m_mainView)
        return;
    MainviewVideoWidget* grid = m_mainView->videoWidget();
    // The flag is set just when there is a window; otherwise the tabs would stay blocked with
    // nothing to close.
    if (CNVRConfig* window = grid->nvrConfig()) {
        window->openAt(nvr, 0);
        grid->setDialogShown(true);
    }
}
