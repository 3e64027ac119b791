/*
 * Warns about the default password and leads on to the password dialog it owns. Account replies
 * leave a copy of the "admin" account and the account limit here, setDevice leaves the recorder,
 * and OK hands all three to that dialog. Without a recorder the dialog still opens, but its fields
 * are not filled.
 */
#include "config/PasswordWarningDlg.h"

#include "app/Coravel.h"
#include "common/UiHelpers.h"
#include "config/AccountListReader.h"
#include "config/QAddUserDlg.h"

#include "ui_PasswordWarningDlg.h"

#include <cstring>

// The null parent leaves the password dialog without an account page, so it skips the checks
// against the account list.
PasswordWarningDlg::PasswordWarningDlg(QWidget* parent)
    : DropShadowWidget(parent), ui(new Ui::PasswordWarningDlg),
      m_pAddUserDlg(std::make_unique<QAddUserDlg>(nullptr, QAddUserDlg::kAddMode))
{
    ui->setupUi(this);
    // Its own window, but the logout after the change is this control's.
    m_pAddUserDlg->setControl(Coravel::controlOf(this));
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
    // The name must match exactly, case included, and the first match ends the search.
    for (const AccountListEntry& entry : list.accounts) {
        if (!std::strcmp(entry.record.username, "admin")) {
            m_adminRecord = entry.record;
            break;
        }
    }
}

void PasswordWarningDlg::onOKBtnClicked()
{
    hide();
    if (!m_pAddUserDlg)
        return;
    // The account goes in before the mode, because setMode compares the name shown with the
    // recorder's user.
    m_pAddUserDlg->setUserRecord(&m_adminRecord, m_pDevice);
    m_pAddUserDlg->setMode(QAddUserDlg::kDefaultPasswordMode);
    m_pAddUserDlg->setMaxUserNum(m_nMaxUserNum);
    m_pAddUserDlg->show();
}

void PasswordWarningDlg::onbtnCloseclicked()
{
    ui->m_lblTextInfo->clear();
    reject();
    close();
}
