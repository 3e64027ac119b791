#include "config/PasswordWarningDlg.h"

#include "common/UiHelpers.h"
#include "config/AccountListReader.h"

#include "ui_PasswordWarningDlg.h"

#include <cstring>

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

// A reply without "admin" keeps the copy of an earlier one.
void PasswordWarningDlg::parseConfigXml(const char* xml)
{
    const AccountList list = AccountListReader::read(xml);
    if (list.maxUserNum > 0)
        m_nMaxUserNum = list.maxUserNum;
    for (const AccountListEntry& entry : list.accounts) {
        if (!std::strcmp(entry.record.username, "admin")) {
            m_adminRecord = entry.record;
            break;
        }
    }
}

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
