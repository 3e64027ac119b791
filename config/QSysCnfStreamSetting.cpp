/*
 * Edits the main and sub stream encoding of one channel and its lock switch, and writes them,
 * optionally to further channels. Reading takes two steps: picking a channel asks for its
 * capabilities, parseCapabilityXml fills the combos from them and asks for the current settings,
 * and parseConfigXml puts those into m_encodeRecords and the widgets. The second step selects
 * among entries that the first one added, so the order matters. The chooser marks records for
 * copying while m_holdWidgets keeps settings replies off the widgets, and Save sends one body for
 * all channels concerned.
 */
#include "config/QSysCnfStreamSetting.h"

#include "common/DebugLog.h"
#include "common/DvrConfigWriter.h"
#include "common/UiHelpers.h"
#include "config/ChannelOsdXml.h"
#include "config/QSysCnfChannelSel.h"
#include "device/DeviceRecord.h"

#include "ui_QSysCnfStreamSetting.h"

#include <QColor>
#include <QCoreApplication>
#include <QRegularExpressionValidator>

#include <cstring>

namespace {

// Mode 3 copies the two streams, mode 4 the lock switch; 1 and 2 belong to the preview page.
constexpr int kCopyEncodeMode = 3;
constexpr int kCopyLockMode = 4;
constexpr int kMaxChannels = 255; // 255 names all channels on the wire

// The bit-rate controls as the recorder names them, in combo order; the
// combo shows them translated, the wire always gets these.
const char* const kBitRateControls[] = {QT_TRANSLATE_NOOP("QWidget", "CBR"), QT_TRANSLATE_NOOP("QWidget", "VBR"),
                                        QT_TRANSLATE_NOOP("QWidget", "CVBR")};

// Compares whole texts, so VBR gives 1 and is not confused with CVBR at 2. A text outside the list
// gives -1.
int controlIndex(const QString& wireText)
{
    for (int i = 0; i < 3; ++i)
        if (wireText == QLatin1String(kBitRateControls[i]))
            return i;
    return -1;
}

} // namespace

QSysCnfStreamSetting::QSysCnfStreamSetting(int pageId, CNVRConfig* window)
    : QSysCnfPage(pageId, window), ui(new Ui::QSysCnfStreamSetting)
{
    ui->setupUi(this);
    // These entries do not depend on the channel, so they are filled once here and resetWidgets
    // leaves them in place.
    for (QComboBox* c : {ui->m_cbxMainBitrateControl, ui->m_cbxSubBitrateControl})
        for (const char* control : kBitRateControls)
            c->addItem(QCoreApplication::translate("QWidget", control));
    // The row number is the wire's lock value, 0 for Enable and 1 for Disable, both when
    // showEncode reads it and when Save writes it, so the order of these two items must stay.
    ui->m_cbxLockedConfig->addItem(tr("Enable"));
    ui->m_cbxLockedConfig->addItem(tr("Disable"));
    ui->m_cbxLockedConfig->setCurrentIndex(0);
    ui->m_SplitLine->setText(QString());
    setBackgroundColour(ui->m_SplitLine, QColor(180, 180, 180));
    m_channelSel = new QSysCnfChannelSel(this);

    connect(ui->m_cbxIPChannel, SIGNAL(currentIndexChanged(int)), this, SLOT(CmbBoxIPChannelChanged(int)));
    connect(ui->m_cbxMainEncodeFormat, SIGNAL(currentIndexChanged(int)), this,
            SLOT(CmbBoxMainEncodeFormatChanged(int)));
    connect(ui->m_cbxSubEncodeFormat, SIGNAL(currentIndexChanged(int)), this,
            SLOT(CmbBoxSubEncodeFormatChanged(int)));
    connect(ui->m_cbxMainResolution, SIGNAL(currentIndexChanged(int)), this,
            SLOT(CmbBoxMainResolutionChanged(int)));
    connect(ui->m_cbxSubResolution, SIGNAL(currentIndexChanged(int)), this, SLOT(CmbBoxSubResolutionChanged(int)));
    connect(ui->m_btnChannelAllCopy, SIGNAL(clicked()), this, SLOT(onbtnChannelAllCopyClicked()));
    connect(ui->m_btnDefault, SIGNAL(clicked()), this, SLOT(onbtnDefaultClicked()));
    connect(ui->m_btnLockChannelAllCopy, SIGNAL(clicked()), this, SLOT(onbtnLockChannelCopyClicked()));
    connect(ui->m_btnLockDefault, SIGNAL(clicked()), this, SLOT(onbtnLockDefaultClicked()));
    connect(ui->m_btnSave, SIGNAL(clicked()), this, SLOT(onbtnSaveClicked()));

    // The patterns limit digits and length only: 999 passes for initquant and is refused later by
    // streamValues. A line edit does not own its validator, so the page is made the parent.
    const QRegularExpression initquant(QStringLiteral("[0-9]{1,3}"));
    const QRegularExpression bitRate(QStringLiteral("[0-9]{3,4}"));
    ui->m_lineEditMainInitquant->setValidator(new QRegularExpressionValidator(initquant, this));
    ui->m_lineEditSubInitquant->setValidator(new QRegularExpressionValidator(initquant, this));
    ui->m_lineEditMainBitRate->setValidator(new QRegularExpressionValidator(bitRate, this));
    ui->m_lineEditSubBitRate->setValidator(new QRegularExpressionValidator(bitRate, this));
    hide();
}

QSysCnfStreamSetting::~QSysCnfStreamSetting() = default;

void QSysCnfStreamSetting::initLayout()
{
    // The null entry keeps row 1, at y 80, free for the two stream headings. Compression is row 2
    // at y 110, level with the format combos placed further down.
    QLabel* rows[] = {ui->m_labelIPChannel,  nullptr,          ui->m_labelCompression, ui->m_labelResolution,
                      ui->m_labelBitrateControl, ui->m_labelInitquant, ui->m_labelBitRate, ui->m_labelFrameRate};
    for (int i = 0; i < 8; ++i) {
        if (!rows[i])
            continue;
        rows[i]->setGeometry(80, 50 + 30 * i, 96, 22);
        rows[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    ui->m_cbxIPChannel->setGeometry(191, 50, 220, 22);
    ui->m_labelMainStream->setGeometry(191, 80, 110, 22);
    ui->m_labelSubStream->setGeometry(401, 80, 110, 22);
    for (int s = 0; s < 2; ++s) {
        const StreamWidgets w = streamWidgets(s);
        const int x = s == 0 ? 191 : 401;
        const int rangeX = s == 0 ? 301 : 511;
        const int rangeW = s == 0 ? 60 : 110;
        // The main bit-rate range reads "(min-max)kbps" after Default:
        // wider than the column's 60, up to short of the sub column.
        const int bitRangeW = s == 0 ? 91 : rangeW;
        w.format->setGeometry(x, 110, 110, 22);
        w.resolution->setGeometry(x, 140, 110, 22);
        w.control->setGeometry(x, 170, 110, 22);
        w.initquant->setGeometry(x, 200, 110, 22);
        (s == 0 ? ui->m_labelMainIFrameInfo : ui->m_labelSubIFrameInfo)->setGeometry(rangeX, 200, rangeW, 22);
        w.bitRate->setGeometry(x, 230, 110, 22);
        // Ends at x 392 for the main stream, 9 pixels short of the sub column at 401.
        w.rangeLabel->setGeometry(rangeX, 230, bitRangeW, 22);
        w.frameRate->setGeometry(x, 260, 110, 22);
    }
    ui->m_btnChannelAllCopy->setGeometry(401, 290, 75, 23);
    ui->m_btnDefault->setGeometry(491, 290, 75, 23);
    ui->m_labelLockedConfig->setGeometry(80, 320, 96, 22);
    ui->m_labelLockedConfig->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui->m_cbxLockedConfig->setGeometry(191, 320, 110, 22);
    ui->m_btnLockChannelAllCopy->setGeometry(401, 350, 75, 23);
    ui->m_btnLockDefault->setGeometry(491, 350, 75, 23);
    ui->m_lblTextInfo->setGeometry(80, 380, 496, 22);
    ui->m_SplitLine->setGeometry(50, 418, 600, 1);
    // QRect::right() is x + width - 1, so the + 1 puts Save at x 476, where the lock copy button
    // ends. That button must have its geometry before this line.
    ui->m_btnSave->setGeometry(ui->m_btnLockChannelAllCopy->geometry().right() + 1, 428, 75, 23);
}

// Gathers one stream's widgets and limits so that the other methods are written once for both: 0
// is main, any other number sub. The two range pointers lead to the page's own members, so writing
// through the returned copy changes the page.
QSysCnfStreamSetting::StreamWidgets QSysCnfStreamSetting::streamWidgets(int stream)
{
    if (stream == 0)
        return {ui->m_cbxMainEncodeFormat, ui->m_cbxMainResolution, ui->m_cbxMainBitrateControl,
                ui->m_lineEditMainInitquant, ui->m_lineEditMainBitRate, ui->m_cbxMainFrameRate,
                ui->m_labelMainBitRateInfo, &m_mainBitRateMin, &m_mainBitRateMax};
    return {ui->m_cbxSubEncodeFormat, ui->m_cbxSubResolution, ui->m_cbxSubBitrateControl,
            ui->m_lineEditSubInitquant, ui->m_lineEditSubBitRate, ui->m_cbxSubFrameRate,
            ui->m_labelSubBitRateInfo, &m_subBitRateMin, &m_subBitRateMax};
}

// Gives null for a channel without a record. The page keeps ownership; each record has its own
// allocation, so its address holds when others are added.
ChannelEncodeRecord* QSysCnfStreamSetting::record(int channelIndex) const
{
    auto it = m_encodeRecords.find(channelIndex);
    return it == m_encodeRecords.end() ? nullptr : it->second.get();
}

QMap<int, ChannelEncodeRecord*> QSysCnfStreamSetting::recordMap() const
{
    QMap<int, ChannelEncodeRecord*> out;
    for (const auto& [index, r] : m_encodeRecords)
        out.insert(index, r.get());
    return out;
}

int QSysCnfStreamSetting::getChannelRecordMap(QMap<int, ChannelEncodeRecord*>& out)
{
    out = recordMap();
    return 0;
}

void QSysCnfStreamSetting::setDevice(DeviceRecord* nvr)
{
    // Null is ignored and the previous recorder stays in use.
    if (!nvr)
        return;
    m_nvr = nvr;
    // Cleared before the combo is filled: the first entry sends a request at once, and a refusal
    // is only displayed while the widgets are not held.
    m_holdWidgets = false;
    ui->m_cbxIPChannel->clear();
    m_channelCount = qBound(0, int(nvr->channelCount), kMaxChannels);
    // The first entry selects itself, which asks for channel 1's capabilities.
    for (int i = 0; i < m_channelCount; ++i) {
        ui->m_cbxIPChannel->addItem(QString::number(i + 1));
        // Existing records are reused and only missing ones created; resetRecords below puts those
        // of this recorder's channels back to their starting values.
        if (!record(i)) {
            auto r = std::make_unique<ChannelEncodeRecord>();
            r->channelIndex = i;
            m_encodeRecords[i] = std::move(r);
        }
    }
    ui->m_cbxIPChannel->setCurrentIndex(0);
    resetRecords();
}

void QSysCnfStreamSetting::resetRecords()
{
    for (int i = 0; i < m_channelCount; ++i)
        chooserReset(i);
}

void QSysCnfStreamSetting::CmbBoxIPChannelChanged(int index)
{
    // Clearing the combo in setDevice reports -1, for which nothing is asked.
    if (index < 0)
        return;
    GetMediaCodeCapability(index);
    m_holdWidgets = false;
}

// First step of a read. Returns -1 without a recorder or for a refused channel, otherwise the
// writer's result, which Save treats as a failure when negative.
int QSysCnfStreamSetting::GetMediaCodeCapability(int channelIndex)
{
    if (!m_nvr)
        return -1;
    const ChannelOsdXml::Refusal refusal = ChannelOsdXml::checkChannel(m_nvr, channelIndex);
    if (refusal != ChannelOsdXml::Allowed) {
        // A refused channel empties the form and shows the reason, but not while the widgets are
        // held for a copy, whose source values they contain.
        if (!m_holdWidgets) {
            resetWidgets();
            ui->m_lblTextInfo->setText(
                refusal == ChannelOsdXml::NotOnline ? tr("The device is not online")
                : refusal == ChannelOsdXml::OnvifAccess
                    ? tr("Onvif protocol access devices do not support channel setting functions")
                    : tr("Rtsp protocol access devices do not support channel setting functions"));
            // The channel combo is not among the disabled controls, so the user can move on to
            // another channel; an accepted request enables the rest again.
            setEditEnabled(false);
        }
        return -1;
    }
    ui->m_lblTextInfo->clear();
    setEditEnabled(true);
    const QByteArray body = StreamFormatXml::capabilityRequest(channelIndex);
    const int result = DvrConfigWriter::instance()->setVXLocDVRConfig(m_nvr->loginHandle, 2561, body.constData());
    debugLog(0, "GetMediaCodeCapability is xmlbody=%s\n", body.constData());
    return result;
}

// Second step of a read, run when the capabilities are loaded, and also the request made for the
// chooser's channels. It does not test the channel's state; Save does so before writing to a copy
// target.
int QSysCnfStreamSetting::GetMediaCodeEncode(int channelIndex)
{
    if (!m_nvr)
        return -1;
    const QByteArray body = StreamFormatXml::encodeRequest(channelIndex);
    const int result = DvrConfigWriter::instance()->setVXLocDVRConfig(m_nvr->loginHandle, 2560, body.constData());
    debugLog(0, "GetMediaCodeEncode is xmlbody=%s", body.constData());
    return result;
}

void QSysCnfStreamSetting::setEditEnabled(bool on)
{
    QWidget* controls[] = {ui->m_cbxMainEncodeFormat,  ui->m_cbxSubEncodeFormat,   ui->m_cbxMainResolution,
                           ui->m_cbxSubResolution,     ui->m_cbxMainBitrateControl, ui->m_cbxSubBitrateControl,
                           ui->m_cbxMainFrameRate,     ui->m_cbxSubFrameRate,      ui->m_lineEditMainInitquant,
                           ui->m_lineEditSubInitquant, ui->m_lineEditMainBitRate,  ui->m_lineEditSubBitRate,
                           ui->m_cbxLockedConfig,      ui->m_btnChannelAllCopy,    ui->m_btnDefault,
                           ui->m_btnLockChannelAllCopy, ui->m_btnLockDefault,      ui->m_btnSave};
    for (QWidget* w : controls)
        w->setEnabled(on);
}

void QSysCnfStreamSetting::resetWidgets()
{
    for (int s = 0; s < 2; ++s) {
        const StreamWidgets w = streamWidgets(s);
        // Clearing a combo that had a selection reports a change and runs streamChanged, which
        // then looks for an empty text.
        w.format->clear();
        w.resolution->clear();
        w.frameRate->clear();
        w.initquant->clear();
        w.bitRate->clear();
        w.rangeLabel->clear();
    }
    ui->m_cbxLockedConfig->setCurrentIndex(0);
}

void QSysCnfStreamSetting::fillFrameRates(int stream, const CapabilityEntry& e)
{
    QComboBox* combo = streamWidgets(stream).frameRate;
    combo->clear();
    // Both ends count, so 1 to 30 gives 30 entries. The second condition ends the loop after 1000
    // entries, whatever maximum the recorder names. A minimum above the maximum leaves the combo
    // empty, which streamValues refuses.
    for (int rate = e.minFrameRate; rate <= e.maxFrameRate && rate - e.minFrameRate < 1000; ++rate)
        combo->addItem(QString::number(rate));
}

// A capability load shows "(min-max)"; a choice of the user "[min~max]".
void QSysCnfStreamSetting::setRange(int stream, const CapabilityEntry& e, bool loadForm)
{
    // Label and limits are set together, as streamValues compares the typed bit rate with rangeMin
    // and rangeMax. For 512 and 8192 a load shows (512-8192) at the main stream; the sub stream
    // reads [512~8192] in both cases.
    const StreamWidgets w = streamWidgets(stream);
    const QString min = QString::number(e.minBitRate);
    const QString max = QString::number(e.maxBitRate);
    w.rangeLabel->setText(loadForm && stream == 0 ? "(" + min + "-" + max + ")" : "[" + min + "~" + max + "]");
    *w.rangeMin = e.minBitRate;
    *w.rangeMax = e.maxBitRate;
}

void QSysCnfStreamSetting::loadCapabilities(const QString& capList, int channelIndex)
{
    // Without a list the old capabilities stay, and the current settings are not asked for either.
    if (capList.isEmpty())
        return;
    // Replaced before the combos are touched, since their changes run streamChanged, which
    // searches this list.
    m_capabilities = StreamFormatXml::capabilityList(capList);
    for (int s = 0; s < 2; ++s) {
        streamWidgets(s).format->clear();
        streamWidgets(s).resolution->clear();
    }
    QStringList added[2][2]; // formats and resolutions this load added, by stream
    for (const auto& slot : m_capabilities) {
        if (!slot || (slot->stream != 0 && slot->stream != 1))
            continue;
        const int s = slot->stream;
        const StreamWidgets w = streamWidgets(s);
        const QString format = QString::fromLatin1(slot->encodeFormat);
        const QString resolution = QString::fromLatin1(slot->resolution);
        // A slot is a combination, a combo entry a single value: slots A/X, A/Y and B/X give the
        // formats A, B and the resolutions X, Y.
        if (!added[s][0].contains(format)) {
            added[s][0] << format;
            w.format->addItem(format);
        }
        if (!added[s][1].contains(resolution)) {
            added[s][1] << resolution;
            w.resolution->addItem(resolution);
        }
        // Each slot overwrites the one before, so after the loop rates and limits are those of the
        // stream's last slot until a selection changes.
        fillFrameRates(s, *slot);
        setRange(s, *slot, true);
    }
    // Asked for last, because showEncode can only select entries that are already in the combos.
    GetMediaCodeEncode(channelIndex);
}

// Runs on any change of format or resolution, whether by the user or by code. The first slot that
// matches the stream and both texts sets the limits and the frame rates; without a match both
// stay. The bit rate already typed is not adjusted, so it may fall outside the new limits, which
// streamValues checks at Save.
void QSysCnfStreamSetting::streamChanged(int stream)
{
    const StreamWidgets w = streamWidgets(stream);
    const QByteArray format = w.format->currentText().toLatin1();
    const QByteArray resolution = w.resolution->currentText().toLatin1();
    for (const auto& slot : m_capabilities) {
        if (!slot || slot->stream != stream || format != slot->encodeFormat || resolution != slot->resolution)
            continue;
        setRange(stream, *slot, false);
        fillFrameRates(stream, *slot);
        // The refill leaves the lowest rate selected; this moves on to the default rate if the
        // list holds it.
        selectText(w.frameRate, QString::number(slot->defaultFrameRate));
        return;
    }
}

void QSysCnfStreamSetting::CmbBoxMainEncodeFormatChanged(int)
{
    streamChanged(0);
}

void QSysCnfStreamSetting::CmbBoxSubEncodeFormatChanged(int)
{
    streamChanged(1);
}

void QSysCnfStreamSetting::CmbBoxMainResolutionChanged(int)
{
    streamChanged(0);
}

void QSysCnfStreamSetting::CmbBoxSubResolutionChanged(int)
{
    streamChanged(1);
}

// findText looks for the whole text with matching case here; if it is absent, the current row
// stays.
void QSysCnfStreamSetting::selectText(QComboBox* combo, const QString& text)
{
    const int row = combo->findText(text);
    if (row >= 0)
        combo->setCurrentIndex(row);
}

// Goes through controlIndex because the combo holds translated texts, which need not equal the
// wire names.
void QSysCnfStreamSetting::selectControl(QComboBox* combo, const QString& wireText)
{
    const int row = controlIndex(wireText);
    if (row >= 0)
        combo->setCurrentIndex(row);
}

void QSysCnfStreamSetting::parseCapabilityXml(const char* xml)
{
    if (!m_nvr)
        return;
    const int shown = ui->m_cbxIPChannel->currentIndex();
    const CapabilityReply reply = StreamFormatXml::readCapabilities(xml);
    bool fresh = true;
    for (const CapabilityReplyStep& step : reply.steps) {
        // A reply of another channel (the user moved on) shows nothing here;
        // one that names no channel is taken as the shown channel's.
        if (step.channel && *step.channel != shown)
            continue;
        // Best parameters belong to the channel that sent them.
        if (fresh) {
            // Done once per reply and only when a step applies: a reply for another channel leaves
            // the stored text alone, and a later step does not wipe what an earlier one of the
            // same reply has set.
            m_bestParameter.clear();
            fresh = false;
        }
        // Capabilities take effect at once, while best parameters are kept as text until
        // onbtnDefaultClicked reads them.
        if (step.kind == CapabilityReplyStep::VideoCap)
            loadCapabilities(step.capList, shown);
        else
            m_bestParameter = step.capList;
    }
}

void QSysCnfStreamSetting::showEncode(const EncodeReplyItem& item)
{
    // Other lock values have no row in the combo and leave it as it was.
    if (item.lockPara == 0 || item.lockPara == 1)
        ui->m_cbxLockedConfig->setCurrentIndex(item.lockPara);
    for (const EncodeReplyStream& s : item.streams) {
        // The reply counts streams from 1 and the widgets from 0: 1 becomes 0, main, and 2 becomes
        // 1, sub.
        const int stream = s.stream - 1;
        const StreamWidgets w = streamWidgets(stream);
        // Format and resolution come before the frame rate: changing either runs streamChanged,
        // which refills the rates and picks the default, so a rate selected earlier would be lost.
        selectText(w.format, s.encodeFormat);
        selectText(w.resolution, s.resolution);
        selectControl(w.control, s.bitRateControl);
        w.initquant->setText(QString::number(s.initquant));
        w.bitRate->setText(QString::number(s.bitRate));
        selectText(w.frameRate, QString::number(s.frameRate));
        // Needed besides the selections above: a combo already on the right row emits nothing, and
        // the limits would still be those of the last slot loaded.
        for (const auto& slot : m_capabilities) {
            if (slot && slot->stream == stream && s.encodeFormat == QString::fromLatin1(slot->encodeFormat)
                && s.resolution == QString::fromLatin1(slot->resolution)) {
                setRange(stream, *slot, false);
                break;
            }
        }
    }
}

void QSysCnfStreamSetting::parseConfigXml(const char* xml)
{
    if (!m_nvr || !xml)
        return;
    const QList<EncodeReplyItem> items = StreamFormatXml::readEncode(xml);
    // The records are filled before the hold is tested, because copying the lock switch alone
    // writes each target's own streams from its record. The returned count limits which items are
    // shown below.
    const int applied = StreamFormatXml::fillRecords(items, recordMap());
    if (m_holdWidgets)
        return;
    // Only the shown channel's settings go into the widgets.
    const int shown = ui->m_cbxIPChannel->currentIndex();
    for (int i = 0; i < applied; ++i)
        if (items[i].channelId == shown)
            showEncode(items[i]);
}

void QSysCnfStreamSetting::onbtnDefaultClicked()
{
    // Best parameters win over the capability defaults, which serve only when none are stored.
    // Either way only widgets change, and nothing is sent before Save.
    if (!m_bestParameter.isEmpty()) {
        for (const BestParameterItem& b : StreamFormatXml::bestParameters(m_bestParameter)) {
            const StreamWidgets w = streamWidgets(b.stream);
            selectText(w.format, b.encodeFormat);
            selectText(w.resolution, b.resolution);
            selectControl(w.control, b.bitRateControl);
            w.initquant->setText(b.initquant);
            w.bitRate->setText(b.bitRate);
            selectText(w.frameRate, b.frameRate);
        }
        return;
    }
    bool set[2] = {false, false};
    for (const auto& slot : m_capabilities) {
        if (slot && (slot->stream == 0 || slot->stream == 1) && slot->isDefault == 1) {
            const int s = slot->stream;
            const StreamWidgets w = streamWidgets(s);
            // As in showEncode, the selections come first, since they can trigger streamChanged,
            // which rewrites both the rates and the range label set below.
            selectText(w.format, QString::fromLatin1(slot->encodeFormat));
            selectText(w.resolution, QString::fromLatin1(slot->resolution));
            fillFrameRates(s, *slot);
            selectText(w.frameRate, QString::number(slot->defaultFrameRate));
            w.bitRate->setText(QString::number(slot->defaultBitRate));
            w.rangeLabel->setText("(" + QString::number(slot->minBitRate) + "-" + QString::number(slot->maxBitRate)
                                  + ")" + "kbps");
            set[s] = true;
        }
        // Ends as soon as both streams have had a default slot; a stream without one keeps its
        // values.
        if (set[0] && set[1])
            break;
    }
}

void QSysCnfStreamSetting::onbtnLockDefaultClicked()
{
    ui->m_cbxLockedConfig->setCurrentIndex(0);
}

void QSysCnfStreamSetting::openChooser(int mode)
{
    if (!m_channelSel || !m_nvr)
        return;
    m_channelSel->initChannels(m_channelCount, ui->m_cbxIPChannel->currentIndex());
    m_channelSel->setMode(mode);
    m_channelSel->setTitle(tr("Stream Setting-Channel options"));
    m_channelSel->show();
    // Holds until another channel is picked or setDevice runs, so settings replies for the
    // chooser's channels go to the records alone.
    m_holdWidgets = true;
}

void QSysCnfStreamSetting::onbtnChannelAllCopyClicked()
{
    openChooser(kCopyEncodeMode);
}

void QSysCnfStreamSetting::onbtnLockChannelCopyClicked()
{
    openChooser(kCopyLockMode);
}

// A copy target needs just its current settings; the capability step serves the combos, which
// belong to the shown channel. Any other mode gives -1 and sends nothing.
int QSysCnfStreamSetting::chooserRequest(int mode, int channelIndex)
{
    return mode == kCopyEncodeMode || mode == kCopyLockMode ? GetMediaCodeEncode(channelIndex) : -1;
}

// Sets a mark for Save to act on. Running the chooser once in each mode can leave both marks on a
// record. False means that the channel has no record.
bool QSysCnfStreamSetting::chooserMark(int mode, int channelIndex)
{
    ChannelEncodeRecord* r = record(channelIndex);
    if (!r)
        return false;
    if (mode == kCopyEncodeMode)
        r->copyEncode = 1;
    else if (mode == kCopyLockMode)
        r->copyLock = 1;
    return true;
}

// Replaces the whole record, so its marks and received settings go together. The index is put back
// afterwards because a fresh record does not know its channel.
bool QSysCnfStreamSetting::chooserReset(int channelIndex)
{
    ChannelEncodeRecord* r = record(channelIndex);
    if (!r)
        return false;
    *r = ChannelEncodeRecord();
    r->channelIndex = channelIndex;
    return true;
}

bool QSysCnfStreamSetting::loggedIn() const
{
    return m_nvr && m_nvr->loginHandle > 0;
}

// Checks one stream's fields and, if they pass, copies them to out, which stays untouched on
// false. An empty initquant reads as 0 and fails the range 1 to 200; with limits of 512 and 8192,
// a bit rate of 256 is refused.
bool QSysCnfStreamSetting::streamValues(int stream, EncodeStreamValues* out)
{
    const StreamWidgets w = streamWidgets(stream);
    const int initquant = w.initquant->text().toInt();
    const int bitRate = w.bitRate->text().toInt();
    const int control = w.control->currentIndex();
    // An empty resolution, format or frame rate (no capabilities) is never sent.
    if (initquant < 1 || initquant > 200 || bitRate < *w.rangeMin || bitRate > *w.rangeMax
        || w.resolution->currentText().isEmpty() || w.format->currentText().isEmpty()
        || w.frameRate->currentText().isEmpty() || control < 0 || control > 2) {
        ui->m_lblTextInfo->setText(tr("Input data is not legal!"));
        return false;
    }
    out->resolution = w.resolution->currentText().toLatin1();
    out->encodeFormat = w.format->currentText().toLatin1();
    // Taken from the table by row, as the combo's own text is translated and must not reach the
    // wire.
    out->bitRateControl = kBitRateControls[control];
    out->initquant = w.initquant->text().toLatin1();
    out->bitRate = w.bitRate->text().toLatin1();
    out->frameRate = w.frameRate->currentText().toLatin1();
    return true;
}

void QSysCnfStreamSetting::onbtnSaveClicked()
{
    if (!loggedIn()) {
        showHint(tr("Hint"), tr("Please Login Device First!"));
        return;
    }
    EncodeStreamValues main;
    EncodeStreamValues sub;
    // Both streams have to pass before a block is built, so a bad sub stream also stops the main
    // one. If main fails, sub is not examined.
    if (!streamValues(0, &main) || !streamValues(1, &sub))
        return;
    const int shown = ui->m_cbxIPChannel->currentIndex();
    const int lock = ui->m_cbxLockedConfig->currentIndex();
    QList<QByteArray> blocks{StreamFormatXml::block(shown, lock, main, sub)};
    for (const auto& [index, r] : m_encodeRecords) {
        if (index == shown || (!r->copyEncode && !r->copyLock)
            || ChannelOsdXml::checkChannel(m_nvr, index) != ChannelOsdXml::Allowed)
            continue;
        // A channel whose settings never arrived is not written with zeros.
        if (!StreamFormatXml::isFilled(*r))
            continue;
        // Streams only: the shown streams go out with the target's own lock value. Lock only: the
        // target's own streams, taken from its record, go out with the shown lock value. Both
        // marks: everything comes from the shown channel. The own values can be used because
        // isFilled has passed above.
        if (r->copyEncode && !r->copyLock)
            blocks << StreamFormatXml::block(index, r->lockPara, main, sub);
        else if (!r->copyEncode)
            blocks << StreamFormatXml::block(index, lock, StreamFormatXml::recordStream(*r, 1),
                                             StreamFormatXml::recordStream(*r, 2));
        else
            blocks << StreamFormatXml::block(index, lock, main, sub);
    }
    const QByteArray body = StreamFormatXml::writeBody(blocks);
    const int result = DvrConfigWriter::instance()->setVXLocDVRConfig(m_nvr->loginHandle, 2565, body.constData());
    // A failed write returns before the reset, so the marks survive and another Save repeats the
    // same copies.
    if (result < 0) {
        showHint(tr("Hint"), tr("Config Fail"));
        return;
    }
    showHint(tr("Hint"), tr("Config Success"));
    // Drops the marks along with the stored settings, so a later copy depends on the chooser
    // fetching its targets' settings again.
    resetRecords();
    ui->m_lblTextInfo->clear();
}
