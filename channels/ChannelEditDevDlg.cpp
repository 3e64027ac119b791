/*
 * Sends a changed login, protocol or port for a camera that already sits in a row. setChannel
 * copies the channel into m_channel and fills the edits. The OK slot checks the edits, builds a
 * DeviceEntry for m_row and hands it to the owner's addDevices; a result of 0 is followed by
 * applyIpChange, which gets the same change with the address kept. setChannel must run before each
 * showing, because OK works from the copied channel and row.
 */
#include "channels/ChannelEditDevDlg.h"

#include "channels/DeviceEntry.h"
#include "channels/ChannelDialogParts.h"
#include "channels/IpChangeRequest.h"
#include "channels/MainChannelManageWidget.h"
#include "channels/Utf8Field.h"

#include "ui_ChannelEditDevDlg.h"

// qobject_cast gives null for an owner of another class; the OK slot then returns before anything
// is sent.
ChannelEditDevDlg::ChannelEditDevDlg(QWidget* owner)
    : DropShadowWidget(owner), ui(new Ui::ChannelEditDevDlg),
      m_owner(qobject_cast<MainChannelManageWidget*>(owner))
{
    ui->setupUi(this);
    setUpChannelDialog(this, ui->m_lblTextTitle, ui->m_btnClose, ui->m_OKBtn, ui->m_CancelBtn);
    setUpLoginEdits(this, ui->m_UserNamelineEdit, ui->m_PassWdlineEdit, ui->m_PortlineEdit);
    // Connected after setupUi, so index changes made while the form is built do not reach the
    // slot.
    connect(ui->m_ProtocolCmbBox, SIGNAL(currentIndexChanged(int)), this, SLOT(ProtocolCmbBoxValueChanged()));
    hide();
}

ChannelEditDevDlg::~ChannelEditDevDlg()
{
    delete ui;
}

void ChannelEditDevDlg::setChannel(const ChannelRecord* channel, DeviceRecord* recorder, int row)
{
    if (!channel || !recorder)
        return;
    m_recorder = recorder;
    m_row = row;
    // A copy by value: the dialog stays usable when the caller's record changes or goes.
    m_channel = *channel;
    ui->m_lblTextTitle->setText(QString::fromLatin1(m_channel.ipAddress) + tr("-Login Set"));
    ui->m_UserNamelineEdit->setText(QString::fromUtf8(m_channel.username));
    ui->m_PassWdlineEdit->setText(QString::fromUtf8(m_channel.password));
    // The index first: its change writes the protocol's usual port.
    if (m_channel.protocol == 0) {
        // With ONVIF selected before and a stored port of 9000, this call makes the slot write
        // 8091 and the next line puts 9000 back. In the reverse order 9000 would be lost. A stored
        // port of 0 counts as unknown and gives 8091.
        ui->m_ProtocolCmbBox->setCurrentIndex(0);
        ui->m_PortlineEdit->setText(m_channel.vxpPort ? QString::number(m_channel.vxpPort)
                                                      : QStringLiteral("8091"));
    } else {
        ui->m_ProtocolCmbBox->setCurrentIndex(1);
        ui->m_PortlineEdit->setText(m_channel.onvifPort ? QString::number(m_channel.onvifPort)
                                                        : QStringLiteral("80"));
    }
}

void ChannelEditDevDlg::ProtocolCmbBoxValueChanged()
{
    ui->m_PortlineEdit->setText(protocolPort(ui->m_ProtocolCmbBox->currentIndex()));
}

void ChannelEditDevDlg::onbtnOkClicked()
{
    const QString user = ui->m_UserNamelineEdit->text();
    const QString password = ui->m_PassWdlineEdit->text();
    const QString portText = ui->m_PortlineEdit->text();
    // The first test that fails sets the text; the later ones are then skipped.
    QString refusal;
    if (user.isEmpty())
        refusal = tr("The username cannot be empty");
    else if (password.isEmpty())
        refusal = tr("The password cannot be empty");
    else if (portText.isEmpty())
        refusal = tr("The port cannot be empty");
    if (!refusal.isEmpty()) {
        ui->m_lblTextInfo->setText(refusal);
        return;
    }
    // By the entry's place, never by its (translated) text.
    const uint32_t protocol = ui->m_ProtocolCmbBox->currentIndex() == 0 ? 0 : 1;
    const int port = portText.toInt();
    // The login is compared below in the entry's fields, as the bytes that would be sent. An
    // untouched VXP channel on 8091 ends there without a request; an ONVIF one on 80 is compared
    // with 0 and goes on.
    DeviceEntry entry = DeviceEntry::zeroed();
    entry.channelId = m_row;
    entry.protocol = protocol;
    entry.port = port;
    // Source and target are both 16 bytes here, and both 256 for deviceName below, so neither copy
    // reads past its source.
    std::memcpy(entry.ipAddress, m_channel.ipAddress, sizeof(entry.ipAddress));
    copyUtf8Field(entry.username, user);
    copyUtf8Field(entry.password, password);
    std::memcpy(entry.deviceName, m_channel.deviceName, sizeof(entry.deviceName));
    // The window's record holds no ONVIF port in vxpPort, so an ONVIF
    // channel is always sent.
    if (std::strcmp(entry.username, m_channel.username) == 0
        && std::strcmp(entry.password, m_channel.password) == 0 && protocol == m_channel.protocol
        && port == int(m_channel.vxpPort))
        return;
    if (!m_owner)
        return;
    if (m_owner->addDevices(&entry, 1) == 0) {
        IpChangeRequest change = IpChangeRequest::zeroed();
        change.device = m_channel;
        // Old and new address are equal: the request only carries the new login, protocol and port
        // into the window's data.
        std::memcpy(change.newAddress, m_channel.ipAddress, sizeof(m_channel.ipAddress));
        // The searched record's own netmask and gateway: the channel's copy
        // has none, and would wipe them.
        if (const ChannelRecord* searched = m_owner->findSearchRecord(m_channel.ipAddress)) {
            std::memcpy(change.device.netmask, searched->netmask, sizeof(searched->netmask));
            std::memcpy(change.device.gateway, searched->gateway, sizeof(searched->gateway));
        }
        copyUtf8Field(change.device.username, user);
        copyUtf8Field(change.device.password, password);
        // The port goes to the field that belongs to the protocol, where code that chooses by
        // protocol, such as ChannelRequestBody::batchModify, looks for it.
        change.device.protocol = protocol;
        if (protocol == 1)
            change.device.onvifPort = uint32_t(port);
        else
            change.device.vxpPort = uint32_t(port);
        m_owner->applyIpChange(&change);
    }
    close();
    // The dialog is reused, so an old refusal must not show up next time.
    ui->m_lblTextInfo->clear();
}

void ChannelEditDevDlg::onbtnCancleClicked()
{
    ui->m_lblTextInfo->clear();
    reject();
}

void ChannelEditDevDlg::onbtnCloseclicked()
{
    onbtnCancleClicked();
    close();
}
