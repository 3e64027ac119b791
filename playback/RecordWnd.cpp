/*
 * Builds the playback window and turns clicks, device replies and timer ticks into record queries
 * and replays. A device chosen in the tree gets a cell of the grid and is queried for the
 * calendar's day; the day result opens the replay and fills the time line. Ticks then move the
 * cursor, while end events and render time-outs reopen the replay or go on to the next record.
 * m_selectedCell, m_currentDevice and m_selectedDeviceId describe one choice and change together,
 * and a device's renderIndex names its cell. Replies can come late, so handlers look their device
 * up by login or id.
 */
#include "playback/RecordWnd.h"

#include "common/DebugLog.h"
#include "common/QCoravelMessageBox.h"
#include "common/SeamTimer.h"
#include "device/DeviceRequests.h"
#include "device/AudioPlayer.h"
#include "playback/DeviceTree.h"
#include "playback/MyCalendar.h"
#include "playback/TimeLine.h"
#include "playback/VideoWidget.h"
#include "playback/VideoWnd.h"
#include "playback/device/Global.h"
#include "playback/device/QVexanetEvent.h"
#include "playback/device/RecordReplies.h"
#include "playback/device/VexanetImpl.h"
#include "playback/device/VexanetTask.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QTimerEvent>
#include <QToolBox>
#include <QVBoxLayout>

#include <cstdlib>
#include <cstring>

// Each render time-out: a developer's trace, not a line of the debug log.
Q_LOGGING_CATEGORY(lcRenderTimeout, "korvana.playback.window", QtInfoMsg)

namespace {

// Reply codes as they stand in the low 24 bits of a reply's type; onAuxResult() splits them from
// the result in the top byte.
enum Reply {
    kRecordFiles = 1021,
    kDayMinutes = 3001,
    kReplayOpened = 3002,
    kReplayEnded = 3010,
    kDownload = 3013,
    kMonthMap = 3016,
    kDaySlices = 3017,
    kChannelList = 3803
};
enum Status { kChannelCount = 50 };
enum TaskCode { kLocalRecordsReady = 2, kRecordEnd = 3 };
// Signed values from the top byte of a reply's type: -12 arrives there as 0xF4 and -14 as 0xF2.
enum ReplyResult { kNoPermission = -12, kConnectionLimit = -14 };

const char* const kTimeFormat = "yyyyMMddHHmmss";
// The limit in both directions: 32 is still sent, and the doubling to 64 goes back to 0, normal
// speed.
constexpr int kMaxSpeed = 32;
constexpr int kReopenPauseMs = 300;
// Pixels between a record-type switch and its caption, and between a
// caption and the next switch (the switches' size is in replay.css).
constexpr int kSwitchCaptionGap = 2;
constexpr int kSwitchPairGap = 6;

// The transport buttons, in the order the bar and onUpdatePlayButtons use.
const char* const kTransport[] = {"btn_play", "btn_frame_skip", "btn_stop",   "btn_prev",
                                  "btn_next", "btn_slow",       "btn_fast",   "btn_capture",
                                  "btn_full_screen", "btn_volume"};

} // namespace

RecordWnd::RecordWnd(QWidget* parent) : QWidget(parent)
{
    // Pictures and the style sheet load from the application folder,
    // also by relative paths.
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    QFile css(QCoreApplication::applicationDirPath() + QStringLiteral("/replay.css"));
    QString sheet;
    if (css.open(QIODevice::ReadOnly))
        sheet = QString::fromUtf8(css.readAll());
    // Applies to the whole application. When the file can't be opened the sheet is empty, and
    // setting it removes a sheet that was set before.
    qApp->setStyleSheet(sheet);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setBrush(QPalette::All, QPalette::Window, QColor(240, 240, 240));
    setPalette(pal);
    setObjectName(QStringLiteral("RecordWnd"));
    m_stallTimer = new QTimer(this);
    connect(m_stallTimer, &QTimer::timeout, this, &RecordWnd::onStartDownloadTimeout);
    init();
    m_fullGrid = nullptr;
    m_fullScreen = false;
    m_monthQueryPending = true;
    // Created after init(), so nothing that init() reaches may call showMessage(), which uses it
    // without a check.
    m_messageBox = new QCoravelMessageBox(this);
}

// A device must not keep drawing into a cell that goes with the window
// (the page's shutdown has let go of them all already).
RecordWnd::~RecordWnd()
{
    std::shared_ptr<Global> global = Global::instance();
    if (!global)
        return;
    // Cells of both grids are compared as PlaybackRenderer pointers, so a device that draws into
    // something else keeps its renderer. The full-screen grid exists only at times, hence its null
    // test.
    auto release = [this](const std::map<std::string, PlayerDevicePtr>& devices) {
        for (const auto& d : devices) {
            PlaybackRenderer* renderer = d.second->renderer();
            for (int i = 0; renderer && i < kCellCount; ++i)
                if (renderer == static_cast<PlaybackRenderer*>(m_grid->cellAt(i))
                    || (m_fullGrid && renderer == static_cast<PlaybackRenderer*>(m_fullGrid->cellAt(i))))
                    d.second->setRenderer(nullptr);
        }
    };
    release(global->devices());
    release(global->channelDevices());
}

void RecordWnd::init()
{
    setContentsMargins(0, 0, 0, 0);
    setMinimumSize(640, 480);
    // Comes first: the connections below need the device tree, and the repaint tick needs the grid
    // and the time line, which are all made here.
    buildUi();
    show();
    connect(this, qOverload<>(&RecordWnd::devDataChange), m_deviceTree, &DeviceTree::onDataChange);
    connect(this, qOverload<PlayerDevicePtr, PlayerDevicePtr>(&RecordWnd::devDataChange), m_deviceTree,
            qOverload<PlayerDevicePtr, PlayerDevicePtr>(&DeviceTree::onUpdateItem));
    connect(this, qOverload<>(&RecordWnd::devStatusChange), m_deviceTree,
            qOverload<>(&DeviceTree::onStatusChange));
    connect(this, qOverload<const char*>(&RecordWnd::devStatusChange), m_deviceTree,
            qOverload<const char*>(&DeviceTree::onStatusChange));
    // The receiver is set before the device layer is initialised, so that events raised during its
    // start already have a window to go to.
    if (std::shared_ptr<Global> global = Global::instance())
        global->setReceiver(this);
    if (std::shared_ptr<VexanetImpl> impl = VexanetImpl::instance())
        impl->init();
    // Meant to fire once: timerEvent() kills it at its first tick and opens the whole tree then.
    m_treeTimerId = startTimer(400, Qt::CoarseTimer);
    m_repaintTimer = new SeamTimer(this);
    m_repaintTimer->setTimerType(Qt::CoarseTimer);
    connect(m_repaintTimer, &SeamTimer::timeout, this, &RecordWnd::onRepaintTick);
    m_repaintTimer->start(kRepaintMs);
}

// ---- composition ----

QPushButton* RecordWnd::addButton(QLayout* box, const char* name, const QString& tip, bool checkable)
{
    auto* b = new QPushButton(this);
    // The object name is the key by which button() finds the widget again, so it has to be unique
    // in the window and match the names used in kTransport and setButtonsEnabled().
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    b->setCheckable(checkable);
    // Without a box the button belongs to no layout yet, and the caller places or hides it.
    if (box)
        box->addWidget(b);
    return b;
}

void RecordWnd::buildUi()
{
    auto* top = new QHBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    m_leftBox = new QToolBox(this);
    m_leftBox->setFixedWidth(260);
    m_leftBox->hide(); // a page box without pages, outside every layout
    connect(m_leftBox, &QToolBox::currentChanged, this, &RecordWnd::onLeftBoxCurrentChanged);
    buildLeftPanel(top);
    buildQueryLists();
    buildRightColumn(top);
    connect(AudioPlayer::instance(), &AudioPlayer::volumeEnable, this, &RecordWnd::onVolumeEnable);
    // Runs last because it looks the buttons up by name. No device is chosen yet, so the whole
    // transport bar starts disabled.
    onUpdatePlayButtons();
}

void RecordWnd::buildLeftPanel(QHBoxLayout* top)
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("leftPanel"));
    panel->setFixedWidth(260);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(1);

    m_calendar = new MyCalendar(panel);
    m_calendar->setGridVisible(true);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setMinimumDate(QDate(1900, 1, 1));
    m_calendar->setFixedSize(260, 220);
    connect(m_calendar, &QCalendarWidget::clicked, this, &RecordWnd::onCalendarClicked);
    connect(m_calendar, &QCalendarWidget::selectionChanged, this, &RecordWnd::onCalendarSelectionChanged);
    connect(m_calendar, &QCalendarWidget::currentPageChanged, this, &RecordWnd::onCalendarCurrentPageChanged);
    grid->addWidget(m_calendar, 0, 0, 1, 2);

    auto* filter = new QLineEdit(panel);
    filter->setObjectName(QStringLiteral("txt_filter"));
    connect(filter, &QLineEdit::textChanged, this, &RecordWnd::onTxtFilterChanged);
    grid->addWidget(filter, 1, 0);
    QPushButton* filterButton = addButton(nullptr, "btn_filter", QString());
    filterButton->hide();
    connect(filterButton, &QPushButton::clicked, this, &RecordWnd::onBtnDeviceFilter);
    grid->addWidget(filterButton, 1, 1);

    m_deviceTree = new DeviceTree(panel);
    m_deviceTree->setHeaderHidden(true);
    connect(m_deviceTree, &QAbstractItemView::clicked, this, &RecordWnd::onDeviceItemClicked);
    grid->addWidget(m_deviceTree, 2, 0, 1, 2);

    auto* download = new QVBoxLayout;
    auto* form = new QFormLayout;
    form->setSpacing(5);
    m_lblBackup = new QLabel(panel);
    form->addRow(tr("Record Backup"), m_lblBackup);
    const QDateTime now = QDateTime::currentDateTime();
    m_startTimeEdit = new QDateTimeEdit(panel);
    m_startTimeEdit->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The range offered at first is the last five minutes, 300 seconds back from now.
    m_startTimeEdit->setDateTime(now.addSecs(-300));
    form->addRow(tr("Start Time"), m_startTimeEdit);
    m_endTimeEdit = new QDateTimeEdit(panel);
    m_endTimeEdit->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    m_endTimeEdit->setDateTime(now);
    form->addRow(tr("End Time"), m_endTimeEdit);
    m_lblProgress = new QLabel(panel);
    form->addRow(tr("Download Progress:"), m_lblProgress);
    download->addLayout(form);
    auto* buttons = new QHBoxLayout;
    QPushButton* start = addButton(buttons, "btn_Start_Download", tr("Start Download"));
    start->setText(tr("Start Download"));
    connect(start, &QPushButton::clicked, this, &RecordWnd::onBtnStartDownoadClicked);
    QPushButton* end = addButton(buttons, "btn_End_Download", tr("End Download"));
    end->setText(tr("End Download"));
    connect(end, &QPushButton::clicked, this, &RecordWnd::onBtnEndDownoadClicked);
    download->addLayout(buttons);
    grid->addLayout(download, 3, 0, 1, 2);
    top->addWidget(panel, 0);
}

void RecordWnd::buildQueryLists()
{
    auto* query = new QWidget(this);
    // Hidden but in use: onCalendarClicked() emits the clicked signal of its button to start a
    // query, and showDeviceLabel() writes into its label.
    query->hide();
    auto* box = new QVBoxLayout(query);
    box->setContentsMargins(0, 0, 0, 0);
    auto* form = new QFormLayout;
    m_lblCurrentDevice = new QLabel(query);
    form->addRow(tr("Current Device:"), m_lblCurrentDevice);
    box->addLayout(form);
    auto* inquire = new QPushButton(tr("Inquire"), query);
    inquire->setObjectName(QStringLiteral("btn_query"));
    connect(inquire, &QPushButton::clicked, this, &RecordWnd::onBtnQueryClicked);
    box->addWidget(inquire);
    box->addStretch(4);

    m_cbxSource = new QComboBox(this);
    // The item's data, not its index, is what queryRecords() reads as the source: index 0 stands
    // for source 1 here.
    m_cbxSource->addItem(tr("Front end video"), 1);
    m_cbxSource->hide();
    // Connected after the item is in, because adding the first item changes the current index and
    // would call the slot.
    connect(m_cbxSource, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &RecordWnd::onCbxSourceIndexChanged);
    m_cbxRecordType = new QComboBox(this);
    m_cbxRecordType->addItems({tr("All"), tr("Timed video"), tr("IO alarm"), tr("Motion Detection")});
    m_cbxRecordType->hide();
    m_cbxMedia = new QComboBox(this);
    m_cbxMedia->addItem(tr("Audio and video"), QStringLiteral("AUDIOVIDEO"));
    m_cbxMedia->addItem(tr("Video"), QStringLiteral("VIDEO"));
    m_cbxMedia->hide();
    m_cbxStream = new QComboBox(this);
    m_cbxStream->addItems({tr("All"), tr("Main stream"), tr("Sub-stream")});
    m_cbxStream->hide();
}

void RecordWnd::buildRightColumn(QHBoxLayout* top)
{
    auto* column = new QVBoxLayout;
    m_grid = new VideoWnd(this, kCellCount);
    column->addWidget(m_grid, 10);
    m_grid->setCellSelected(0, true);

    auto* bar = new QHBoxLayout;
    bar->addStretch();
    connect(addButton(bar, "btn_play", tr("Play"), true), &QPushButton::clicked, this,
            &RecordWnd::onBtnPlayClicked);
    QPushButton* frameSkip = addButton(bar, "btn_frame_skip", tr("Frame skip"));
    frameSkip->hide();
    connect(frameSkip, &QPushButton::clicked, this, &RecordWnd::onBtnFrameSkipClicked);
    connect(addButton(bar, "btn_stop", tr("Stop")), &QPushButton::clicked, this, &RecordWnd::onBtnStopClicked);
    connect(addButton(bar, "btn_fast", tr("Fast")), &QPushButton::clicked, this, &RecordWnd::onBtnFastClicked);
    QPushButton* prev = addButton(bar, "btn_prev", tr("Previous"));
    prev->hide();
    connect(prev, &QPushButton::clicked, this, &RecordWnd::onBtnPrevClicked);
    QPushButton* next = addButton(bar, "btn_next", tr("Next"));
    next->hide();
    connect(next, &QPushButton::clicked, this, &RecordWnd::onBtnNextClicked);
    connect(addButton(bar, "btn_capture", tr("Capture")), &QPushButton::clicked, this,
            &RecordWnd::onBtnCaptureClicked);
    connect(addButton(bar, "btn_full_screen", tr("Full screen")), &QPushButton::clicked, this,
            &RecordWnd::onBtnFullScreenClicked);
    bar->addStretch();
    connect(addButton(bar, "btn_volume", tr("Volume"), true), &QPushButton::clicked, this,
            &RecordWnd::onBtnVolumeClicked);
    auto* volume = new QSlider(Qt::Horizontal, this);
    volume->setObjectName(QStringLiteral("sld_volume"));
    volume->setRange(0, 100);
    // Set before the connection below, so that the starting value does not reach onVolumeChanged()
    // as if the user had moved the slider.
    volume->setValue(100);
    connect(volume, &QSlider::valueChanged, this, &RecordWnd::onVolumeChanged);
    bar->addWidget(volume);
    // Kept out of the bar's layout and hidden, yet made as a child of the window so that the
    // lookups by name in kTransport find it.
    QPushButton* slow = addButton(nullptr, "btn_slow", tr("Slow"));
    slow->hide();
    connect(slow, &QPushButton::clicked, this, &RecordWnd::onBtnSlowClicked);
    column->addLayout(bar, 1);

    m_timeLine = new TimeLine(this);
    m_timeLine->setCursorColor(0xFF0000);
    connect(m_timeLine, &TimeLine::recordSelected, this, &RecordWnd::onTimeLineRecordSelected);
    column->addWidget(m_timeLine, 1);

    // One row of the table that the loop below turns into a button, its caption and its
    // connection. A further record type needs a row here, a slot and a flag in RecordFilters.
    struct Switch {
        const char* name;
        QString text;
        void (RecordWnd::*slot)(bool);
    };
    const Switch switches[] = {
        {"btn_ordinary", tr("Ordinary"), &RecordWnd::onBtnOrdinaryClicked},
        {"btn_move", tr("Move"), &RecordWnd::onBtnMoveClicked},
        {"btn_alarm", tr("Alarm"), &RecordWnd::onBtnAlarmClicked},
        {"btn_vehicle_shape", tr("Vehicle shape"), &RecordWnd::onBtnVehicleShapeClicked},
        {"btn_human_shape", tr("Human shape"), &RecordWnd::onBtnHumanShapeClicked},
        {"btn_license_plate", tr("License plate"), &RecordWnd::onBtnLicensePlateClicked},
        {"btn_human_face", tr("Human face"), &RecordWnd::onBtnHumanFaceClicked},
        {"btn_animal", tr("animal"), &RecordWnd::onBtnAnimalClicked},
        {"btn_high_parabola", tr("high altitude parabola"), &RecordWnd::onBtnHighParabolaClicked},
    };
    // The nine captions at 12 pt need nearly all of the column beside the
    // left panel: a switch keeps close to its caption and a little further
    // from the caption before it.
    auto* row = new QHBoxLayout;
    row->setSpacing(kSwitchCaptionGap);
    QFont labelFont = font();
    labelFont.setPointSize(12);
    for (const Switch& s : switches) {
        // The layout's own spacing of 2 still stands between caption and switch, so 6 - 2 = 4 more
        // pixels make the pair gap of 6. The first switch has no caption before it and gets none.
        if (&s != switches)
            row->addSpacing(kSwitchPairGap - kSwitchCaptionGap);
        QPushButton* b = addButton(row, s.name, QString(), true);
        b->setChecked(true);
        connect(b, &QPushButton::clicked, this, s.slot);
        auto* label = new QLabel(s.text, this);
        label->setFont(labelFont);
        row->addWidget(label);
        if (std::strcmp(s.name, "btn_high_parabola") == 0)
            row->addStretch(40);
        else if (std::strcmp(s.name, "btn_human_face") != 0)
            row->addStretch(1);
    }
    column->addLayout(row, 1);
    top->addLayout(column, 1);
}

// ---- helpers ----

QPushButton* RecordWnd::button(const char* name) const
{
    // Searches all descendants by object name at each call and gives null for an unknown name,
    // which is why the callers test the result.
    return findChild<QPushButton*>(QLatin1String(name));
}

void RecordWnd::setButtonsEnabled(std::initializer_list<const char*> names, bool on)
{
    for (const char* name : names)
        if (QPushButton* b = button(name))
            b->setEnabled(on);
}

// Changes the look and the tip without acting on the replay: setChecked() does not emit clicked,
// so onBtnPlayClicked() is not called from here.
void RecordWnd::setPlayChecked(bool on)
{
    if (QPushButton* play = button("btn_play")) {
        play->setChecked(on);
        play->setToolTip(on ? tr("Pause") : tr("Play"));
    }
}

void RecordWnd::showMessage(const QString& title, const QString& text)
{
    m_messageBox->showResult(title, text);
}

QString RecordWnd::elidedText(QString text, int width)
{
    return fontMetrics().elidedText(text, Qt::ElideRight, width);
}

void RecordWnd::showDeviceLabel(const PlayerDevice& dev)
{
    QString text = QString::fromStdString(dev.name);
    if (dev.isNvrChannel())
        text += QStringLiteral("(") + dev.displayName() + QStringLiteral(")");
    // The label shows at most 150 pixels of the text; the tool tip keeps it whole.
    m_lblCurrentDevice->setText(elidedText(text, 150));
    m_lblCurrentDevice->setToolTip(text);
}

PlayerDevicePtr RecordWnd::selectedDevice() const
{
    // Looked up by id at each call rather than held, so the result can be null although an id is
    // set. m_currentDevice, by contrast, holds its device until it is replaced or reset.
    std::shared_ptr<Global> global = Global::instance();
    return global ? global->findDevice(m_selectedDeviceId.c_str()) : PlayerDevicePtr();
}

// ---- events and replies ----

void RecordWnd::customEvent(QEvent* e)
{
    auto* ev = dynamic_cast<QVexanetEvent*>(e);
    if (!ev)
        return;
    const QVexanetEvent::Fields& f = ev->fields();
    // Status and reply events carry a login id, task commands a device id, and the handlers find
    // their device by that. Kinds and codes without a case are dropped.
    switch (ev->eventType()) {
    case QVexanetEvent::Status:
        onStatusResult(f.loginId, f.argument, ev->text());
        break;
    case QVexanetEvent::Reply:
        onAuxResult(f.result, f.loginId, f.argument, ev->text());
        break;
    case QVexanetEvent::TaskCommand:
        if (f.code == kLocalRecordsReady)
            onLocalRecordsReady(ev->deviceId());
        else if (f.code == kRecordEnd)
            onReplayEnd(ev->deviceId());
        break;
    default:
        break;
    }
}

// A refused replay stops the device whose login the refusal came on,
// which need not be the selected one.
void RecordWnd::stopDeviceOfLogin(int loginId)
{
    std::shared_ptr<VexanetImpl> impl = VexanetImpl::instance();
    PlayerDevicePtr dev = impl ? impl->findByLoginId(loginId) : PlayerDevicePtr();
    // For the current device, or when the login is unknown, the stop button's handler does the
    // work, since it also resets the buttons and the cursor. Another device is stopped alone, so
    // the selected cell's controls stay as they are.
    if (!dev || dev == m_currentDevice) {
        onBtnStopClicked(true);
        return;
    }
    dev->speed = 0;
    if (auto* cell = m_grid->cellAt(dev->renderIndex))
        cell->setOverlayText(QString());
    stopReplay(dev);
}

int RecordWnd::onAuxResult(int result, int loginId, int type, const char* text)
{
    std::shared_ptr<VexanetImpl> impl = VexanetImpl::instance();
    // A reply whose login belongs to no device is dropped here, before any case can change the
    // window.
    PlayerDevicePtr dev = impl ? impl->findByLoginId(loginId) : PlayerDevicePtr();
    if (!dev)
        return -1;
    // The type packs two values: the low 24 bits are the code, the top byte is a signed result.
    // 0xF2000BBA, for example, gives code 0xBBA = 3002, kReplayOpened, and result int8_t(0xF2) =
    // -14, kConnectionLimit. The cast to int8_t is what makes the result negative.
    const int code = type & 0xFFFFFF;
    const int r = int(int8_t(uint32_t(type) >> 24));
    switch (code) {
    case kRecordFiles:
        onRecordFiles(result, loginId, text);
        break;
    case kDayMinutes:
        onDayRecords(result, loginId, text);
        break;
    case kReplayOpened:
        if (r == kConnectionLimit) {
            stopDeviceOfLogin(loginId);
            onUpdatePlayButtons();
            showMessage(tr("Hint"), tr("The maximum number of connections has been reached"));
        }
        break;
    case kReplayEnded:
        // The bridge has reopened a replay that ended in error. A reopen
        // the recorder refused (its login is away as it restarts) leaves
        // nothing open: the channel is stopped, not shown as playing, so
        // that the next choice on the time line or in the tree starts it
        // again.
        if (r != 0 && !dev->replayOpen && dev->replayState != PlayerDevice::Stopped
            && dev->replayState != PlayerDevice::NeverStarted) {
            stopDeviceOfLogin(loginId);
            onUpdatePlayButtons();
        }
        break;
    case kDownload:
        // Compared by login, so that a late download reply of another device does not change the
        // progress of the running one.
        if (m_downloadDevice && m_downloadDevice->loginId.load() == loginId)
            onDownloadReply(r);
        break;
    case kMonthMap:
        onMonthRecords(text);
        break;
    case kDaySlices:
        if (r == kNoPermission) {
            // A refusal has no slices to read, so the replay is stopped and the buttons are
            // brought up to date before the message is shown.
            onBtnStopClicked(true);
            onUpdatePlayButtons();
            // No day result follows: the calendar must not stay disabled.
            m_calendar->setEnabled(true);
            showMessage(tr("Hint"),
                        tr("No remote permissions, the logged in user does not have corresponding remote permissions"));
        } else {
            onDayRecords(result, loginId, text);
        }
        break;
    case kChannelList:
        if (std::shared_ptr<Global> global = Global::instance())
            global->notifyDevStatusChange(dev->id.c_str());
        break;
    default:
        break;
    }
    return 0;
}

int RecordWnd::onStatusResult(long loginId, long status, const char* text)
{
    // The download looks at each status first; one that it takes for its own goes no further.
    if (onDownloadStatus(loginId, status, text))
        return 0;
    std::shared_ptr<VexanetImpl> impl = VexanetImpl::instance();
    PlayerDevicePtr dev = impl ? impl->findByLoginId(int(loginId)) : PlayerDevicePtr();
    if (!dev)
        return -1;
    // The month's marks are asked from the first channel, so the query waits until a channel count
    // has come in. The flag lets one such status through, and repeated ones don't ask again.
    if (status == kChannelCount && m_monthQueryPending) {
        m_monthQueryPending = false;
        const QDate day = m_calendar->selectedDate();
        updateCalendarMonth(day.year(), day.month());
    }
    return 0;
}

// ---- choosing a device ----

void RecordWnd::onDeviceItemClicked(QModelIndex index)
{
    std::shared_ptr<Global> global = Global::instance();
    const QByteArray id = m_deviceTree->itemData(index).toString().toLatin1();
    PlayerDevicePtr item = global && !id.isEmpty() ? global->findDevice(id.constData()) : PlayerDevicePtr();
    // An item of the recorder kind without a parent is the recorder itself, not one of its
    // channels. It has no replay of its own, so a click on it changes nothing.
    if (!item || (item->kind == PlayerDevice::Recorder && !item->parentDevice))
        return;
    // Brings the calendar back to the month of the selected day, which is the day queryRecords()
    // will ask for, in case the user has paged away.
    m_calendar->setCurrentPage(m_calendar->selectedDate().year(), m_calendar->selectedDate().month());
    m_selectedDeviceId = item->id;
    PlayerDevicePtr d = selectedDevice();
    if (!d)
        return;
    showDeviceLabel(*d);
    m_cbxSource->setCurrentIndex(0);
    m_cbxRecordType->setEnabled(false);
    m_cbxMedia->setEnabled(false);
    m_cbxStream->setEnabled(false);
    // A second click on the current device ends here, so its running replay is neither stopped nor
    // queried again.
    if (d == m_currentDevice)
        return;
    // The device already has a cell. Emitting that cell's checked signal takes the same way as a
    // mouse click on it, so onRenderChecked() moves the selection, the time line and the audio.
    if ((d->liveStreamOpen || d->replayOpen) && m_grid->cellAt(d->renderIndex)) {
        emit m_grid->cellAt(d->renderIndex)->checked();
        return;
    }
    m_leftBox->setCurrentIndex(1);
    // A negative result means that no cell is free; the current device then gives up its own.
    int target = m_grid->firstFreeCell();
    if (target < 0) {
        if (m_currentDevice) {
            if (m_currentDevice->liveStreamOpen)
                VexanetImpl::instance()->stopRealPlay(m_currentDevice);
            // Read before renderIndex is set to -1 below. That reset in turn has to follow
            // onBtnStopClicked(), which needs the index to find the cell whose overlay text it
            // clears.
            target = m_currentDevice->renderIndex;
            m_timeLine->clear();
            onBtnStopClicked(true);
            m_currentDevice->renderIndex = -1;
            onUpdatePlayButtons();
        }
        if (m_treeDevice) {
            if (m_treeDevice->liveStreamOpen)
                VexanetImpl::instance()->stopRealPlay(m_treeDevice);
            m_timeLine->clear();
            onBtnStopClicked(true);
            onUpdatePlayButtons();
        }
    } else if (target != m_selectedCell) {
        if (VideoWidget* cell = m_grid->cellAt(m_selectedCell))
            cell->setSelected(false);
    }
    m_treeDevice = d;
    m_currentDevice = d;
    VideoWidget* cell = m_grid->cellAt(target);
    d->setRenderer(cell);
    if (!cell)
        return;
    cell->setOverlayText(QString());
    cell->setDeviceId(d->id.c_str());
    cell->setSelected(true);
    // Has to be set before queryRecords(): the day result reaches onDayRecords(), which opens the
    // replay in this cell and compares it with m_selectedCell.
    d->renderIndex = target;
    d->speed = 0;
    d->streamIndex = 0;
    d->streamOption = 0;
    // A device can be chosen before it has a login; it is asked to log in ahead of the query
    // below.
    if (!d->isLoggedIn())
        d->login();
    m_timeLine->clear();
    onUpdatePlayButtons();
    queryRecords();
    m_selectedCell = target;
}

void RecordWnd::onRenderChecked()
{
    setFocus(Qt::OtherFocusReason);
    auto* sender = qobject_cast<VideoWidget*>(QObject::sender());
    // A click on the selected cell, or one in full screen, takes the focus but leaves the device,
    // the time line and the audio alone.
    if (!sender || m_fullScreen || sender->index() == m_selectedCell)
        return;
    if (VideoWidget* cell = m_grid->cellAt(m_selectedCell))
        cell->setSelected(false);
    sender->setSelected(true);
    m_selectedCell = sender->index();
    m_timeLine->clear();
    m_timeLine->setCursorTime(0);
    // The device of the cell being left stops its audio before the player's identity moves to the
    // new cell. m_currentDevice still holds the old device here, so this must stay above its
    // replacement.
    if (m_currentDevice)
        m_currentDevice->stopAudio();
    AudioPlayer::instance()->setIdentity(m_selectedCell);
    std::shared_ptr<VexanetImpl> impl = VexanetImpl::instance();
    m_currentDevice = impl ? impl->findByRenderIndex(m_selectedCell) : PlayerDevicePtr();
    // An empty cell was chosen: id, tree selection and buttons are cleared too, so that a query or
    // a transport button does not act on the device of the cell just left.
    if (!m_currentDevice) {
        m_selectedDeviceId.clear();
        m_deviceTree->selectDevice(PlayerDevicePtr());
        m_leftBox->setCurrentIndex(0);
        onUpdatePlayButtons();
        return;
    }
    PlayerDevicePtr d = m_currentDevice;
    m_selectedDeviceId = d->id;
    showDeviceLabel(*d);
    m_deviceTree->selectDevice(d);
    // Each device remembers the day it was last queried for, so the time line shows that day again
    // and not the calendar's. A device that was not queried yet has no valid day, and the date is
    // left alone.
    const QDate day = QDate::fromString(QString::fromStdString(d->queryDayText), QStringLiteral("yyyyMMdd"));
    if (day.isValid())
        m_timeLine->setDate(QDateTime(day, QTime(0, 0)).toMSecsSinceEpoch());
    m_timeLine->setRecords(d->records());
    // Last: a new calendar month asks for its marks at once.
    if (day.isValid())
        m_calendar->setSelectedDate(day);
    d->startAudio(nullptr);
    onUpdatePlayButtons();
}

// ---- searching ----

void RecordWnd::queryRecords()
{
    PlayerDevicePtr d = selectedDevice();
    if (!d)
        return;
    const int source = m_cbxSource->currentData().toInt();
    const QDate date = m_calendar->selectedDate();
    const QString day = date.toString(QStringLiteral("yyyyMMdd"));
    // The day asked for runs from 00:00:00 to 23:59:59 in the format of the search call.
    const QByteArray start = QDateTime(date, QTime(0, 0)).toString(QStringLiteral("yyyyMMdd HH:mm:ss")).toLatin1();
    const QByteArray end = QDateTime(date, QTime(23, 59, 59)).toString(QStringLiteral("yyyyMMdd HH:mm:ss")).toLatin1();
    d->searchSource = source;
    d->searchRecordType = m_cbxRecordType->currentIndex();
    d->searchMedia = m_cbxMedia->currentIndex();
    d->searchStream = m_cbxStream->currentIndex();
    // Kept with the device because results come later: the handlers date the time line by this
    // text, so a calendar that has moved on in the meantime does not relabel the records.
    d->queryDayText = day.toStdString();
    // A search of the local store replaces the choices copied from the boxes above with fixed
    // ones. The fields must be set before queryLocalRecords(), which gets no arguments.
    auto localStore = [&d] {
        d->searchRecordType = 0;
        d->searchMedia = 10;
        d->searchStream = 0;
        d->queryLocalRecords();
    };
    // A direct device is searched for files with the range, media and stream given in the call; a
    // recorder's channel is asked for its whole day and also brings the month's marks up to date.
    if (d->kind == PlayerDevice::Direct) {
        if (source == 0) {
            localStore();
        } else if (!d->online) {
            showMessage(tr("Hint"), tr("The device is not online and can not be queried."));
        } else {
            const QByteArray media = m_cbxMedia->currentData().toString().toLatin1();
            const QByteArray stream = QByteArray::number(d->searchStream % 10);
            d->searchRecordFiles(start.constData(), end.constData(), media.constData(), stream.constData(), 0);
        }
    } else if (d->kind == PlayerDevice::Recorder) {
        if (source == 0) {
            localStore();
            return;
        }
        // A call that fails brings no day result to enable the calendar.
        if (d->queryDay() != 0)
            m_calendar->setEnabled(true);
        updateCalendarMonth(date.year(), date.month());
    }
}

void RecordWnd::onBtnQueryClicked(bool)
{
    if (m_selectedDeviceId.empty()) {
        showMessage(tr("prompt"), tr("Please select the device to operate"));
        return;
    }
    // Holds back further day changes while a query runs. It is enabled again in onDayRecords(),
    // when the recorder refuses the day query, or in queryRecords() when that call fails.
    m_calendar->setEnabled(false);
    // The old replay is closed before the query, since the day result opens a new one in the same
    // cell.
    onBtnStopClicked(false);
    m_timeLine->clear();
    onUpdatePlayButtons();
    queryRecords();
}

void RecordWnd::onCalendarClicked(QDate)
{
    // Runs the query through the button, so a click on a day and a press on the button share one
    // path. Emitting the signal works although the button is hidden.
    if (QPushButton* query = button("btn_query"))
        emit query->clicked(false);
}

void RecordWnd::onCalendarSelectionChanged() {}

// The marks always come from the first channel, whichever is selected.
void RecordWnd::updateCalendarMonth(int year, int month)
{
    std::shared_ptr<Global> global = Global::instance();
    PlayerDevicePtr first = global ? global->findChannelByIndex(0) : PlayerDevicePtr();
    if (!first)
        return;
    // The month in the form that keys the stored marks, with zeros filled in: year 2024 and month
    // 3 give "202403".
    const QByteArray text = QString::asprintf("%04d%02d", year, month).toLatin1();
    if (!first->isLoggedIn())
        first->login();
    const std::string days = first->monthDays(text.constData());
    // Nothing stored for this month yet: the reply to this request arrives in onMonthRecords(),
    // which stores the marks and shows them.
    if (days.empty()) {
        first->queryMonth(text.constData());
        return;
    }
    // Today may have gained recordings since the month was read.
    const QDate today = QDate::currentDate();
    // The marks count days from 0, so on the 15th the character at index 14 is tested. Past months
    // and a today that is already marked are not asked for again; the size test covers a text
    // shorter than the month.
    const size_t i = size_t(today.day() - 1);
    if (today.year() == year && today.month() == month && i < days.size() && days[i] == '0')
        first->queryMonth(text.constData());
}

void RecordWnd::onCalendarCurrentPageChanged(int year, int month)
{
    std::shared_ptr<Global> global = Global::instance();
    PlayerDevicePtr first = global ? global->findChannelByIndex(0) : PlayerDevicePtr();
    if (!first)
        return;
    const std::string text = QString::asprintf("%04d%02d", year, month).toStdString();
    const std::string days = first->monthDays(text.c_str());
    // Marks read before are shown at once without a request; a month without any is asked for, and
    // its marks follow with the reply.
    if (!days.empty())
        m_calendar->setMonthMarks(text, days);
    else
        updateCalendarMonth(year, month);
}

void RecordWnd::onMonthRecords(const char* text)
{
    std::string month;
    std::string days;
    int channelId = 0;
    if (!text || !*text || !RecordReplies::readMonthMap(text, &month, &channelId, &days))
        return;
    // The calendar reads the year and the month out of the text.
    if (month.size() != 6 || month.find_first_not_of("0123456789") != std::string::npos)
        return;
    std::shared_ptr<Global> global = Global::instance();
    // The reply numbers channels from 1, the lookup from 0: channel 1 is index 0. A number that
    // leads to no channel drops the reply.
    PlayerDevicePtr ch = global ? global->findChannelByIndex(channelId - 1) : PlayerDevicePtr();
    if (!ch)
        return;
    // Stored with the channel as well as shown, so that paging back to this month finds the marks
    // without a new request.
    ch->setMonthDays(month.c_str(), days.c_str());
    m_calendar->setMonthMarks(month, days);
}

// The device a day result is for: the login's own, or the recorder's
// channel the result names. Results come late, when another device may be
// the selected one.
PlayerDevicePtr RecordWnd::dayResultDevice(int loginId, const char* text) const
{
    std::shared_ptr<VexanetImpl> impl = VexanetImpl::instance();
    std::shared_ptr<Global> global = Global::instance();
    PlayerDevicePtr dev = impl ? impl->findByLoginId(loginId) : PlayerDevicePtr();
    // A direct device is its own result's target, and a null device is passed on as it is. From
    // here on the login belongs to a recorder, whose channels share it, so the text has to say
    // which one is meant.
    if (!dev || !global || dev->kind == PlayerDevice::Direct)
        return dev;
    RecordReplies::DayHead head;
    QString slices;
    if (!text || RecordReplies::readTimeSlices(text, &head, &slices) != 0)
        return PlayerDevicePtr();
    // The result counts channels from 1, the id from 0, hence the - 1.
    return global->findDevice(VexanetTask::makeChannelId(dev->id, head.channelId - 1).c_str());
}

void RecordWnd::onDayRecords(int, int loginId, const char* text)
{
    // Ahead of the early returns, so that a result for an unknown device or with unreadable text
    // still lets the user choose another day.
    m_calendar->setEnabled(true);
    PlayerDevicePtr d = dayResultDevice(loginId, text);
    if (!d)
        return;
    const std::vector<ArchiveRecordPtr> recs = d->records();
    if (!recs.empty() && recs.front()) {
        // Nothing was watched yet, so the first record's start serves as the time of day and that
        // record becomes the current one.
        if (m_lastCursorTime <= 0) {
            m_lastCursorTime = recs.front()->startTime();
            d->setCurrentRecord(recs.front(), 0);
        }
        // A new day is entered at the time of day last watched.
        const QDateTime first = QDateTime::fromMSecsSinceEpoch(recs.front()->startTime());
        const QDateTime last = QDateTime::fromMSecsSinceEpoch(m_lastCursorTime);
        // Takes the date from the new day's first record and the time from the last cursor: after
        // watching up to 14:30:00, another day is entered at its own 14:30:00.
        const int64_t t = QDateTime(first.date(), last.time()).toMSecsSinceEpoch();
        bool found = false;
        // The first record that contains the time wins, and its index is kept beside it for the
        // steps to the previous and next record.
        for (size_t i = 0; i < recs.size(); ++i) {
            if (recs[i] && recs[i]->contains(t)) {
                d->setCurrentRecord(recs[i], int(i));
                found = true;
                break;
            }
        }
        // No record covers that time of day. A current record is kept, otherwise the first one is
        // taken; startReplay() needs a record to find the device even when a channel is opened by
        // time.
        if (!found && !d->currentRecord())
            d->setCurrentRecord(recs.front(), 0);
        startReplay(d->renderIndex, d->currentRecord(), t);
    }
    // A result for a device in another cell starts its replay above but leaves the time line
    // alone, since that shows the selected cell.
    if (d->renderIndex == m_selectedCell) {
        m_timeLine->clear();
        m_timeLine->setRecords(recs);
        const QDate day = QDate::fromString(QString::fromStdString(d->queryDayText), QStringLiteral("yyyyMMdd"));
        m_timeLine->setDate(QDateTime(day, QTime(0, 0)).toMSecsSinceEpoch());
    }
}

void RecordWnd::onRecordFiles(int result, int loginId, const char*)
{
    std::shared_ptr<VexanetImpl> impl = VexanetImpl::instance();
    PlayerDevicePtr d = impl ? impl->findByLoginId(loginId) : PlayerDevicePtr();
    if (!d)
        return;
    // Only a page that was read asks for the next one, and only so many.
    constexpr int kMaxPages = 1000;
    // The page limit bounds the requests if a device keeps answering: page 999 is the last one
    // asked for, as 999 + 1 is no longer below 1000. A failed page ends the chain as well.
    if (result == 0 && d->fileQuery->Page + 1 < kMaxPages) {
        ++d->fileQuery->Page;
        d->fileQuery->send(d);
    }
    // Runs for each page, so the time line grows as the pages come in instead of waiting for the
    // last one.
    if (d->renderIndex == m_selectedCell) {
        m_timeLine->clear();
        m_timeLine->setRecords(d->records());
        const QDate day = QDate::fromString(QString::fromStdString(d->queryDayText), QStringLiteral("yyyyMMdd"));
        m_timeLine->setDate(QDateTime(day, QTime(0, 0)).toMSecsSinceEpoch());
    }
}

void RecordWnd::onCbxSourceIndexChanged(int index)
{
    const int source = m_cbxSource->itemData(index).toInt();
    PlayerDevicePtr d = selectedDevice();
    if (!d)
        return;
    // The three filter boxes open for source 1 of a device that is not a recorder's channel; in
    // other cases they stay disabled.
    const bool on = !(d->isNvrChannel() || source == 0) && source == 1;
    m_cbxRecordType->setEnabled(on);
    m_cbxMedia->setEnabled(on);
    m_cbxStream->setEnabled(on);
}

void RecordWnd::onTxtFilterChanged(QString text)
{
    m_deviceTree->setFilter(text);
}

void RecordWnd::onBtnDeviceFilter(bool) {}

void RecordWnd::onLeftBoxCurrentChanged(int index)
{
    if (index == 0 || index == 1) {
        const int width = index == 0 ? 220 : 260;
        m_leftBox->setFixedWidth(width);
        m_calendar->setFixedWidth(width);
    }
}

// ---- record-type switches ----

void RecordWnd::recordTypeClicked(const char* name, bool RecordFilters::*flag, bool checked)
{
    PlayerDevicePtr d = selectedDevice();
    // The switches work for a device that reports this capability. The choice is stored in the
    // device's own filters, and since the records on show no longer fit it, the time line is
    // cleared, the replay stopped and the day queried again.
    if (d && d->capabilities().find("AlarmRecType_Set") != std::string::npos) {
        d->filters.*flag = checked;
        m_timeLine->clear();
        onBtnStopClicked(true);
        onUpdatePlayButtons();
        queryRecords();
        return;
    }
    // Without the capability the click is undone: the switch goes back to on and nothing is
    // queried. The null test matters because a name can be passed that has no button in this
    // window.
    if (QPushButton* b = button(name))
        b->setChecked(true);
}

void RecordWnd::onBtnOrdinaryClicked(bool checked)
{
    recordTypeClicked("btn_ordinary", &RecordFilters::ordinary, checked);
}
void RecordWnd::onBtnMoveClicked(bool checked)
{
    recordTypeClicked("btn_move", &RecordFilters::move, checked);
}
void RecordWnd::onBtnAlarmClicked(bool checked)
{
    recordTypeClicked("btn_alarm", &RecordFilters::alarm, checked);
}
void RecordWnd::onBtnOutOfBoundsClicked(bool checked)
{
    recordTypeClicked("btn_out_of_bounds", &RecordFilters::out_of_bounds, checked);
}
void RecordWnd::onBtnAreaClicked(bool checked)
{
    recordTypeClicked("btn_area", &RecordFilters::area, checked);
}
void RecordWnd::onBtnVehicleShapeClicked(bool checked)
{
    recordTypeClicked("btn_vehicle_shape", &RecordFilters::vehicle_shape, checked);
}
void RecordWnd::onBtnHumanShapeClicked(bool checked)
{
    recordTypeClicked("btn_human_shape", &RecordFilters::human_shape, checked);
}
void RecordWnd::onBtnLicensePlateClicked(bool checked)
{
    recordTypeClicked("btn_license_plate", &RecordFilters::license_plate, checked);
}
void RecordWnd::onBtnHumanFaceClicked(bool checked)
{
    recordTypeClicked("btn_human_face", &RecordFilters::human_face, checked);
}
void RecordWnd::onBtnAnimalClicked(bool checked)
{
    recordTypeClicked("btn_animal", &RecordFilters::animal, checked);
}
void RecordWnd::onBtnHighParabolaClicked(bool checked)
{
    recordTypeClicked("btn_high_parabola", &RecordFilters::high_parabola, checked);
}

// ---- replay ----

int RecordWnd::startReplay(int renderIndex, ArchiveRecordPtr record, int64_t time)
{
    std::shared_ptr<Global> global = Global::instance();
    // The device comes from the record, not from the selection, so a replay can be opened for a
    // device in another cell.
    PlayerDevicePtr d = record && global ? global->findDevice(record->deviceId.c_str()) : PlayerDevicePtr();
    if (!d)
        return -1;
    int result = 0;
    if (d->kind == PlayerDevice::Direct) {
        // replayBase is the time to which the replay position is added. For a direct device it is
        // the record's start, for a channel midnight of the day: with a channel, a position of
        // 52,205,000 ms means 14:30:05. onRenderTimeout() works out its restart time from this
        // sum.
        d->replayBase = double(record->startTime());
        result = d->openReplayFile(renderIndex, record->filePath.c_str());
    } else if (d->kind == PlayerDevice::Recorder) {
        const QDateTime at = QDateTime::fromMSecsSinceEpoch(time);
        d->replayBase = double(QDateTime(at.date(), QTime(0, 0)).toMSecsSinceEpoch());
        const QByteArray text = QDateTime::fromMSecsSinceEpoch(time).toString(QLatin1String(kTimeFormat)).toLatin1();
        debugLog(0, "startReplay:time=%s", text.constData());
        result = d->openReplayAt(renderIndex, text.constData());
    }
    // A replay that could not be opened gives its cell up, so lookups by cell no longer lead to
    // this device, and it counts as stopped.
    if ((d->kind == PlayerDevice::Direct || d->kind == PlayerDevice::Recorder) && result != 0) {
        d->renderIndex = -1;
        d->replayState = PlayerDevice::Stopped;
        return result;
    }
    d->replayState = PlayerDevice::Playing;
    // The cursor and the buttons belong to the selected cell; a replay started elsewhere leaves
    // them alone.
    if (d->renderIndex == m_selectedCell) {
        m_timeLine->setCursorTime(time);
        onUpdatePlayButtons();
    }
    return 0;
}

void RecordWnd::stopReplay(PlayerDevicePtr dev)
{
    if (!dev)
        return;
    debugLog(0, "stopReplay:devId=%s", dev->id.c_str());
    // Touches the device alone. Speed, overlay text, cursor and buttons are left to the callers,
    // because the device stopped need not be the selected one.
    dev->replayState = PlayerDevice::Stopped;
    dev->closeReplay();
    dev->replayOpen = false;
}

void RecordWnd::onBtnStopClicked(bool)
{
    // The argument is not used; other methods call this to stop the current device. Without one,
    // the buttons and the cursor are still reset. The device keeps its renderIndex, so it can be
    // played again in the same cell.
    if (m_currentDevice)
        stopReplay(m_currentDevice);
    setPlayChecked(false);
    setButtonsEnabled({"btn_fast", "btn_capture"}, false);
    m_timeLine->setCursorTime(0);
    if (m_currentDevice) {
        m_currentDevice->speed = 0;
        if (VideoWidget* cell = m_grid->cellAt(m_currentDevice->renderIndex))
            cell->setOverlayText(QString());
    }
}

void RecordWnd::onUpdatePlayButtons()
{
    // No device, a negative state and Stopped all count as inactive and disable the whole bar;
    // Playing and Paused enable it.
    const bool inactive = !m_currentDevice || m_currentDevice->replayState < 0 ||
                          m_currentDevice->replayState == PlayerDevice::Stopped;
    if (QPushButton* play = button("btn_play"))
        play->setChecked(false);
    for (const char* name : kTransport)
        if (QPushButton* b = button(name))
            b->setEnabled(!inactive);
    if (QPushButton* volume = button("btn_volume"))
        volume->setChecked(!AudioPlayer::instance()->isVolumeEnabled());
    // Done after the general reset above, because this also sets the play button's tip to match
    // the state.
    if (m_currentDevice)
        setPlayChecked(m_currentDevice->replayState == PlayerDevice::Playing);
}

// Follows the replay with the time line's cursor.
void RecordWnd::onUpdateSurface()
{
    PlayerDevicePtr d = m_currentDevice;
    // Before the day's start is worked out: a paused replay costs the
    // ticks nothing.
    if (!d || d->replayState != PlayerDevice::Playing)
        return;
    // The position is relative, so a base is needed: the record's start for a direct device, the
    // time line's midnight for a channel. A channel at position 3,600,000 ms thus puts the cursor
    // at 01:00:00.
    int64_t base = 0;
    if (d->kind == PlayerDevice::Direct) {
        const ArchiveRecordPtr r = d->currentRecord();
        base = r ? r->startTime() : 0;
    } else if (d->kind == PlayerDevice::Recorder) {
        base = m_timeLine->dayStart();
    }
    // A channel's frame times count from midnight of its day; before its
    // first picture the cursor stays at the time the replay was opened at.
    const bool noPicture = d->kind == PlayerDevice::Recorder && d->replayPosition.load() == 0;
    const int64_t time = base + int64_t(d->replayPosition.load());
    // An unchanged time is skipped to spare the time line a repaint. The stored value is also what
    // onDayRecords() takes the time of day from when another day is chosen.
    if (!noPicture && time != m_lastCursorTime) {
        m_timeLine->setCursorTime(time);
        m_lastCursorTime = time;
    }
    // exchange() gives the old value, so the button is set once after the flag was cleared and not
    // at every tick.
    if (!d->firstFrame.exchange(true))
        if (QPushButton* play = button("btn_play"))
            play->setChecked(true);
}

// ---- transport ----

namespace {

QByteArray timeText(int64_t ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QLatin1String(kTimeFormat)).toLatin1();
}

// Whole seconds from a record's start, toward zero.
intptr_t secondsInto(const ArchiveRecordPtr& record, int64_t time)
{
    // A direct device is sought by seconds into its file: with a start at 10:00:00.000, a time of
    // 10:00:05.900 is 5900 ms in and gives 5.
    return intptr_t((time - record->startTime()) / 1000);
}

} // namespace

VideoWidget* RecordWnd::cellOf(const PlayerDevicePtr& dev) const
{
    return dev ? m_grid->cellAt(dev->renderIndex) : nullptr;
}

void RecordWnd::onTimeLineRecordSelected(ArchiveRecordPtr record, int index, int64_t time)
{
    setFocus(Qt::OtherFocusReason);
    std::shared_ptr<Global> global = Global::instance();
    PlayerDevicePtr d = record && global ? global->findDevice(record->deviceId.c_str()) : PlayerDevicePtr();
    // While a reopen waits between closing and opening, a click on the time line must not start a
    // second replay of the device.
    if (!d || m_reopening)
        return;
    // The device takes over the selected cell and becomes the current one, so that the transport
    // buttons act on what is seen there.
    d->setRenderer(m_grid->cellAt(m_selectedCell));
    d->renderIndex = m_selectedCell;
    m_currentDevice = d;
    AudioPlayer::instance()->setIdentity(m_selectedCell);
    // Read before the new record is set, as the comparison further down decides between opening
    // another file and seeking in the open one.
    const ArchiveRecordPtr previous = d->currentRecord();
    d->setCurrentRecord(record, index);
    if (d->kind != PlayerDevice::Recorder) // a channel's frame times count from its day's midnight
        d->replayBase = double(record->startTime());
    const int state = d->replayState;
    // Nothing is playing, so the replay is opened first. A channel is opened at the wanted time
    // itself; a direct device opens a file and then needs the seek to get to the time.
    if (state == PlayerDevice::NeverStarted || state == PlayerDevice::Stopped) {
        if (d->replayOpen)
            stopReplay(d);
        startReplay(m_selectedCell, record, time);
        if (d->kind == PlayerDevice::Direct)
            d->controlReplay(VexanetImpl::kSeek, secondsInto(record, time));
        else if (d->kind == PlayerDevice::Recorder)
            debugLog(0, "replay seek: time=%s", timeText(time).constData());
        return;
    }
    if (state != PlayerDevice::Playing && state != PlayerDevice::Paused)
        return;
    if (d->kind == PlayerDevice::Direct) {
        // Each record of a direct device is a file of its own, so another record means closing and
        // opening; within the same file the seek alone is enough.
        if (record != previous) {
            stopReplay(d);
            startReplay(m_selectedCell, record, time);
        }
        // After a reopen the state is Playing, so this resumes a replay that was paused in the
        // same file.
        if (d->replayState == PlayerDevice::Paused)
            onBtnPlayClicked(true);
        d->controlReplay(VexanetImpl::kSeek, secondsInto(record, time));
    } else if (d->kind == PlayerDevice::Recorder) {
        if (d->replayState == PlayerDevice::Paused)
            onBtnPlayClicked(true);
        // A channel's seek takes a pointer to time text where a direct device's takes a number of
        // seconds. The text needs a name of its own, so that the pointer is valid throughout the
        // call.
        const QByteArray text = timeText(time);
        debugLog(0, "replay seek: time=%s", text.constData());
        d->controlReplay(VexanetImpl::kSeek, reinterpret_cast<intptr_t>(text.constData()));
    }
}

void RecordWnd::onBtnPlayClicked(bool checked)
{
    PlayerDevicePtr d = m_currentDevice;
    if (!d)
        return;
    // Pause and resume both go back to normal speed, so the speed shown over the picture is
    // removed too.
    d->speed = 0;
    VideoWidget* cell = cellOf(d);
    if (cell)
        cell->setOverlayText(QString());
    ArchiveRecordPtr record = d->currentRecord();
    // With no current record the time line's first one is taken; an empty time line leaves nothing
    // to play.
    if (!record) {
        record = m_timeLine->firstRecord();
        if (!record)
            return;
        d->setCurrentRecord(record, 0);
    }
    setButtonsEnabled({"btn_stop", "btn_prev", "btn_next", "btn_fast", "btn_capture"}, true);
    // A stopped replay is closed and can't be resumed, so it starts again through the time line at
    // the record's start, whichever state the button has.
    if (d->replayState == PlayerDevice::Stopped) {
        m_timeLine->seek(record->startTime());
        return;
    }
    // The value is the button's state after the click: unchecked asks for a pause, checked for
    // going on. The state is changed before the cell and the device are told, so onUpdateSurface()
    // already leaves the cursor still.
    if (!checked) {
        d->replayState = PlayerDevice::Paused;
        if (cell)
            cell->setPaused(true);
        d->controlReplay(VexanetImpl::kPause, 0);
        d->setAudioPause(true);
        setPlayChecked(false);
        setButtonsEnabled({"btn_capture", "btn_fast"}, false);
        return;
    }
    // At the end of the recordings there is nothing left to resume.
    if (d->isReplayAtEnd())
        return;
    d->replayState = PlayerDevice::Playing;
    if (cell)
        cell->setPaused(false);
    d->controlReplay(VexanetImpl::kResume, 0);
    d->setAudioPause(false);
    setPlayChecked(true);
}

// Sends the device's speed with a fast or slow command and shows it: fast
// speeds as "%1X" over the picture, slow ones leave the text as it is.
void RecordWnd::applySpeed(const PlayerDevicePtr& dev, int command)
{
    const int speed = dev->speed;
    // Sound goes with normal speed, 0; at any other speed, fast or slow, the audio is paused.
    dev->setAudioPause(speed != 0);
    dev->controlReplay(command, speed);
    VideoWidget* cell = cellOf(dev);
    if (cell && command == VexanetImpl::kFast)
        cell->setOverlayText(speed == 0 ? QString() : tr("%1X").arg(speed));
}

void RecordWnd::onBtnFastClicked(bool)
{
    PlayerDevicePtr d = m_currentDevice;
    if (!d)
        return;
    // After slow the steps start again at 2.
    int speed = d->speed <= 0 ? 2 : d->speed * 2;
    if (speed > kMaxSpeed)
        speed = 0;
    // Repeated clicks give 2, 4, 8, 16, 32 and then 0, normal speed. A slow speed such as -8 goes
    // to 2.
    d->speed = speed;
    applySpeed(d, VexanetImpl::kFast);
}

void RecordWnd::onBtnSlowClicked(bool)
{
    PlayerDevicePtr d = m_currentDevice;
    if (!d)
        return;
    int speed = d->speed == 0 ? -2 : -2 * std::abs(int(d->speed));
    if (speed < -kMaxSpeed)
        speed = 0;
    // Slow speeds are negative: -2, -4 and so on to -32, then 0. The size of a fast speed carries
    // over, so 8 becomes -16, and 32 becomes -64, which is beyond the limit and gives 0.
    d->speed = speed;
    applySpeed(d, VexanetImpl::kSlow);
}

void RecordWnd::onBtnFrameSkipClicked(bool)
{
    PlayerDevicePtr d = m_currentDevice;
    if (!d)
        return;
    d->speed = 0;
    // Left unchecked, so that the next press on play arrives as checked and resumes the replay
    // after the single picture.
    setPlayChecked(false);
    setButtonsEnabled({"btn_prev", "btn_next", "btn_fast", "btn_capture"}, false);
    d->setAudioPause(true);
    d->controlReplay(VexanetImpl::kSingleFrame, 0);
}

void RecordWnd::onBtnPrevClicked(bool)
{
    PlayerDevicePtr d = m_currentDevice;
    // Stepping between records is for direct devices, whose records are separate files; a channel
    // runs across its records by itself.
    if (!d || d->kind != PlayerDevice::Direct)
        return;
    if (ArchiveRecordPtr r = m_timeLine->recordBefore(d->currentRecordIndex()))
        m_timeLine->seek(r->startTime());
}

void RecordWnd::onBtnNextClicked(bool)
{
    PlayerDevicePtr d = m_currentDevice;
    if (!d || d->kind != PlayerDevice::Direct)
        return;
    if (ArchiveRecordPtr r = m_timeLine->recordAfter(d->currentRecordIndex()))
        m_timeLine->seek(r->startTime());
}

// Close, wait, open: the wait lets the device let go of the old replay.
// Nothing starts another replay while it lasts.
void RecordWnd::reopenReplay(const PlayerDevicePtr& dev, ArchiveRecordPtr record, int64_t time)
{
    // While this is set, onTimeLineRecordSelected(), onReplayEnd() and onRenderTimeout() return
    // without acting, so an end event of the replay being closed can't start another one in
    // between.
    m_reopening = true;
    stopReplay(dev);
    DeviceRequests::pause(kReopenPauseMs);
    startReplay(dev->renderIndex, record, time);
    m_reopening = false;
}

int RecordWnd::onReplayEnd(const char* devId)
{
    std::shared_ptr<Global> global = Global::instance();
    PlayerDevicePtr d = global && devId ? global->findDevice(devId) : PlayerDevicePtr();
    if (!d)
        return -1;
    if (m_reopening)
        return 0;
    // nextRecord() has moved the device on when it returns true, so currentRecord() is already the
    // following one, and the replay begins at its start.
    if (d->nextRecord()) {
        ArchiveRecordPtr next = d->currentRecord();
        reopenReplay(d, next, next ? next->startTime() : 0);
        return 0;
    }
    // No record follows: the replay is paused rather than closed, and its renderer is told to
    // stop.
    d->replayState = PlayerDevice::Paused;
    if (PlaybackRenderer* r = d->renderer())
        r->setStopped(true);
    d->controlReplay(VexanetImpl::kPause, 0);
    setPlayChecked(false);
    return 0;
}

// A channel replays across its records by itself, so its current record
// is the one the replay has reached; the end test and the advance read it.
void RecordWnd::followChannelRecord(const PlayerDevicePtr& dev, int64_t time)
{
    // Keeps the last record that starts at or before the time, which takes the records to be in
    // order of their start: with starts at 08:00, 09:00 and 10:00, a time of 09:30 gives index 1.
    // A time before the first start leaves the current record as it is.
    const std::vector<ArchiveRecordPtr> records = dev->records();
    int reached = -1;
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i] && records[i]->startTime() <= time)
            reached = int(i);
    if (reached >= 0)
        dev->setCurrentRecord(records[size_t(reached)], reached);
}

void RecordWnd::onRenderTimeout(int index)
{
    std::shared_ptr<VexanetImpl> impl = VexanetImpl::instance();
    PlayerDevicePtr d = impl ? impl->findByRenderIndex(index) : PlayerDevicePtr();
    if (!d || m_reopening)
        return;
    // Live pictures have no position to go back to, so the stream is simply stopped and started in
    // the same cell.
    if (d->liveStreamOpen) {
        d->stopRealPlay();
        d->startRealPlay(index);
        return;
    }
    if (!d->replayOpen)
        return;
    // The point the replay had reached, from the base and the position. It is worked out before
    // the reopen, because startReplay() sets replayBase anew.
    const int64_t restart = int64_t(d->replayBase + d->replayPosition.load());
    // Has to come before the end test below, which depends on the current record.
    if (d->isNvrChannel())
        followChannelRecord(d, restart);
    qCDebug(lcRenderTimeout, "onRenderTimeout:index=%d, time=%s", index, timeText(restart).constData());
    // Three ways on: before the end the same record is opened again at the point reached, at the
    // end the next record is opened at its start, and with no next record the replay is stopped
    // and the return skips the speed.
    if (!d->isReplayAtEnd()) {
        reopenReplay(d, d->currentRecord(), restart);
    } else if (d->nextRecord()) {
        ArchiveRecordPtr next = d->currentRecord();
        reopenReplay(d, next, next ? next->startTime() : 0);
    } else {
        // The day's recordings are over: stop once.
        d->speed = 0;
        if (VideoWidget* cell = cellOf(d))
            cell->setOverlayText(QString());
        stopReplay(d);
        onUpdatePlayButtons();
        return;
    }
    // The speed was given to the replay that has just been closed, so the new one has to be told
    // again: 8 goes out as fast, -4 as slow.
    if (d->speed != 0)
        applySpeed(d, d->speed > 0 ? VexanetImpl::kFast : VexanetImpl::kSlow);
}

int RecordWnd::onLocalRecordsReady(const char* devId)
{
    std::shared_ptr<Global> global = Global::instance();
    PlayerDevicePtr d = global && devId ? global->findDevice(devId) : PlayerDevicePtr();
    if (!d)
        return -1;
    // The records stay with the device in either case; the time line takes them at once only if
    // the device is in the selected cell. Another cell's records are shown when onRenderChecked()
    // selects it.
    if (d->renderIndex == m_selectedCell) {
        m_timeLine->clear();
        m_timeLine->setRecords(d->records());
        const QDate day = QDate::fromString(QString::fromStdString(d->queryDayText), QStringLiteral("yyyyMMdd"));
        m_timeLine->setDate(QDateTime(day, QTime(0, 0)).toMSecsSinceEpoch());
    }
    return 0;
}

// Presses and the full-screen switch of a cell reach the window through
// its menu and double click.
void RecordWnd::onRenderMousePress(QMouseEvent*) {}
void RecordWnd::onRenderFullScreen(bool) {}

// A text-command channel that is never opened here.
void RecordWnd::showUp()
{
    raise();
    activateWindow();
}
void RecordWnd::onConnected() {}
void RecordWnd::onReadyRead() {}

// ---- window ----

void RecordWnd::timerEvent(QTimerEvent* e)
{
    // startTimer() repeats, so the timer is killed at its first tick; otherwise branches the user
    // has closed would keep opening again.
    if (e->timerId() == m_treeTimerId) {
        killTimer(m_treeTimerId);
        m_treeTimerId = 0;
        m_deviceTree->expandAll();
    }
}

// The cursor follows the replay at every tick, not only on the window's own
// paints. Nothing else is repainted unless it changed: a cell only with a
// new picture, the time line only when its cursor moved on screen (its own
// setters see to that), since any repaint in the window composes all its
// GL cells again.
void RecordWnd::onRepaintTick()
{
    onUpdateSurface();
    (m_fullGrid ? m_fullGrid : m_grid)->refresh();
}

void RecordWnd::mousePressEvent(QMouseEvent* e)
{
    QWidget::mousePressEvent(e);
}

void RecordWnd::paintEvent(QPaintEvent* e)
{
    onUpdateSurface();
    QWidget::paintEvent(e);
}

void RecordWnd::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
}

void RecordWnd::closeEvent(QCloseEvent* e)
{
    // A close request is refused, so the window stays until its owner deletes it; resetPlayback()
    // and shutdown() do the work of leaving.
    e->ignore();
}

void RecordWnd::resetPlayback()
{
    std::shared_ptr<VexanetImpl> impl = VexanetImpl::instance();
    for (int index = 0; impl && index < kCellCount; ++index) {
        // Devices are found through their renderIndex, which is why it is set to -1 as the last
        // step for each one. A cell without an open replay is passed over.
        PlayerDevicePtr dev = impl->findByRenderIndex(index);
        if (!dev || !dev->replayOpen)
            continue;
        dev->closeReplay();
        dev->replayState = PlayerDevice::Stopped;
        dev->speed = 0;
        dev->replayOpen = false;
        // Cleared so that the first tick of the next replay checks the play button again.
        dev->firstFrame = false;
        if (VideoWidget* cell = m_grid->cellAt(index))
            cell->setOverlayText(QString());
        dev->renderIndex = -1;
    }
    m_grid->resetCells();
    if (VideoWidget* first = m_grid->cellAt(0))
        first->setSelected(true);
    // Needs the old m_selectedCell, so it comes before that goes back to 0, the cell selected just
    // above.
    AudioPlayer::instance()->stop(m_selectedCell);
    m_timeLine->setCursorTime(0);
    m_timeLine->clear();
    m_selectedCell = 0;
    // Reset before onUpdatePlayButtons(), which then finds no device and disables the transport
    // bar.
    m_currentDevice.reset();
    m_selectedDeviceId.clear();
    m_treeDevice.reset();
    m_deviceTree->selectDevice(PlayerDevicePtr());
    onUpdatePlayButtons();
    // Leaving the page stops the download before its end: its files stay parts.
    cutDownload();
    repaint();
}

void RecordWnd::shutdown()
{
    // Stopped first, so that no tick draws or moves the cursor while the devices are being taken
    // down.
    m_repaintTimer->stop();
    // A logout cuts the download short: its files stay parts.
    cutDownload();
    // The devices are stopped while the device layer is still up, then that layer is taken down,
    // and the receiver is removed after both.
    if (std::shared_ptr<Global> global = Global::instance())
        global->stopAll();
    if (std::shared_ptr<VexanetImpl> impl = VexanetImpl::instance())
        impl->uninit();
    if (std::shared_ptr<Global> global = Global::instance())
        global->setReceiver(nullptr);
}

void RecordWnd::repaintRenders()
{
    for (int index = 0; index < kCellCount; ++index)
        if (VideoWidget* cell = m_grid->cellAt(index))
            cell->repaint();
}

void RecordWnd::expandDeviceTree()
{
    m_deviceTree->expandAll();
}

void RecordWnd::releaseDevice(const char* devId)
{
    std::shared_ptr<Global> global = Global::instance();
    releaseDevice(global ? global->findDevice(devId) : PlayerDevicePtr());
}

void RecordWnd::releaseDevice(PlayerDevicePtr dev)
{
    if (!dev)
        return;
    // The name is cleared even for a device without an open replay; the rest of the work is for an
    // open one.
    dev->setName(QString());
    if (!dev->replayOpen)
        return;
    dev->speed = 0;
    // Cleared before the stop, through the device's own renderIndex, because the device released
    // may be in a cell other than the selected one.
    if (VideoWidget* cell = m_grid->cellAt(dev->renderIndex))
        cell->setOverlayText(QString());
    stopReplay(dev);
    // The time line shows the current device, so releasing another one leaves its records and
    // cursor in place.
    if (dev == m_currentDevice) {
        m_timeLine->clear();
        m_timeLine->setCursorTime(0);
    }
    onUpdatePlayButtons();
}
