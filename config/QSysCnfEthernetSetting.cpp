/*
 * Shows the network settings of a recorder with one or two LANs, checks what the user typed and
 * writes it back with command 2025. A reply fills two LAN records, m_lan, and one set of edits
 * shows one of them at a time; the LAN combo picks which record the edits and boxes change.
 * Address, mask, gateway and the two flags go into the record as soon as they are edited, while
 * DNS, MTU and the mode are taken from the widgets at save time. A save runs the checks, stores
 * the MTU, builds the body from both records, and tells the window about the new mode only after
 * success.
 */
#include "config/QSysCnfEthernetSetting.h"

#include "common/DebugLog.h"
#include "common/DvrConfigWriter.h"
#include "common/UiHelpers.h"
#include "config/CNVRConfig.h"
#include "config/LanAddressCheck.h"
#include "config/NetworkConfigFormat.h"
#include "config/QEthernetCloudPwSet.h"
#include "config/Utf8Field.h"
#include "device/DeviceRecord.h"
#include "device/DeviceRequests.h"

#include "ui_QSysCnfEthernetSetting.h"

#include <QLoggingCategory>
#include <QRegularExpressionValidator>

#include <cstring>

// A reply the page could not read: a developer's trace, not a line of the debug log.
Q_LOGGING_CATEGORY(lcNetworkPage, "korvana.config.network", QtInfoMsg)

namespace {

constexpr int kCmdLanConfigWrite = 2025;
constexpr int kCmdCloudPassword = 2515;

// The address edits take anything but the CJK ideographs.
const char kNoIdeographs[] = "[^\\x{4e00}-\\x{9fa5}]*";

} // namespace

QSysCnfEthernetSetting::QSysCnfEthernetSetting(int pageId, CNVRConfig* window)
    : QSysCnfPage(pageId, window), ui(new Ui::QSysCnfEthernetSetting)
{
    ui->setupUi(this);
    // Parented to the page, so Qt deletes it; the destructor frees only ui.
    m_pCloudPwSet = new QEthernetCloudPwSet(this);
    ui->m_SplitLine->setText(QString());
    ui->m_lineEditCloudID->setReadOnly(true);
    ui->m_lineEditCloudState->setReadOnly(true);
    ui->m_lineEditCloudID->setEnabled(false);
    ui->m_lineEditCloudState->setEnabled(false);
    ui->m_lineEditMacAddress->setEnabled(false);
    // The pattern takes direct children whose names begin with m_label, so m_lblTextInfo and
    // m_SplitLine keep their own alignment.
    for (QLabel* label : findChildren<QLabel*>(QRegularExpression(QStringLiteral("^m_label")), Qt::FindDirectChildrenOnly))
        if (label != ui->m_labelMTUInfo)
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    connect(ui->m_btnSave, SIGNAL(clicked()), this, SLOT(onSaveBtnClicked()));
    connect(ui->m_btnCloudPwSet, SIGNAL(clicked()), this, SLOT(onCloudPwSetBtnClicked()));
    // This only keeps ideographs out while typing. The star accepts an empty text as well; missing
    // or malformed addresses are refused by checkFields.
    const QRegularExpression noIdeographs(QString::fromLatin1(kNoIdeographs));
    for (QLineEdit* edit : {ui->m_lineEditIPAddress, ui->m_lineEditSubnetMask, ui->m_lineEditGateway,
                            ui->m_lineEditFirstDNS, ui->m_lineEditSecondDNS})
        edit->setValidator(new QRegularExpressionValidator(noIdeographs, edit));
    // clicked() reports the user's clicks but not setChecked, so showing a reply does not run
    // these slots. The combo's currentIndexChanged also fires when code changes the index.
    connect(ui->m_AutoGetIPChkBox, SIGNAL(clicked()), this, SLOT(ChkBoxAutoGetIP()));
    connect(ui->m_MultipleIPChkBox, SIGNAL(clicked()), this, SLOT(ChkBoxMultipleIP()));
    connect(ui->m_ConflictSelfAdaChkBox, SIGNAL(clicked()), this, SLOT(ChkBoxConflictSelfAda()));
    connect(ui->m_cbxLanMode, SIGNAL(currentIndexChanged(int)), this, SLOT(CmbBoxLanModeChanged()));
    // editingFinished comes when the user presses Return or leaves the edit, not from setText.
    // Showing a record therefore does not write back into it.
    connect(ui->m_lineEditIPAddress, SIGNAL(editingFinished()), this, SLOT(FinishIPAddrEdit()));
    connect(ui->m_lineEditSubnetMask, SIGNAL(editingFinished()), this, SLOT(FinishSubnetMaskEdit()));
    connect(ui->m_lineEditGateway, SIGNAL(editingFinished()), this, SLOT(FinishGatewayEdit()));

    // The recorder's cloud password is set from elsewhere; the button stays.
    ui->m_btnCloudPwSet->hide();
    // Adding the first item moves the LAN combo's index from -1 to 0 and already runs
    // CmbBoxLanModeChanged, which returns while the multiple-IP box is unticked.
    for (QComboBox* combo : {ui->m_cbxLanMode, ui->m_cbxDefaultRoute}) {
        combo->addItem(tr("LAN1"));
        combo->addItem(tr("LAN2"));
        combo->setCurrentIndex(0);
    }
    showMultipleIPWidgets(false);
    m_lan[0] = LanConfigRecord();
    m_lan[1] = LanConfigRecord();
    // Four digits still allow values up to 9999; the range of 500 to 1500 is tested at save.
    ui->m_lineEditMTUSet->setMaxLength(4);
    ui->m_lineEditMTUSet->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]+$")), ui->m_lineEditMTUSet));
    hide();
}

QSysCnfEthernetSetting::~QSysCnfEthernetSetting()
{
    delete ui;
}

void QSysCnfEthernetSetting::initLayout()
{
    setBackgroundColour(ui->m_SplitLine, QColor(180, 180, 180));
}

// The record that the edits and boxes write to: index 0 is LAN1, anything else LAN2.
LanConfigRecord& QSysCnfEthernetSetting::selectedLan()
{
    return m_lan[ui->m_cbxLanMode->currentIndex() == 0 ? 0 : 1];
}

void QSysCnfEthernetSetting::showMultipleIPWidgets(bool shown)
{
    ui->m_cbxLanMode->setVisible(shown);
    ui->m_labelDefaultRoute->setVisible(shown);
    ui->m_cbxDefaultRoute->setVisible(shown);
}

// The DNS edits follow DHCP together with the addresses, although there is one DNS pair for both
// LANs. The MTU edit is left out and stays editable.
void QSysCnfEthernetSetting::setAddressEditsEnabled(bool enabled)
{
    for (QLineEdit* edit : {ui->m_lineEditIPAddress, ui->m_lineEditSubnetMask, ui->m_lineEditGateway,
                            ui->m_lineEditFirstDNS, ui->m_lineEditSecondDNS})
        edit->setEnabled(enabled);
}

// ---- reply 2005 ----

void QSysCnfEthernetSetting::parseConfigXml(const char* xml)
{
    // Clears an earlier error message even when the reply turns out to be unreadable.
    ui->m_lblTextInfo->clear();
    if (!windowDevice() || !xml)
        return;
    const NetworkConfigReply reply = NetworkConfigFormat::read(xml);
    // An unreadable reply leaves the widgets and both records as they were.
    if (!reply.valid) {
        qCDebug(lcNetworkPage, "reply 2005: the network page cannot read it");
        return;
    }
    // The three parts are independent: one that the reply lacks keeps its earlier values. The
    // reply counts from zero, so its lan is LAN1 on the screen and its lan1 is LAN2.
    if (reply.hasLan)
        showFirstLan(reply);
    if (reply.hasMode)
        showLanMode(reply.mode, reply.defaultRoute);
    // Only stored here; the edits show it once the user picks LAN2 in the combo.
    if (reply.hasLan1)
        m_lan[1] = reply.lan1;
}

// The edits show the first LAN whichever LAN the combo names.
void QSysCnfEthernetSetting::showFirstLan(const NetworkConfigReply& r)
{
    m_lan[0] = r.lan;
    // Any value but 1 counts as a fixed address and leaves the address edits open. They are
    // enabled here directly because setChecked does not run ChkBoxAutoGetIP.
    const bool dhcp = r.lan.dhcp == 1;
    ui->m_AutoGetIPChkBox->setChecked(dhcp);
    setAddressEditsEnabled(!dhcp);
    ui->m_ConflictSelfAdaChkBox->setEnabled(!dhcp);
    ui->m_ConflictSelfAdaChkBox->setChecked(r.lan.conflictSelfAda == 1);
    ui->m_lineEditIPAddress->setText(r.ipAddress);
    ui->m_lineEditSubnetMask->setText(r.netmask);
    ui->m_lineEditGateway->setText(r.gateway);
    ui->m_lineEditMacAddress->setText(r.macAddress);
    ui->m_lineEditFirstDNS->setText(r.dns1);
    ui->m_lineEditSecondDNS->setText(r.dns2);
    ui->m_lineEditMTUSet->setText(r.mtuText);
    // A login value other than 0 or 1 leaves the state text alone. buildBody later reads this text
    // back, so the word "Online" has to be the same translation in both places.
    if (r.login == 1)
        ui->m_lineEditCloudState->setText(tr("Online"));
    else if (r.login == 0)
        ui->m_lineEditCloudState->setText(tr("Offline"));
    ui->m_lineEditCloudID->setText(r.cloudId);
}

void QSysCnfEthernetSetting::showLanMode(int mode, int defaultRoute)
{
    // Any mode other than 0 counts as multiple IP; a save writes it back as 1.
    const bool multiple = mode != 0;
    ui->m_MultipleIPChkBox->setChecked(multiple);
    configWindow()->setMultipleIPEnabled(multiple);
    showMultipleIPWidgets(multiple);
    // An index the combo does not have would leave it without a route.
    if (defaultRoute >= 0 && defaultRoute < ui->m_cbxDefaultRoute->count())
        ui->m_cbxDefaultRoute->setCurrentIndex(defaultRoute);
}

// ---- the boxes and edits ----

void QSysCnfEthernetSetting::showLanFlags(const LanConfigRecord& lan)
{
    // A DHCP value other than 0 or 1 leaves the box as it was, while the conflict flag treats
    // anything but 1 as off.
    if (lan.dhcp == 0 || lan.dhcp == 1)
        ui->m_AutoGetIPChkBox->setChecked(lan.dhcp == 1);
    ui->m_ConflictSelfAdaChkBox->setChecked(lan.conflictSelfAda == 1);
}

void QSysCnfEthernetSetting::CmbBoxLanModeChanged()
{
    // With a single LAN there is nothing to switch. This also stops the call that comes while the
    // constructor fills the combo.
    if (!ui->m_MultipleIPChkBox->isChecked())
        return;
    const bool second = ui->m_cbxLanMode->currentIndex() != 0;
    const LanConfigRecord& lan = m_lan[second ? 1 : 0];
    ui->m_labelConflictSelfAda->setText(tr("ConflictSelf-adaption")
                                        + (second ? QStringLiteral("-LAN2") : QStringLiteral("-LAN1")));
    ui->m_lineEditIPAddress->setText(QString::fromUtf8(lan.ipAddress));
    ui->m_lineEditSubnetMask->setText(QString::fromUtf8(lan.netmask));
    ui->m_lineEditGateway->setText(QString::fromUtf8(lan.gateway));
    ui->m_lineEditMacAddress->setText(QString::fromUtf8(lan.macAddress));
    // The MTU is kept for the first LAN only, so switching to LAN2 leaves the number on screen and
    // a save stores it in m_lan[0].
    if (!second)
        ui->m_lineEditMTUSet->setText(QString::number(lan.mtu));
    showLanFlags(lan);
    // The second LAN's DHCP is not changed here.
    ui->m_AutoGetIPChkBox->setEnabled(!second);
    // Called by hand, since showLanFlags used setChecked and no click followed. It opens or locks
    // the address edits to suit the LAN now shown.
    ChkBoxAutoGetIP();
}

void QSysCnfEthernetSetting::ChkBoxAutoGetIP()
{
    // The box is the source: its state goes to the edits and to the selected LAN's record. With
    // DHCP on, the conflict box is locked but keeps its tick.
    const bool dhcp = ui->m_AutoGetIPChkBox->isChecked();
    setAddressEditsEnabled(!dhcp);
    ui->m_ConflictSelfAdaChkBox->setEnabled(!dhcp);
    selectedLan().dhcp = dhcp ? 1 : 0;
}

void QSysCnfEthernetSetting::ChkBoxConflictSelfAda()
{
    selectedLan().conflictSelfAda = ui->m_ConflictSelfAdaChkBox->isChecked() ? 1 : 0;
}

void QSysCnfEthernetSetting::ChkBoxMultipleIP()
{
    // A click only shows or hides the LAN widgets. The window learns of the new mode from
    // afterSave, once the recorder has taken it, or from a reply.
    showMultipleIPWidgets(ui->m_MultipleIPChkBox->isChecked());
}

// Stores the typed address in the selected LAN's record, so it survives a switch to the other LAN.
// An empty text is not stored and the record keeps its last address; checkFields refuses a save
// while the edit is empty. The mask and gateway work the same way.
void QSysCnfEthernetSetting::FinishIPAddrEdit()
{
    const QString text = ui->m_lineEditIPAddress->text();
    if (!text.isEmpty())
        copyUtf8Field(selectedLan().ipAddress, text);
}

void QSysCnfEthernetSetting::FinishSubnetMaskEdit()
{
    const QString text = ui->m_lineEditSubnetMask->text();
    if (!text.isEmpty())
        copyUtf8Field(selectedLan().netmask, text);
}

void QSysCnfEthernetSetting::FinishGatewayEdit()
{
    const QString text = ui->m_lineEditGateway->text();
    if (!text.isEmpty())
        copyUtf8Field(selectedLan().gateway, text);
}

// ---- save ----

bool QSysCnfEthernetSetting::checkIPFormat(QString text)
{
    if (LanAddressCheck::isDottedIpv4(text))
        return true;
    ui->m_lblTextInfo->setText(tr("Input is not legal"));
    return false;
}

void QSysCnfEthernetSetting::fail(const QString& message)
{
    ui->m_lblTextInfo->setText(message);
}

bool QSysCnfEthernetSetting::checkSubnet(const LanConfigRecord& lan, const QString& inconsistent,
                                         const QString& invalid)
{
    const LanAddressCheck::Subnet result = LanAddressCheck::subnet(lan.ipAddress, lan.netmask, lan.gateway);
    // The first test that fails sets its message and the && skips the second, so one message is
    // shown at most.
    return require(result != LanAddressCheck::OutsideGatewaySubnet, inconsistent)
        && require(result != LanAddressCheck::InvalidHost, invalid);
}

// Passes ok through so that checks can be chained with && and ||. Each chain stops at the first
// failure, and later checks cannot overwrite its message.
bool QSysCnfEthernetSetting::require(bool ok, const QString& message)
{
    if (!ok)
        fail(message);
    return ok;
}

bool QSysCnfEthernetSetting::checkDns(const QString& text, const QString& emptyMessage)
{
    return require(!text.isEmpty(), emptyMessage) && checkIPFormat(text);
}

// In the order the user is told: the edits first, then the two records.
bool QSysCnfEthernetSetting::checkFields()
{
    // toInt gives 0 for an empty text, so a missing MTU fails the range test below; 499 is
    // refused, 500 and 1500 are accepted.
    const int mtu = ui->m_lineEditMTUSet->text().toInt();
    const QString ip = ui->m_lineEditIPAddress->text();
    const QString mask = ui->m_lineEditSubnetMask->text();
    const QString gateway = ui->m_lineEditGateway->text();
    if (!require(mtu >= 500 && mtu <= 1500, tr("The setting value is out of scope"))
        || !require(!ip.isEmpty(), tr("The IP address can not be empty"))
        || !require(!mask.isEmpty(), tr("The Subnet mask can not be empty"))
        || !require(!gateway.isEmpty(), tr("The Gateway can not be empty"))
        || !require(ip != gateway, tr("The IP address is the same as the gateway"))
        || !checkIPFormat(ip) || !checkIPFormat(mask) || !checkIPFormat(gateway))
        return false;
    // With DHCP ticked the DNS edits are locked, so they are not tested; they may be empty then.
    if (!ui->m_AutoGetIPChkBox->isChecked()
        && (!checkDns(ui->m_lineEditFirstDNS->text(), tr("The Primary DNS can not be empty"))
            || !checkDns(ui->m_lineEditSecondDNS->text(), tr("The Secondary DNS can not be empty"))))
        return false;
    // Tests the records rather than the edits, because the edits show only one LAN. LAN1 is tested
    // in both modes, LAN2 only with multiple IP on.
    if (!checkSubnet(m_lan[0], tr("LAN1  IP and Subnet mask is inconsistent,now use old settings!"),
                     tr("LAN1 IP address is invalid")))
        return false;
    if (ui->m_MultipleIPChkBox->isChecked()
        && !checkSubnet(m_lan[1], tr("LAN2 IP and Subnet mask is inconsistent,now use old settings!"),
                        tr("LAN2 IP address is invalid")))
        return false;
    return require(std::strcmp(m_lan[0].ipAddress, m_lan[1].ipAddress) != 0,
                   tr("The LAN1 IP address is the same as LAN2 IP address"));
}

QByteArray QSysCnfEthernetSetting::buildBody()
{
    NetworkConfigBody v;
    v.lan[0] = m_lan[0];
    v.lan[1] = m_lan[1];
    v.dns1 = ui->m_lineEditFirstDNS->text();
    v.dns2 = ui->m_lineEditSecondDNS->text();
    // The login state has no field of its own and comes from the translated text; anything but
    // "Online", an empty text included, gives 0.
    v.login = ui->m_lineEditCloudState->text() == tr("Online") ? 1 : 0;
    v.cloudId = ui->m_lineEditCloudID->text();
    // Taken from the record and not from the edit, so the caller must have stored the MTU first.
    v.mtu = m_lan[0].mtu;
    v.mode = ui->m_MultipleIPChkBox->isChecked() ? 1 : 0;
    v.defaultRoute = ui->m_cbxDefaultRoute->currentIndex();
    return NetworkConfigFormat::body(v);
}

void QSysCnfEthernetSetting::onSaveBtnClicked()
{
    if (!hasLoggedInDevice()) {
        showHint(tr("Hint"), tr("Please Login Device First!"));
        return;
    }
    if (!checkFields())
        return;
    // Stored only after checkFields has accepted the number, and before buildBody reads it from
    // the record.
    m_lan[0].mtu = ui->m_lineEditMTUSet->text().toInt();
    const QByteArray body = buildBody();
    debugLog(0, "QSysCnfEthernetSetting::onSaveBtnClicked=%s", body.constData());
    const int result =
        DvrConfigWriter::instance()->setVXLocDVRConfig(windowDevice()->loginHandle, kCmdLanConfigWrite,
                                                       body.constData());
    // A negative result ends here: the window is not told of a new mode or address, and the edits
    // stay for another try.
    if (result < 0) {
        showHint(tr("Hint"), tr("Config Fail"));
        return;
    }
    showHint(tr("Hint"), tr("Config Success"));
    afterSave();
}

// The control's address must still be one the recorder answers at: its
// first LAN's, or with the multi-IP mode on its second LAN's too.
void QSysCnfEthernetSetting::afterSave()
{
    const char* loggedIn = windowDevice()->address;
    const bool multiple = ui->m_MultipleIPChkBox->isChecked();
    const bool stillThere = std::strcmp(loggedIn, m_lan[0].ipAddress) == 0
        || (multiple && std::strcmp(loggedIn, m_lan[1].ipAddress) == 0);
    if (!stillThere)
        configWindow()->setLogoutOnLanReply(true);
    configWindow()->setMultipleIPEnabled(multiple);
    ui->m_lblTextInfo->clear();
}

void QSysCnfEthernetSetting::onCloudPwSetBtnClicked()
{
    if (!hasLoggedInDevice()) {
        showHint(tr("Hint"), tr("Please Login Device First!"));
        return;
    }
    if (!m_pCloudPwSet)
        return;
    // The request goes out before the dialog is shown. The tip is set again on each opening,
    // replacing whatever text the dialog had, and centring comes before show() so that it does not
    // jump.
    DeviceRequests::getConfig(windowDevice()->loginHandle, kCmdCloudPassword);
    m_pCloudPwSet->setTipText(
        tr("The length is 8-16 characters,\nMust contain numbers, letters (can not use special symbols)"));
    centreOnScreen(m_pCloudPwSet);
    m_pCloudPwSet->show();
}
