/*
 * Shows one channel's on-screen display, lets the user edit it and writes it back, optionally to
 * further channels as well. Picking a channel sends a request; the answer reaches parseConfigXml,
 * which stores it in m_records and, for the shown channel, in the widgets. The chooser uses
 * chooserRequest and chooserMark to fetch and mark the records of other channels, and Save builds
 * one block for the shown channel plus one per usable marked record. Two flags steer this:
 * m_copying keeps answers out of the widgets once the chooser is open, and m_shownRead bars Save
 * until title and time have been read.
 */
#include "config/QSysCnfPreviewSetting.h"

#include "common/UiHelpers.h"
#include "config/ChannelOsdRequest.h"
#include "config/ChannelOsdXml.h"
#include "config/QSysCnfChannelSel.h"
#include "device/DeviceRecord.h"
#include "device/DeviceRequests.h"

#include "ui_QSysCnfPreviewSetting.h"

#include <QColor>

namespace {

// openChooser passes the mode to the chooser, and chooserRequest and chooserMark branch on it; the
// stream page uses 3 and 4.
constexpr int kCopyTitleMode = 1;
constexpr int kCopyAllMode = 2;
// Counts characters, not bytes: the field stops at 254 characters, while encodeTitle can still
// refuse the text at Save.
constexpr int kMaxTitleChars = 254;
// Last row of both position combos, the one kPositions maps to 2, 2; Save uses it as the upper
// bound before indexing that table.
constexpr int kNoneRow = 4;

// The time formats as the recorder names them, in combo order; the combo
// shows them translated, the wire always gets these.
const char* const kTimeFormats[] = {
    QT_TRANSLATE_NOOP("QSysCnfPreviewSetting", "yyyy-mm-dd hh:mm:ss"),
    QT_TRANSLATE_NOOP("QSysCnfPreviewSetting", "yyyy/mm/dd hh:mm:ss"),
    QT_TRANSLATE_NOOP("QSysCnfPreviewSetting", "yy-mm-dd hh:mm:ss"),
    QT_TRANSLATE_NOOP("QSysCnfPreviewSetting", "yy/mm/dd hh:mm:ss"),
    QT_TRANSLATE_NOOP("QSysCnfPreviewSetting", "hh:mm:ss dd/mm/yyyy"),
    QT_TRANSLATE_NOOP("QSysCnfPreviewSetting", "hh:mm:ss dd-mm-yyyy"),
    QT_TRANSLATE_NOOP("QSysCnfPreviewSetting", "hh:mm:ss mm/dd/yyyy"),
    QT_TRANSLATE_NOOP("QSysCnfPreviewSetting", "hh:mm:ss mm-dd-yyyy")};
// Has to equal the length of kTimeFormats, since it bounds the lookup in showOverlay and the index
// check in Save.
constexpr int kTimeFormatCount = 8;

// The position entries' PosX, PosY pairs, in combo order.
const int kPositions[5][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 2}};

// Finds the combo row of a position pair: 1, 0 gives row 2, Right-Top, as the first number picks
// left or right and the second top or bottom. A pair outside the table, such as 0, 2, gives -1,
// and the caller then leaves the combo alone.
int positionRow(int x, int y)
{
    for (int row = 0; row < 5; ++row)
        if (kPositions[row][0] == x && kPositions[row][1] == y)
            return row;
    return -1;
}

} // namespace

// The fixed combos are filled before the signals are connected, so a first item selecting itself
// runs no slot here. The channel combo gets its entries in setDevice.
QSysCnfPreviewSetting::QSysCnfPreviewSetting(int pageId, CNVRConfig* window)
    : QSysCnfPage(pageId, window), ui(new Ui::QSysCnfPreviewSetting)
{
    ui->setupUi(this);
    ui->m_cbxOsdDisplay->addItems({tr("Disable"), tr("Enable")});
    ui->m_cbxOverlyingInfo->addItems({tr("No overlying"), tr("Overlying Resolution"), tr("Overlying Bitrate"),
                                      tr("Overlying Resolution and Bitrate")});
    for (QComboBox* c : {ui->m_cbxTitlePosition, ui->m_cbxTimePosition})
        c->addItems({tr("Left-Top"), tr("Left-Bott"), tr("Right-Top"), tr("Right-Bott"), tr("None")});
    for (const char* format : kTimeFormats)
        ui->m_cbxTimeFormat->addItem(tr(format));
    ui->m_lineEditChannelName->setMaxLength(kMaxTitleChars);
    ui->m_SplitLine->setText(QString());
    setBackgroundColour(ui->m_SplitLine, QColor(180, 180, 180));
    m_channelSel = new QSysCnfChannelSel(this);

    connect(ui->m_cbxIPChannel, SIGNAL(currentIndexChanged(int)), this, SLOT(CmbBoxIPChannelChanged(int)));
    connect(ui->m_cbxOsdDisplay, SIGNAL(currentIndexChanged(int)), this, SLOT(CmbBoxOsdDisplayChanged(int)));
    connect(ui->m_btnChannelNameCopy, SIGNAL(clicked()), this, SLOT(onbtnChannelNameCopyClicked()));
    connect(ui->m_btnChannelAllCopy, SIGNAL(clicked()), this, SLOT(onbtnChannelAllCopyClicked()));
    connect(ui->m_btnDefault, SIGNAL(clicked()), this, SLOT(onbtnDefaultClicked()));
    connect(ui->m_btnSave, SIGNAL(clicked()), this, SLOT(onbtnSaveClicked()));
    hide();
}

QSysCnfPreviewSetting::~QSysCnfPreviewSetting()
{
    // Runs before the members are destroyed, so the chooser goes while the records and the form of
    // the page it was given still exist.
    delete m_channelSel;
}

void QSysCnfPreviewSetting::initLayout()
{
    QLabel* labels[] = {ui->m_labelIPChannel,     ui->m_labelOsdDisplay,  ui->m_labelOverlyingInfo,
                        ui->m_labelTitlePosition, ui->m_labelChannelName, ui->m_labelTimePosition,
                        ui->m_labelTimeFormat};
    QWidget* fields[] = {ui->m_cbxIPChannel,     ui->m_cbxOsdDisplay,       ui->m_cbxOverlyingInfo,
                         ui->m_cbxTitlePosition, ui->m_lineEditChannelName, ui->m_cbxTimePosition,
                         ui->m_cbxTimeFormat};
    // Rows are 32 pixels apart from y 50: the title is row 4 at 178 and the time format row 6 at
    // 242, the heights of the copy button and the week box below. Moving a row means moving those
    // too.
    for (int i = 0; i < 7; ++i) {
        labels[i]->setGeometry(150, 50 + 32 * i, 100, 22);
        labels[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        fields[i]->setGeometry(261, 50 + 32 * i, 220, 22);
    }
    ui->m_btnChannelNameCopy->setGeometry(491, 178, 75, 23);
    ui->m_ShowWeekChkBox->setGeometry(491, 242, 100, 22);
    ui->m_btnChannelAllCopy->setGeometry(261, 274, 75, 23);
    ui->m_btnDefault->setGeometry(346, 274, 75, 23);
    // Two lines high for the title limit's message, on the same middle.
    ui->m_lblTextInfo->setGeometry(150, 302, 450, 30);
    ui->m_SplitLine->setGeometry(50, 348, 600, 1);
    ui->m_btnSave->setGeometry(261, 360, 75, 23);
}

void QSysCnfPreviewSetting::setDevice(DeviceRecord* nvr)
{
    // Null changes nothing: the previous recorder and its channels stay in place.
    if (!nvr)
        return;
    // Set before the combo is filled, because adding the first entry already sends a request
    // through m_nvr.
    m_nvr = nvr;
    m_copying = false;
    m_shownRead = false;
    ui->m_cbxIPChannel->clear();
    // Keeps the recorder's count within what the records can hold; with 0 the combo stays empty
    // and no request goes out.
    m_channelCount = qBound(0, int(nvr->channelCount), int(ChannelOsdRecords<ChannelOsdRecord>::kMaxChannels));
    m_records.ensure(m_channelCount);
    // The first entry selects itself, which asks for channel 1's display.
    for (int i = 0; i < m_channelCount; ++i)
        ui->m_cbxIPChannel->addItem(QString::number(i + 1));
    ui->m_cbxIPChannel->setCurrentIndex(0);
    resetRecords();
}

void QSysCnfPreviewSetting::resetRecords()
{
    m_records.reset(m_channelCount);
}

int QSysCnfPreviewSetting::getChannelRecordMap(QMap<int, ChannelOsdRecord*>& out)
{
    // Hands out pointers to the page's own records, so a change made through them is seen by Save.
    out = m_records.map();
    return 0;
}

void QSysCnfPreviewSetting::CmbBoxIPChannelChanged(int index)
{
    // Clearing the combo in setDevice reports -1, which names no channel.
    if (index < 0)
        return;
    // The widgets still show the previous channel at this point, so Save is barred until the new
    // channel's report arrives.
    m_shownRead = false;
    GetOneChannlOsdInfo(index);
    m_copying = false;
}

void QSysCnfPreviewSetting::setOverlayControlsEnabled(bool on)
{
    for (QWidget* w : {static_cast<QWidget*>(ui->m_cbxOverlyingInfo), static_cast<QWidget*>(ui->m_cbxTitlePosition),
                       static_cast<QWidget*>(ui->m_lineEditChannelName),
                       static_cast<QWidget*>(ui->m_cbxTimePosition), static_cast<QWidget*>(ui->m_cbxTimeFormat)})
        w->setEnabled(on);
}

// The shown channel and the chooser's channels share this path; m_copying goes along to tell the
// request which of the two cases it serves.
int QSysCnfPreviewSetting::GetOneChannlOsdInfo(int channelIndex)
{
    // "Show Week" keeps its state on a refusal.
    return ChannelOsdRequest::run(
        m_nvr, channelIndex, m_copying,
        {ui->m_lblTextInfo,
         {ui->m_cbxOsdDisplay, ui->m_cbxOverlyingInfo, ui->m_cbxTitlePosition, ui->m_lineEditChannelName,
          ui->m_cbxTimePosition, ui->m_cbxTimeFormat, ui->m_btnChannelNameCopy, ui->m_btnChannelAllCopy,
          ui->m_btnDefault, ui->m_btnSave},
         {ui->m_cbxOsdDisplay, ui->m_cbxOverlyingInfo, ui->m_cbxTitlePosition, ui->m_cbxTimePosition,
          ui->m_cbxTimeFormat},
         ui->m_lineEditChannelName});
}

void QSysCnfPreviewSetting::showOverlay(const OsdOverlay& o)
{
    // Values outside the combo's rows are skipped, and the previous choice stays.
    if (o.enable == 0 || o.enable == 1)
        ui->m_cbxOsdDisplay->setCurrentIndex(o.enable);
    if (o.transparency >= 0 && o.transparency <= 3)
        ui->m_cbxOverlyingInfo->setCurrentIndex(o.transparency);
    // Called directly because setCurrentIndex emits nothing when the row is already current, and
    // the enabled state would then not follow the report.
    setOverlayControlsEnabled(o.enable != 0);
    if (o.hasTime) {
        for (int row = 0; row < kTimeFormatCount; ++row)
            if (o.timeFormat == kTimeFormats[row])
                ui->m_cbxTimeFormat->setCurrentIndex(row);
        ui->m_ShowWeekChkBox->setChecked(o.weekDisplayEn == 1);
        const int row = positionRow(o.timePosX, o.timePosY);
        if (row >= 0)
            ui->m_cbxTimePosition->setCurrentIndex(row);
    }
    if (o.hasTitle) {
        ui->m_lineEditChannelName->setText(ChannelOsdXml::decodeTitle(o.osdTitle.constData()));
        const int row = positionRow(o.titlePosX, o.titlePosY);
        if (row >= 0)
            ui->m_cbxTitlePosition->setCurrentIndex(row);
    }
}

void QSysCnfPreviewSetting::parseConfigXml(const char* xml)
{
    if (!m_nvr)
        return;
    const QVector<OsdOverlay> overlays =
        ChannelOsdXml::readReply(xml, [this](int index) { return m_records.find(index) != nullptr; });
    const int shown = ui->m_cbxIPChannel->currentIndex();
    // An overlay goes into its channel's record even while copying, because Save takes a marked
    // channel's own values from there.
    for (const OsdOverlay& o : overlays) {
        ChannelOsdXml::fill(o, m_records.find(o.channelId));
        // Only the shown channel's own report goes into the widgets and the
        // default title: a late one of another channel must not.
        if (o.channelId != shown)
            continue;
        if (o.hasTitle)
            m_defaultTitle = QString::fromUtf8(o.defaultOsdTitle);
        // While copying, the widgets hold the values to be copied, and a report arriving now would
        // overwrite the user's edits.
        if (!m_copying) {
            showOverlay(o);
            // An overlay without its two parts leaves starting values shown.
            m_shownRead = m_shownRead || (o.hasTime && o.hasTitle);
        }
    }
}

void QSysCnfPreviewSetting::CmbBoxOsdDisplayChanged(int index)
{
    setOverlayControlsEnabled(index != 0);
}

// Changes widgets only; nothing is sent until Save. Time at Left-Top with title at Right-Bott is a
// pair that the position check in Save accepts.
void QSysCnfPreviewSetting::onbtnDefaultClicked()
{
    ui->m_cbxOsdDisplay->setCurrentIndex(1);
    ui->m_cbxOverlyingInfo->setCurrentIndex(0);
    ui->m_cbxTimePosition->setCurrentIndex(0);
    ui->m_cbxTitlePosition->setCurrentIndex(3);
    ui->m_cbxTimeFormat->setCurrentIndex(0);
    ui->m_lineEditChannelName->setText(m_defaultTitle);
}

bool QSysCnfPreviewSetting::loggedIn()
{
    if (m_nvr && m_nvr->loginHandle > 0)
        return true;
    showHint(tr("Hint"), tr("Please Login Device First!"));
    return false;
}

void QSysCnfPreviewSetting::openChooser(int mode, const QString& title)
{
    if (!loggedIn())
        return;
    m_channelSel->initChannels(m_channelCount, ui->m_cbxIPChannel->currentIndex());
    m_channelSel->setMode(mode);
    m_channelSel->setTitle(title);
    m_channelSel->show();
    // Stays set until another channel is picked or setDevice runs, so answers to the chooser's
    // requests fill the records and not the widgets.
    m_copying = true;
}

void QSysCnfPreviewSetting::onbtnChannelNameCopyClicked()
{
    openChooser(kCopyTitleMode, tr("Channel Name-Channel options"));
}

void QSysCnfPreviewSetting::onbtnChannelAllCopyClicked()
{
    openChooser(kCopyAllMode, tr("Preview-Channel options"));
}

int QSysCnfPreviewSetting::chooserRequest(int mode, int channelIndex)
{
    return mode == kCopyTitleMode || mode == kCopyAllMode ? GetOneChannlOsdInfo(channelIndex) : -1;
}

// Only sets a mark; the block is built in Save. One record can carry both marks, and Save then
// applies both. False means that the index has no record.
bool QSysCnfPreviewSetting::chooserMark(int mode, int channelIndex)
{
    ChannelOsdRecord* r = m_records.find(channelIndex);
    if (!r)
        return false;
    if (mode == kCopyTitleMode)
        r->copyTitle = 1;
    else if (mode == kCopyAllMode)
        r->copyAll = 1;
    return true;
}

bool QSysCnfPreviewSetting::chooserReset(int channelIndex)
{
    return m_records.resetOne(channelIndex);
}

void QSysCnfPreviewSetting::onbtnSaveClicked()
{
    if (!loggedIn())
        return;
    // Before the recorder's report the widgets hold the form's starting
    // values, which would switch the display off.
    if (!m_shownRead) {
        showHint(tr("Hint"), tr("The settings have not been read from the device yet!"));
        return;
    }
    const int time = ui->m_cbxTimePosition->currentIndex();
    const int title = ui->m_cbxTitlePosition->currentIndex();
    // Rows 0 and 2 are top, 1 and 3 bottom. Time at Left-Top (0) is refused with the title at
    // Right-Top (2) and passes with Left-Bott (1); None (4) is in neither group, so it goes with
    // anything.
    const bool top = (time == 0 || time == 2) && (title == 0 || title == 2);
    const bool bottom = (time == 1 || time == 3) && (title == 1 || title == 3);
    if (top || bottom) {
        ui->m_lblTextInfo->setText(tr("The time and title must be in a different horizontal position!"));
        return;
    }
    QByteArray titleHex;
    if (!ChannelOsdXml::encodeTitle(ui->m_lineEditChannelName->text(), &titleHex)) {
        ui->m_lblTextInfo->setText(
            tr("Maximum support input Two hundred and fifty-five bytes,\none chinese character is two bytes."));
        return;
    }
    const int format = ui->m_cbxTimeFormat->currentIndex();
    // A combo without a selection gives -1, so the three indexes are checked before they address
    // kPositions and kTimeFormats.
    if (time < 0 || time > kNoneRow || title < 0 || title > kNoneRow || format < 0 || format >= kTimeFormatCount)
        return;
    OsdBlock shownBlock;
    shownBlock.channelId = ui->m_cbxIPChannel->currentIndex();
    shownBlock.enable = ui->m_cbxOsdDisplay->currentIndex();
    shownBlock.transparency = ui->m_cbxOverlyingInfo->currentIndex();
    shownBlock.timePosX = kPositions[time][0];
    shownBlock.timePosY = kPositions[time][1];
    shownBlock.timeFormat = kTimeFormats[format];
    shownBlock.weekDisplayEn = ui->m_ShowWeekChkBox->isChecked() ? 1 : 0;
    shownBlock.titlePosX = kPositions[title][0];
    shownBlock.titlePosY = kPositions[title][1];
    shownBlock.osdTitle = titleHex;
    QVector<OsdBlock> blocks{shownBlock};
    for (auto it = m_records.map().cbegin(); it != m_records.map().cend(); ++it) {
        const ChannelOsdRecord* r = it.value();
        // A channel whose report never came is not written with zeros.
        if (it.key() == shownBlock.channelId || (!r->copyTitle && !r->copyAll) || !r->filled
            || ChannelOsdXml::checkChannel(m_nvr, it.key()) != ChannelOsdXml::Allowed)
            continue;
        // copyAll decides where the block starts, copyTitle alone decides the title. With copyAll
        // only, a channel gets the shown positions and time format but keeps its own name; with
        // copyTitle only, just its name changes.
        OsdBlock b = r->copyAll ? shownBlock : ChannelOsdXml::blockOf(*r);
        b.channelId = it.key();
        b.osdTitle = r->copyTitle ? titleHex : ChannelOsdXml::blockOf(*r).osdTitle;
        blocks.append(b);
    }
    const QByteArray body = ChannelOsdXml::setBody(blocks, true);
    // On failure the records are left as they are, so pressing Save again builds the same copies.
    if (ChannelOsdXml::sendSetBody(m_nvr, body, "QSysCnfPreviewSetting::onbtnSaveClicked") < 0) {
        showHint(tr("Hint"), tr("Config Fail"));
        return;
    }
    showHint(tr("Hint"), tr("Config Success"));
    // The titles name the channels: the lists take the new names.
    DeviceRequests::getConfig(m_nvr->loginHandle, 3803);
    // Done only after a successful write, so that marks already served do not repeat their copies
    // at the next Save.
    resetRecords();
    ui->m_lblTextInfo->clear();
}
