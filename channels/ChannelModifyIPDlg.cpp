/*
 * Asks the recorder to give one found camera a new address. setChannel copies the camera's record
 * and fills the edits, refusal checks them, and the OK slot has ChannelRequestBody::modifyOne
 * build the body, which it sends over the recorder's login handle. What the dialog does not offer
 * for editing, such as DNS, serial number and port, goes out as the copied record holds it.
 * setChannel must run before OK can send anything, since it supplies the recorder.
 */
#include "channels/ChannelModifyIPDlg.h"

#include "channels/ChannelRequestBody.h"
#include "channels/ChannelDialogParts.h"
#include "channels/MainChannelManageWidget.h"
#include "common/InputValidators.h"
#include "common/Ipv4Address.h"
#include "device/DeviceRecord.h"
#include "device/DeviceRequests.h"

#include "ui_ChannelModifyIPDlg.h"

namespace {
const int kCmdModifyIp = 3809;
}

ChannelModifyIPDlg::ChannelModifyIPDlg(QWidget* owner)
    : DropShadowWidget(owner), ui(new Ui::ChannelModifyIPDlg),
      m_owner(qobject_cast<MainChannelManageWidget*>(owner))
{
    ui->setupUi(this);
    setUpChannelDialog(this, ui->m_lblTextTitle, ui->m_btnClose, ui->m_OKBtn, ui->m_CancelBtn);
    for (QLineEdit* edit : {ui->m_IPAddrlineEdit, ui->m_NetmasklineEdit, ui->m_GatewaylineEdit})
        edit->setValidator(InputValidators::ipv4(this));
    // Null for the port, as this dialog has no edit for it.
    setUpLoginEdits(this, ui->m_UserNamelineEdit, ui->m_PassWdlineEdit, nullptr);
    // The login stays locked until setChannel meets an ONVIF camera.
    ui->m_UserNamelineEdit->setEnabled(false);
    ui->m_PassWdlineEdit->setEnabled(false);
    hide();
}

ChannelModifyIPDlg::~ChannelModifyIPDlg()
{
    delete ui;
}

void ChannelModifyIPDlg::setChannel(const ChannelRecord* device, DeviceRecord* recorder)
{
    if (!device || !recorder)
        return;
    m_recorder = recorder;
    // The copy keeps the old address, which the request needs next to the new one and refusal
    // compares with the typed one.
    m_device = *device;
    ui->m_lblTextTitle->setText(tr("Modify IP-") + QString::fromLatin1(m_device.ipAddress));
    ui->m_IPAddrlineEdit->setText(QString::fromLatin1(m_device.ipAddress));
    ui->m_UserNamelineEdit->setText(QString::fromUtf8(m_device.username));
    ui->m_PassWdlineEdit->setText(QString::fromUtf8(m_device.password));
    // An ONVIF camera takes the login typed and the recorder's network.
    const bool onvif = m_device.protocol != 0;
    // Set on each call in both directions, because the dialog is reused: a VXP camera after an
    // ONVIF one locks the edits again. A disabled edit still holds its text, so OK sends the
    // record's login for VXP.
    ui->m_UserNamelineEdit->setEnabled(onvif);
    ui->m_PassWdlineEdit->setEnabled(onvif);
    ui->m_NetmasklineEdit->setText(QString::fromLatin1(onvif ? recorder->netmask : m_device.netmask));
    ui->m_GatewaylineEdit->setText(QString::fromLatin1(onvif ? recorder->gateway : m_device.gateway));
}

QString ChannelModifyIPDlg::refusal() const
{
    const QString address = ui->m_IPAddrlineEdit->text();
    const QString netmask = ui->m_NetmasklineEdit->text();
    const QString gateway = ui->m_GatewaylineEdit->text();
    if (address.isEmpty())
        return tr("The IP address can not be empty");
    if (netmask.isEmpty())
        return tr("The Subnet mask can not be empty");
    if (gateway.isEmpty())
        return tr("The Gateway can not be empty");
    if (address == gateway)
        return tr("The IP address is the same as the gateway");
    if (ui->m_UserNamelineEdit->text().isEmpty())
        return tr("The username cannot be empty");
    if (ui->m_PassWdlineEdit->text().isEmpty())
        return tr("The password cannot be empty");
    // The format test comes before the subnet and host tests, so those two get dotted addresses
    // only.
    for (const QString& text : {address, netmask, gateway})
        if (!Ipv4Address::isDotted(text))
            return tr("Input is not legal");
    // The address itself has to differ: a new netmask or gateway with the old address is refused
    // here.
    if (address == QString::fromLatin1(m_device.ipAddress))
        return tr("Modify the IP failure, please re-enter IP!");
    if (!Ipv4Address::inSubnet(address, netmask, gateway))
        return tr("IP and Subnet mask is inconsistent,now use old settings!");
    if (!Ipv4Address::hasValidHost(address, netmask))
        return tr("IP address is invalid");
    // The owner is asked last, after every check that needs only the edits and the record. Without
    // an owner the address counts as occupied.
    char normalised[32];
    const QByteArray bytes = address.toLatin1();
    if (!m_owner || m_owner->checkIpOccupied(normalised, sizeof(normalised), bytes.constData()) != 0)
        return tr("The IP address is occupied");
    return QString();
}

void ChannelModifyIPDlg::onbtnOkClicked()
{
    const QString why = refusal();
    if (!why.isEmpty()) {
        ui->m_lblTextInfo->setText(why);
        return;
    }
    QByteArray body;
    // The addresses are sent as Latin-1 and the login as UTF-8, the encoding setChannel read it
    // with.
    const bool built = ChannelRequestBody::modifyOne(
        m_device, ui->m_IPAddrlineEdit->text().toLatin1(), ui->m_UserNamelineEdit->text().toUtf8(),
        ui->m_PassWdlineEdit->text().toUtf8(), ui->m_NetmasklineEdit->text().toLatin1(),
        ui->m_GatewaylineEdit->text().toLatin1(), &body);
    // A body over the size limit or a missing recorder gives -1 without sending; the test also
    // guards the access to loginHandle.
    const int result = built && m_recorder
        ? DeviceRequests::setConfig(m_recorder->loginHandle, kCmdModifyIp, body.constData(), body.size())
        : -1;
    ui->m_lblTextInfo->clear();
    // Any result but 0 leaves the dialog open with the typed values.
    if (result == 0)
        close();
}

void ChannelModifyIPDlg::onbtnCancleClicked()
{
    ui->m_lblTextInfo->clear();
    reject();
}

void ChannelModifyIPDlg::onbtnCloseclicked()
{
    onbtnCancleClicked();
    close();
}
