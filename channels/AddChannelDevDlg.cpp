/*
 * Collects an address, a login, a protocol and a port, checks them on OK and hands the owner
 * window one DeviceEntry to add. The row must be set with setRow() before the user confirms,
 * because OK stamps it into the entry. A refused OK leaves the dialog open, with the reason in the
 * info label and the typed text in place. An add that goes out closes the dialog and puts the
 * defaults back.
 */
#include "channels/AddChannelDevDlg.h"

#include "channels/DeviceEntry.h"
#include "channels/ChannelDialogParts.h"
#include "channels/MainChannelManageWidget.h"
#include "channels/Utf8Field.h"
#include "common/AppSettings.h"
#include "common/InputValidators.h"
#include "common/Ipv4Address.h"

#include "ui_AddChannelDevDlg.h"

AddChannelDevDlg::AddChannelDevDlg(QWidget* owner)
    : DropShadowWidget(owner), ui(new Ui::AddChannelDevDlg),
      m_owner(qobject_cast<MainChannelManageWidget*>(owner))
{
    ui->setupUi(this);
    setUpChannelDialog(this, ui->m_lblTextTitle, ui->m_btnClose, ui->m_OKBtn, ui->m_CancelBtn);
    ui->m_IPAddrlineEdit->setValidator(InputValidators::ipv4(this));
    setUpLoginEdits(this, ui->m_UserNamelineEdit, ui->m_PassWdlineEdit, ui->m_PortlineEdit);
    connect(ui->m_ProtocolCmbBox, SIGNAL(currentIndexChanged(int)), this, SLOT(ProtocolCmbBoxValueChanged()));
    resetFields();
    hide();
}

AddChannelDevDlg::~AddChannelDevDlg()
{
    delete ui;
}

void AddChannelDevDlg::resetFields()
{
    ui->m_IPAddrlineEdit->clear();
    ui->m_UserNamelineEdit->setText(QStringLiteral("admin"));
    ui->m_PassWdlineEdit->setText(AppSettings::defaultPassword());
    // Set by hand because setCurrentIndex(0) emits nothing when index 0 is already chosen, so the
    // slot would not replace a port the user had edited.
    ui->m_PortlineEdit->setText(QStringLiteral("8091"));
    ui->m_ProtocolCmbBox->setCurrentIndex(0);
}

void AddChannelDevDlg::ProtocolCmbBoxValueChanged()
{
    ui->m_PortlineEdit->setText(protocolPort(ui->m_ProtocolCmbBox->currentIndex()));
}

void AddChannelDevDlg::onbtnOkClicked()
{
    const QString address = ui->m_IPAddrlineEdit->text();
    const QString user = ui->m_UserNamelineEdit->text();
    const QString password = ui->m_PassWdlineEdit->text();
    const QString port = ui->m_PortlineEdit->text();
    QString refusal;
    // The first failing check decides the one text shown, so an empty field is reported as empty
    // and not as an illegal address.
    if (address.isEmpty())
        refusal = tr("The IP address can not be empty");
    else if (user.isEmpty())
        refusal = tr("The username cannot be empty");
    else if (password.isEmpty())
        refusal = tr("The password cannot be empty");
    else if (port.isEmpty())
        refusal = tr("The port cannot be empty");
    else if (!Ipv4Address::isDotted(address))
        refusal = tr("IP address is not legal");
    if (!refusal.isEmpty()) {
        ui->m_lblTextInfo->setText(refusal);
        return;
    }
    DeviceEntry entry = DeviceEntry::zeroed();
    // 0-based here, unlike the 1-based number that AddedChannelTable::apply() stores in the same
    // field for a listed channel.
    entry.channelId = m_row;
    // By the entry's place, never by its (translated) text.
    entry.protocol = ui->m_ProtocolCmbBox->currentIndex() == 0 ? 0 : 1;
    entry.port = port.toInt();
    copyUtf8Field(entry.ipAddress, address);
    copyUtf8Field(entry.username, user);
    copyUtf8Field(entry.password, password);
    // Null when the owner given to the constructor is of another type, as qobject_cast then yields
    // null.
    if (!m_owner)
        return;
    if (m_owner->isDeviceAdded(&entry)) {
        ui->m_lblTextInfo->setText(tr("The device has already existed"));
        return;
    }
    m_owner->addDevices(&entry, 1);
    close();
    ui->m_lblTextInfo->clear();
    resetFields();
}

void AddChannelDevDlg::onbtnCancleClicked()
{
    resetFields();
    ui->m_lblTextInfo->clear();
    reject();
}

void AddChannelDevDlg::onbtnCloseclicked()
{
    onbtnCancleClicked();
    close();
}
