/*
 * Fills a form and a channel table from the recorder's reply, lets the user change both, and sends
 * them back as one body. The shared state is m_entries: setDevice sizes it to the channel count,
 * fillChannels puts a reply's IDs into it, setChannelSipID changes one entry, and a save writes
 * the vector together with the texts of the edits. A reply is read against that channel count, so
 * setDevice has to come before parseConfigXml for the table to get rows. The multi-IP flags also
 * have to be set before the reply, because the LAN choice is shown or hidden only there.
 */
#include "config/QSysCnfGB28181Setting.h"

#include "common/DvrConfigWriter.h"
#include "common/UiHelpers.h"
#include "config/CNVRConfig.h"
#include "config/GB28181EditVideoChnDlg.h"
#include "config/Gb28181ConfigFormat.h"
#include "config/LanAddressCheck.h"
#include "config/Utf8Field.h"
#include "device/DeviceRecord.h"

#include "ui_QSysCnfGB28181Setting.h"

#include <QHeaderView>
#include <QLoggingCategory>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <cstring>

// A reply the page could not read: a developer's trace, not a line of the debug log.
Q_LOGGING_CATEGORY(lcGb28181Page, "korvana.config.gb28181", QtInfoMsg)

namespace {

constexpr int kCmdGb28181Write = 2035;
constexpr int kColumnChannel = 0;
constexpr int kColumnSipId = 1;
constexpr int kColumnEdit = 2;
// checkFields demands exactly this length for the server ID, the user ID and each channel ID. The
// limits of 20 that the constructor sets on the two ID edits have to stay in step with it.
constexpr int kSipIdLength = 20;

// Both bounds belong to the range. The lower bounds used in checkFields are above 0, so an emptied
// edit, which counts as 0, fails: for 1025 to 65535 an empty text is refused and "1025" passes.
bool inRange(const QString& text, int low, int high)
{
    const int value = text.toInt(); // 0 when no number
    return value >= low && value <= high;
}

QTableWidgetItem* centredItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    return item;
}

} // namespace

QSysCnfGB28181Setting::QSysCnfGB28181Setting(int pageId, CNVRConfig* window)
    : QSysCnfPage(pageId, window), ui(new Ui::QSysCnfGB28181Setting)
{
    m_pChannelDlg = new GB28181EditVideoChnDlg(this);
    ui->setupUi(this);
    ui->m_lblTextInfo->clear();
    ui->m_SplitLine->setText(QString());
    // Takes only labels directly on the page whose names begin with m_label, so the message line
    // m_lblTextInfo and labels nested deeper keep their own alignment.
    for (QLabel* label : findChildren<QLabel*>(QRegularExpression(QStringLiteral("^m_label")), Qt::FindDirectChildrenOnly))
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(ui->m_btnSave, SIGNAL(clicked()), this, SLOT(onSaveBtnClicked()));
    connect(ui->m_EnableChkBox, SIGNAL(clicked()), this, SLOT(onChkBoxEnableClicked()));
    ui->m_cbxLanMode->addItem(tr("LAN1"));
    ui->m_cbxLanMode->addItem(tr("LAN2"));
    ui->m_cbxLanMode->setCurrentIndex(0);

    ui->m_lineEditSipSvrIP->setValidator(
        new QRegularExpressionValidator(LanAddressCheck::dottedIpv4(), ui->m_lineEditSipSvrIP));
    // The server domain is among the edits that get this validator, so only digits can be typed
    // there. The address has its own expression and the password takes any character.
    const QRegularExpression digits(QStringLiteral("[0-9]+$"));
    for (QLineEdit* edit : settingEdits())
        if (edit != ui->m_lineEditSipSvrIP && edit != ui->m_lineEditAuthPass)
            edit->setValidator(new QRegularExpressionValidator(digits, edit));
    setupTable();
    // The LAN choice stays hidden until a reply arrives with both multi-IP flags on.
    ui->m_labelNetWork->hide();
    ui->m_cbxLanMode->hide();
    // setMaxLength also cuts text set by code, so each limit must leave room for the largest value
    // checkFields accepts: 6 characters for 100000, 4 for 3600, 3 for 255.
    const QPair<QLineEdit*, int> lengths[] = {
        {ui->m_lineEditSipPort, 5},    {ui->m_lineEditSipSvrID, 20},  {ui->m_lineEditSipSvrDomain, 127},
        {ui->m_lineEditSipSvrPort, 5}, {ui->m_lineEditAuthID, 20},    {ui->m_lineEditAuthPass, 31},
        {ui->m_lineEditRegExpDate, 6}, {ui->m_lineEditHbCycle, 4},    {ui->m_lineEditHbTimes, 3}};
    for (const auto& l : lengths)
        l.first->setMaxLength(l.second);
    ui->m_lineEditAuthPass->setEchoMode(QLineEdit::Password);
    hide();
}

QSysCnfGB28181Setting::~QSysCnfGB28181Setting()
{
    // Deleting a QObject takes it out of its parent's child list, so the base destructor does not
    // delete it a second time.
    delete m_pChannelDlg;
    delete ui;
}

// The one list of the form's edits, used for the digit validators and for enabling. An edit added
// here gets both, unless the constructor excludes it from the validator.
QList<QLineEdit*> QSysCnfGB28181Setting::settingEdits() const
{
    return {ui->m_lineEditSipPort,    ui->m_lineEditSipSvrID, ui->m_lineEditSipSvrDomain,
            ui->m_lineEditSipSvrIP,   ui->m_lineEditSipSvrPort, ui->m_lineEditAuthID,
            ui->m_lineEditAuthPass,   ui->m_lineEditRegExpDate, ui->m_lineEditHbCycle,
            ui->m_lineEditHbTimes};
}

void QSysCnfGB28181Setting::setupTable()
{
    QTableWidget* table = ui->m_TableWidgetChn;
    table->setColumnCount(3);
    table->setHorizontalHeaderLabels({tr("Channel"), tr("Video channel SIP ID"), tr("Edit")});
    QFont bold = table->horizontalHeader()->font();
    bold.setWeight(75);
    table->horizontalHeader()->setFont(bold);
    table->horizontalHeader()->setDefaultSectionSize(120);
    table->verticalHeader()->setDefaultSectionSize(25);
    table->verticalHeader()->hide();
    table->setShowGrid(true);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setStyleSheet(QStringLiteral("selection-background-color:lightblue;"));
}

void QSysCnfGB28181Setting::initLayout()
{
    setBackgroundColour(ui->m_SplitLine, QColor(180, 180, 180));
    QTableWidget* table = ui->m_TableWidgetChn;
    // The columns follow the table's width at this moment and are not recomputed later. A width of
    // 500 gives 100, 300 and 80 pixels, which leaves 20 free.
    const int width = table->width();
    table->setColumnWidth(kColumnChannel, width * 20 / 100);
    table->setColumnWidth(kColumnSipId, width * 60 / 100);
    table->setColumnWidth(kColumnEdit, width * 16 / 100);
    m_pChannelDlg->initLayout();
}

// A null record leaves the previous recorder, count and entries in place. Any other record drops
// the entries, even if it is the same recorder again, so channel IDs changed but not saved are
// lost.
void QSysCnfGB28181Setting::setDevice(DeviceRecord* nvr)
{
    if (!nvr)
        return;
    m_nvr = nvr;
    // A negative count becomes 0, since the cast to size_t below would turn it into a huge size.
    m_nChannelCount = qMax(0, int(nvr->channelCount));
    m_entries.assign(size_t(m_nChannelCount), SipChannelEntry());
}

void QSysCnfGB28181Setting::setMultipleIPSupported(bool supported)
{
    m_bMultipleIPSupported = supported;
}

void QSysCnfGB28181Setting::setMultipleIPEnabled(bool enabled)
{
    m_bMultipleIPEnabled = enabled;
}

// The enable box, the LAN choice and the save button are left alone, so the registration can still
// be switched off or on and saved while the rest is greyed out.
void QSysCnfGB28181Setting::setSettingsEnabled(bool enabled)
{
    for (QLineEdit* edit : settingEdits())
        edit->setEnabled(enabled);
    ui->m_TableWidgetChn->setEnabled(enabled);
}

void QSysCnfGB28181Setting::onChkBoxEnableClicked()
{
    setSettingsEnabled(ui->m_EnableChkBox->isChecked());
}

// ---- reply 2015 ----

void QSysCnfGB28181Setting::parseConfigXml(const char* xml)
{
    if (!xml)
        return;
    // Done before the reply is read, so the LAN choice follows the flags even when the text turns
    // out to be unreadable.
    ui->m_labelNetWork->setVisible(bothMultipleIPFlags());
    ui->m_cbxLanMode->setVisible(bothMultipleIPFlags());
    const Gb28181Reply reply = Gb28181ConfigFormat::read(xml, m_nChannelCount);
    if (!reply.valid) {
        qCDebug(lcGb28181Page, "reply 2015: the GB28181 page cannot read it");
        return;
    }
    // A readable reply without the configuration leaves the form and the table as they were.
    if (!reply.hasConfig)
        return;
    showSettings(reply.settings);
    if (m_nChannelCount > 0)
        fillChannels(reply.channelIds);
}

void QSysCnfGB28181Setting::showSettings(const Gb28181Settings& s)
{
    ui->m_EnableChkBox->setChecked(s.enable);
    // setChecked does not emit clicked, so onChkBoxEnableClicked does not run and the edits have
    // to be switched here.
    setSettingsEnabled(s.enable);
    // Any index above 0 selects LAN2. Without both flags the hidden combo keeps its old selection,
    // which settingsShown then ignores.
    if (bothMultipleIPFlags())
        ui->m_cbxLanMode->setCurrentIndex(s.defaultLanIndex > 0 ? 1 : 0);
    ui->m_lineEditSipPort->setText(s.localPort);
    ui->m_lineEditSipSvrID->setText(s.serverId);
    ui->m_lineEditSipSvrDomain->setText(s.serverDomain);
    ui->m_lineEditSipSvrIP->setText(s.serverIp);
    ui->m_lineEditSipSvrPort->setText(s.serverPort);
    ui->m_lineEditAuthID->setText(s.userId);
    ui->m_lineEditAuthPass->setText(s.userPassword);
    ui->m_lineEditRegExpDate->setText(s.regExpires);
    ui->m_lineEditHbCycle->setText(s.heartBeatCycle);
    ui->m_lineEditHbTimes->setText(s.heartBeatTimeOutNum);
}

// Rebuilds the table and the entries behind it. The shorter of the channel count and the ID list
// decides: with 8 channels and 4 IDs, rows appear for channels 1 to 4 and entries 5 to 8 stay
// untouched.
void QSysCnfGB28181Setting::fillChannels(const QVector<QString>& ids)
{
    QTableWidget* table = ui->m_TableWidgetChn;
    table->clearContents();
    table->setRowCount(0);
    for (int n = 1; n <= m_nChannelCount && n <= ids.size(); ++n) {
        SipChannelEntry& entry = m_entries[n - 1];
        entry = SipChannelEntry();
        entry.channel = n;
        copyUtf8Field(entry.sipId, ids[n - 1]);
        const int row = table->rowCount();
        table->insertRow(row);
        table->setItem(row, kColumnChannel, centredItem(QString::number(n)));
        // Shown from the entry and not from the reply, so the table displays what a save will
        // send.
        table->setItem(row, kColumnSipId, centredItem(QString::fromUtf8(entry.sipId)));
        auto* edit = new QPushButton;
        edit->setFixedSize(25, 25);
        setButtonImages(edit, QStringLiteral("ptz_presetEdit.png"), QStringLiteral("ptz_presetEditA.png"),
                        QStringLiteral("ptz_presetEditA.png"));
        connect(edit, SIGNAL(clicked()), this, SLOT(onVideoChnSipIDEditClicked()));
        // The table takes ownership of the button and deletes it with its row, so refilling needs
        // no clean-up of its own.
        table->setCellWidget(row, kColumnEdit, edit);
    }
}

// ---- the channel IDs ----

void QSysCnfGB28181Setting::onVideoChnSipIDEditClicked()
{
    auto* button = qobject_cast<QPushButton*>(sender());
    if (!m_pChannelDlg || !button)
        return;
    QTableWidget* table = ui->m_TableWidgetChn;
    // A cell widget is a child of the table's viewport, so its position is already in the
    // coordinates indexAt expects. This finds the row without storing it in the button.
    const QModelIndex cell = table->indexAt(button->pos());
    if (!cell.isValid() || !table->cellWidget(cell.row(), cell.column()))
        return;
    QTableWidgetItem* number = table->item(cell.row(), kColumnChannel);
    const int channel = number ? number->text().toInt() : 0;
    // The number comes from the cell's text, where a missing or unreadable one gives 0, so it is
    // checked before it serves as an index.
    if (channel < 1 || channel > m_nChannelCount || size_t(channel) > m_entries.size())
        return;
    // The pointer leads into m_entries and holds only until setDevice assigns the vector anew.
    m_pChannelDlg->setChannelInfo(&m_entries[channel - 1], cell.row(), channel);
    m_pChannelDlg->show();
}

// Changes the entry and its table cell together, or neither. The row and the channel must still
// belong together: the table may have been refilled since the dialog got them, so the number in
// the row is compared with the channel.
int QSysCnfGB28181Setting::setChannelSipID(int row, int channel, QString sipId)
{
    QTableWidget* table = ui->m_TableWidgetChn;
    if (channel < 1 || channel > m_nChannelCount || size_t(channel) > m_entries.size())
        return SipIdInvalidRow;
    if (row < 0 || row >= table->rowCount())
        return SipIdInvalidRow;
    QTableWidgetItem* number = table->item(row, kColumnChannel);
    if (!number || number->text().toInt() != channel)
        return SipIdInvalidRow;
    // The new ID goes through the same conversion and the same buffer size as the stored ones, so
    // the comparison below sees exactly what would be stored. The channel's own entry is left out,
    // so confirming an unchanged ID is not a clash.
    char id[sizeof(SipChannelEntry::sipId)];
    copyUtf8Field(id, sipId);
    for (const SipChannelEntry& other : m_entries)
        if (other.channel != channel && std::strcmp(other.sipId, id) == 0)
            return SipIdTaken;
    SipChannelEntry& entry = m_entries[channel - 1];
    std::memcpy(entry.sipId, id, sizeof(id));
    // An entry no reply has filled yet gets its channel with its ID, so
    // that the write names the channel.
    entry.channel = channel;
    if (QTableWidgetItem* shown = table->item(row, kColumnSipId))
        shown->setText(QString::fromUtf8(entry.sipId));
    return SipIdStored;
}

// ---- save ----

bool QSysCnfGB28181Setting::checkFields()
{
    // The texts are only marked for translation here and translated when shown. The order of the
    // table decides which message appears when several fields are wrong. The enable box plays no
    // part, so the fields are checked also while it is off.
    struct Check {
        bool ok;
        const char* field;
    };
    const Check checks[] = {
        {inRange(ui->m_lineEditSipPort->text(), 1025, 65535), QT_TR_NOOP("Please enter a valid:Local SIP port")},
        {ui->m_lineEditSipSvrID->text().size() == kSipIdLength, QT_TR_NOOP("Please enter a valid:SIP Server ID")},
        {!ui->m_lineEditSipSvrDomain->text().isEmpty(), QT_TR_NOOP("Please enter a valid:SIP Server Domain")},
        {LanAddressCheck::isDottedIpv4(ui->m_lineEditSipSvrIP->text()),
         QT_TR_NOOP("Please enter a valid:SIP Server IP Address")},
        {inRange(ui->m_lineEditSipSvrPort->text(), 1, 65535), QT_TR_NOOP("Please enter a valid:SIP Server port")},
        {ui->m_lineEditAuthID->text().size() == kSipIdLength, QT_TR_NOOP("Please enter a valid:SIP User Auth ID")},
        {!ui->m_lineEditAuthPass->text().isEmpty(), QT_TR_NOOP("Please enter a valid:SIP User Auth Password")},
        {inRange(ui->m_lineEditRegExpDate->text(), 100, 100000), QT_TR_NOOP("Please enter a valid:Regist Expires Date")},
        {inRange(ui->m_lineEditHbCycle->text(), 5, 3600), QT_TR_NOOP("Please enter a valid:Heart beating cycle")},
        {inRange(ui->m_lineEditHbTimes->text(), 3, 255),
         QT_TR_NOOP("Please enter a valid:Max heartbeat timeout times")},
    };
    for (const Check& c : checks) {
        if (!c.ok) {
            ui->m_lblTextInfo->setText(tr(c.field));
            return false;
        }
    }
    // Covers each entry, including those without a row in the table. The length is counted in
    // bytes, and with no entries this check passes.
    for (const SipChannelEntry& entry : m_entries) {
        if (std::strlen(entry.sipId) != size_t(kSipIdLength)) {
            ui->m_lblTextInfo->setText(tr("Please enter a valid:Video channel SIP ID"));
            return false;
        }
    }
    return true;
}

Gb28181Settings QSysCnfGB28181Setting::settingsShown() const
{
    Gb28181Settings s;
    s.enable = ui->m_EnableChkBox->isChecked();
    // The combo counts only while both flags are on. Otherwise 0 is sent, whatever selection the
    // hidden combo still holds.
    s.defaultLanIndex = bothMultipleIPFlags() && ui->m_cbxLanMode->currentIndex() > 0 ? 1 : 0;
    s.localPort = ui->m_lineEditSipPort->text();
    s.serverId = ui->m_lineEditSipSvrID->text();
    s.serverDomain = ui->m_lineEditSipSvrDomain->text();
    s.serverIp = ui->m_lineEditSipSvrIP->text();
    s.serverPort = ui->m_lineEditSipSvrPort->text();
    s.userId = ui->m_lineEditAuthID->text();
    s.userPassword = ui->m_lineEditAuthPass->text();
    s.regExpires = ui->m_lineEditRegExpDate->text();
    s.heartBeatCycle = ui->m_lineEditHbCycle->text();
    s.heartBeatTimeOutNum = ui->m_lineEditHbTimes->text();
    return s;
}

void QSysCnfGB28181Setting::onSaveBtnClicked()
{
    DeviceRecord* nvr = windowDevice();
    if (!nvr) {
        showHint(tr("Hint"), tr("Please Login Device First!"));
        return;
    }
    if (!checkFields())
        return;
    const QByteArray body = Gb28181ConfigFormat::body(settingsShown(), m_entries);
    // The writer answers a handle below 0 with -1, shown as a failure.
    const int result = DvrConfigWriter::instance()->setVXLocDVRConfig(nvr->loginHandle, kCmdGb28181Write,
                                                                      body.constData());
    if (result < 0) {
        showHint(tr("Hint"), tr("Config Fail"));
        return;
    }
    showHint(tr("Hint"), tr("Config Success"));
    // Removes the message of an earlier failed check. After a failed write the line stays as it
    // is.
    ui->m_lblTextInfo->clear();
}
