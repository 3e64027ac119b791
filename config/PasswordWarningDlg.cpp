#include "config/PasswordWarningDlg.h"

#include "common/UiHelpers.h"

#include "ui_PasswordWarningDlg.h"

PasswordWarningDlg::PasswordWarningDlg(QWidget* parent)
    : DropShadowWidget(parent), ui(new Ui::PasswordWarningDlg)
{
    ui->setupUi(this);
    ui->m_lblTextInfo->setText(
        tr("Current password is set as default, please protect your privacy and modify the password")
        + QStringLiteral("\r\n") + tr("[OK]:  Will enter the change password interface"));
    setButtonImages(ui->m_btnClose, QStringLiteral("mw_close.png"), QStringLiteral("mw_closeA.png"),
                    QStringLiteral("mw_closeA.png"));
    connect(ui->m_btnClose, SIGNAL(clicked()), this, SLOT(onbtnCloseclicked()));
    connect(ui->m_OKBtn, SIGNAL(clicked()), this, SLOT(onOKBtnClicked()));
    hide();
}

PasswordWarningDlg::~PasswordWarningDlg()
{
    delete ui;
}

void PasswordWarningDlg::setDevice(DeviceRecord* nvr)
{
    m_pDevice = nvr;
}

// The "admin" account and the account limit are read with the account
// pages, which also bring the password dialog.
void PasswordWarningDlg::parseConfigXml(const char*) {}

// Leads to the password dialog once the account pages exist; for now the
// warning only goes away.
void PasswordWarningDlg::onOKBtnClicked()
{
    hide();
}

void PasswordWarningDlg::onbtnCloseclicked()
{
    reject();
    close();
}
