/*
 * Collects a start address, a netmask and a gateway and passes them to the owner's batchModifyIp.
 * setDevice proposes values taken from the recorder, refusal checks what the edits hold, and the
 * OK slot calls the batch change only when refusal gives an empty text. A reason from either of
 * the two goes to the info label and keeps the dialog open.
 */
#include "channels/ChannelModifyAllIPDlg.h"

#include "channels/ChannelDialogParts.h"
#include "channels/MainChannelManageWidget.h"
#include "common/InputValidators.h"
#include "common/Ipv4Address.h"
#include "device/DeviceRecord.h"

#include "ui_ChannelModifyAllIPDlg.h"

ChannelModifyAllIPDlg::ChannelModifyAllIPDlg(QWidget* owner)
    : DropShadowWidget(owner), ui(new Ui::ChannelModifyAllIPDlg),
      m_owner(qobject_cast<MainChannelManageWidget*>(owner))
{
    ui->setupUi(this);
    setUpChannelDialog(this, ui->m_lblTextTitle, ui->m_btnClose, ui->m_OKBtn, ui->m_CancelBtn);
    for (QLineEdit* edit : {ui->m_StartIPAddrlineEdit, ui->m_NetmasklineEdit, ui->m_GatewaylineEdit})
        edit->setValidator(InputValidators::ipv4(this));
    hide();
}

ChannelModifyAllIPDlg::~ChannelModifyAllIPDlg()
{
    delete ui;
}

void ChannelModifyAllIPDlg::setDevice(DeviceRecord* recorder)
{
    if (!recorder)
        return;
    const QString address = QString::fromLatin1(recorder->address);
    const int dot = address.lastIndexOf(QLatin1Char('.'));
    ui->m_StartIPAddrlineEdit->setText(dot < 0 ? QString() : address.left(dot + 1) + QStringLiteral("11"));
    ui->m_NetmasklineEdit->setText(QString::fromLatin1(recorder->netmask));
    ui->m_GatewaylineEdit->setText(QString::fromLatin1(recorder->gateway));
}

QString ChannelModifyAllIPDlg::refusal() const
{
    const QString start = ui->m_StartIPAddrlineEdit->text();
    const QString netmask = ui->m_NetmasklineEdit->text();
    const QString gateway = ui->m_GatewaylineEdit->text();
    // The empty tests come first, so the address tests further down have text to work on.
    if (start.isEmpty())
        return tr("The IP address can not be null");
    if (netmask.isEmpty())
        return tr("The Subnet mask can not be null");
    if (gateway.isEmpty())
        return tr("The Gateway can not be null");
    if (start == gateway)
        return tr("The IP address is the same as the gateway");
    // The subnet and host tests come before the format test here.
    if (!Ipv4Address::inSubnet(start, netmask, gateway))
        return tr("IP and Subnet mask is inconsistent,now use old settings!");
    if (!Ipv4Address::hasValidHost(start, netmask))
        return tr("IP address is invalid");
    for (const QString& text : {start, netmask, gateway})
        if (!Ipv4Address::isDotted(text))
            return tr("Input is not legal");
    // Only the result of the check counts here; the text written to this buffer is not used.
    char normalised[32];
    // Kept in a variable so that the pointer from constData stays valid during the call.
    const QByteArray bytes = start.toLatin1();
    if (!m_owner || m_owner->checkIpOccupied(normalised, sizeof(normalised), bytes.constData()) != 0)
        return tr("The IP address is occupied");
    return QString();
}

void ChannelModifyAllIPDlg::onbtnOkClicked()
{
    // One text serves both stages: refusal fills it, and batchModifyIp may replace it through the
    // pointer. The call needs no null test of m_owner, because refusal never gives an empty text
    // without an owner.
    QString why = refusal();
    // The addresses after the start are checked by the window; a batch it
    // refuses leaves the dialog open with the reason.
    if (why.isEmpty()
        && m_owner->batchModifyIp(ui->m_StartIPAddrlineEdit->text(), ui->m_NetmasklineEdit->text(),
                                  ui->m_GatewaylineEdit->text(), &why) == 0) {
        ui->m_lblTextInfo->clear();
        close();
        return;
    }
    ui->m_lblTextInfo->setText(why);
}

void ChannelModifyAllIPDlg::onbtnCancleClicked()
{
    ui->m_lblTextInfo->clear();
    reject();
    close();
}

void ChannelModifyAllIPDlg::onbtnCloseclicked()
{
    onbtnCancleClicked();
}
