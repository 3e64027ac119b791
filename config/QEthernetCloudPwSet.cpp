/*
 * Lets the user see and change the recorder's cloud password. A reply fills both edits and the
 * configuration window's copy; OK takes the other way, from the edits through the checks to a
 * write on the recorder. The window and its recorder are looked up through the parent page on each
 * use, so nothing here holds a recorder that may have been replaced. Replies are handled whether
 * or not the dialog is visible.
 */
#include "config/QEthernetCloudPwSet.h"

#include "common/DvrConfigWriter.h"
#include "common/QCoravelMessageBox.h"
#include "common/UiHelpers.h"
#include "config/CNVRConfig.h"
#include "config/CloudConfigFormat.h"
#include "config/QSysCnfPage.h"
#include "device/DeviceRecord.h"

#include "ui_QEthernetCloudPwSet.h"

namespace {
constexpr int kCmdCloudPasswordWrite = 2535;
}

QEthernetCloudPwSet::QEthernetCloudPwSet(QWidget* parent)
    : DropShadowWidget(parent), ui(new Ui::QEthernetCloudPwSet),
      m_pPage(qobject_cast<QSysCnfPage*>(parent))
{
    ui->setupUi(this);
    m_pMsgBox = new QCoravelMessageBox(this);
    ui->m_btnClose->setText(tr(""));
    setButtonImages(ui->m_btnClose, QStringLiteral("mw_close.png"), QStringLiteral("mw_closeA.png"),
                    QStringLiteral("mw_closeA.png"));
    ui->m_labelTip->clear();
    connect(ui->m_btnClose, SIGNAL(clicked()), this, SLOT(onCloseBtnClicked()));
    connect(ui->m_btnCancel, SIGNAL(clicked()), this, SLOT(onCloseBtnClicked()));
    connect(ui->m_btnOK, SIGNAL(clicked()), this, SLOT(onOKBtnClicked()));
    hide();
}

QEthernetCloudPwSet::~QEthernetCloudPwSet()
{
    // The generated form class is not a QObject, so no parent deletes it.
    delete ui;
}

CNVRConfig* QEthernetCloudPwSet::configWindow() const
{
    // Null when the parent was not a network page; callers must check for it.
    return m_pPage ? m_pPage->configWindow() : nullptr;
}

void QEthernetCloudPwSet::setTipText(QString text)
{
    ui->m_labelTip->setText(text);
}

void QEthernetCloudPwSet::showHint(const QString& message)
{
    m_pMsgBox->setTitle(tr("Hint"));
    m_pMsgBox->setMessage(message);
    m_pMsgBox->show();
}

void QEthernetCloudPwSet::parseConfigXml(const char* xml)
{
    CNVRConfig* window = configWindow();
    // Without a window or a recorder the reply is dropped before the edits are touched.
    if (!window || !window->device())
        return;
    QString password;
    // A reply from which no password can be read leaves the edits and the window's copy as they
    // were.
    if (!CloudConfigFormat::readPassword(xml, &password))
        return;
    ui->m_lineEditPassword->setText(password);
    ui->m_lineEditPasswordComfirm->setText(password);
    window->setCloudPassword(password);
}

bool QEthernetCloudPwSet::isLetterDigitMix(QString text)
{
    bool digit = false;
    bool letter = false;
    // Any other character ends the check at once. "abc12345" passes, while "12345678" lacks a
    // letter and "abc-1234" stops at the dash; an empty text fails because neither flag is set.
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (u >= '0' && u <= '9')
            digit = true;
        else if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z'))
            letter = true;
        else
            return false;
    }
    return digit && letter;
}

int QEthernetCloudPwSet::checkPassword(QString password, QString confirm)
{
    // The first rule broken gives the reason, and an empty reason means valid. "abc1234" has 7
    // characters and gets the length text; "abcdefgh" is long enough but has no digit, so it gets
    // the text on numbers and letters. The comparison comes last, so two different texts are
    // reported only when each is valid by itself.
    QString reason;
    if (password.isEmpty() || confirm.isEmpty())
        reason = tr("Please enter your password");
    else if (password.size() < 8 || password.size() > 16 || confirm.size() < 8 || confirm.size() > 16)
        reason = tr("The length is 8-16 characters");
    else if (!isLetterDigitMix(password) || !isLetterDigitMix(confirm))
        reason = tr("Must contain numbers, letters(can not use special symbols)");
    else if (password != confirm)
        reason = tr("The secret of the two inputs is inconsistent");
    if (reason.isEmpty())
        return 0;
    ui->m_labelTip->setText(reason);
    return -1;
}

void QEthernetCloudPwSet::onOKBtnClicked()
{
    CNVRConfig* window = configWindow();
    DeviceRecord* nvr = window ? window->device() : nullptr;
    // A handle of 0 ends here without a message. A negative one goes on and gets the login hint
    // below, once the password has passed its checks.
    if (!nvr || nvr->loginHandle == 0)
        return;
    const QString password = ui->m_lineEditPassword->text();
    if (checkPassword(password, ui->m_lineEditPasswordComfirm->text()) != 0)
        return;
    // Removes the reason left by an earlier failed check.
    ui->m_labelTip->clear();
    if (nvr->loginHandle < 0) {
        showHint(tr("Please Login Device First!"));
        return;
    }
    const QByteArray body = CloudConfigFormat::body(password);
    const int result = DvrConfigWriter::instance()->setVXLocDVRConfig(nvr->loginHandle,
                                                                      kCmdCloudPasswordWrite,
                                                                      body.constData());
    // After a failure the dialog stays open with both entries, so the user can try again.
    if (result < 0) {
        showHint(tr("Config Fail"));
        return;
    }
    // The window's copy follows the recorder's next reply 2515.
    showHint(tr("Config Success"));
    close();
}

void QEthernetCloudPwSet::onCloseBtnClicked()
{
    // Cancel and the close button both come here. Only the edits are emptied; the window keeps its
    // copy, and the edits stay blank until the next reply fills them.
    ui->m_lineEditPassword->clear();
    ui->m_lineEditPasswordComfirm->clear();
    close();
}
