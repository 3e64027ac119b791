/*
 * Checks the account typed into the form, sends it to the recorder and, once the write is taken,
 * brings the account page's list into line. A caller first gives the account and recorder with
 * setUserRecord and then the mode, since the mode's locks depend on the name shown. OK runs the
 * checks, builds a record, sends it and then tidies up; a failed check or send leaves the dialog
 * open with its entries. The mode decides which checks apply, where the rights come from and which
 * operation is sent.
 */
#include "config/QAddUserDlg.h"

#include "app/Coravel.h"
#include "common/AppSettings.h"
#include "common/DvrConfigWriter.h"
#include "common/QCoravelMessageBox.h"
#include "common/UiHelpers.h"
#include "config/QSysCnfUserSetting.h"
#include "config/UserConfigBody.h"
#include "device/DeviceRecord.h"

#include "ui_QAddUserDlg.h"

#include <QRegularExpressionValidator>

#include <cstring>

namespace {

constexpr int kUserConfigWrite = 2530;
const char kAdmin[] = "admin";

// Names and e-mail addresses: no Chinese ideographs, nothing that XML
// treats as markup.
QRegularExpressionValidator* nameValidator(QObject* parent)
{
    // The star lets an empty text through, so an account may have no e-mail address; an empty user
    // name is refused later, in nameAccepted.
    return new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^[^\\x{4E00}-\\x{9FA5}\"&<>]*$")), parent);
}

QRegularExpressionValidator* passwordValidator(QObject* parent)
{
    // ASCII letters and digits only. An empty text does not match, but the validator treats it as
    // unfinished input, so the edit can still be emptied and passwordAccepted has to check for
    // that.
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[a-zA-Z0-9]+$")),
                                           parent);
}

// A field of a record takes at most kFieldSize - 1 bytes.
bool fits(const QString& text)
{
    // Counts UTF-8 bytes, not characters: "é" takes two bytes, so a text can be too long with
    // fewer characters than the field has bytes.
    return text.toUtf8().size() < UserRecord::kFieldSize;
}

} // namespace

// With no parent, or one of another class, the cast gives null, and the methods below then work
// without an account list.
QAddUserDlg::QAddUserDlg(QWidget* parent, int mode)
    : DropShadowWidget(parent), ui(new Ui::QAddUserDlg),
      m_pPage(qobject_cast<QSysCnfUserSetting*>(parent)), m_nMode(mode)
{
    ui->setupUi(this);
    m_pMsgBox = new QCoravelMessageBox(this);
    ui->m_lineEditUserName->setValidator(nameValidator(this));
    ui->m_lineEditEmail->setValidator(nameValidator(this));
    ui->m_lineEditPassword->setValidator(passwordValidator(this));
    ui->m_lineEditPswConfim->setValidator(passwordValidator(this));
    ui->m_cbxUsable->addItem(tr("Disable"));
    ui->m_cbxUsable->addItem(tr("Enable"));
    // The order of the two items matters: index 0 stands for status "0" and index 1 for "1", both
    // when a record is shown and when one is built.
    ui->m_cbxUsable->setCurrentIndex(1);
    ui->m_lblTextInfo->clear();
    dressCloseButton(ui->m_btnClose, tr("Close"));
    connect(ui->m_btnOK, SIGNAL(clicked()), this, SLOT(onOKBtnClicked()));
    connect(ui->m_btnCancel, SIGNAL(clicked()), this, SLOT(onCancelBtnClicked()));
    // The close button first clears the fields, then closes.
    connect(ui->m_btnClose, SIGNAL(clicked()), this, SLOT(onCancelBtnClicked()));
    connect(ui->m_btnClose, SIGNAL(clicked()), this, SLOT(onbtnCloseclicked()));
}

QAddUserDlg::~QAddUserDlg()
{
    delete ui;
}

void QAddUserDlg::setUserRecord(const UserRecord* record, DeviceRecord* recorder)
{
    // Returning before anything is touched keeps the earlier recorder, account and field texts
    // together.
    if (!recorder)
        return;
    m_pDevice = recorder;
    // A null record starts the dialog from a default-constructed account, as an add needs.
    m_record = record ? *record : UserRecord();
    ui->m_lineEditUserName->setText(QString::fromUtf8(m_record.username));
    ui->m_lineEditPassword->setText(QString::fromUtf8(m_record.password));
    ui->m_lineEditPswConfim->setText(QString::fromUtf8(m_record.password));
    ui->m_lineEditEmail->setText(QString::fromUtf8(m_record.email));
    // "1" enables; "0", an empty text and anything else read as disabled.
    ui->m_cbxUsable->setCurrentIndex(std::strcmp(m_record.status, "1") ? 0 : 1);
    ui->m_lblTextInfo->clear();
}

// The logged-in account cannot switch itself off.
void QAddUserDlg::setMode(int mode)
{
    m_nMode = mode;
    if (mode == kAddMode) {
        ui->m_lineEditUserName->setEnabled(true);
        ui->m_cbxUsable->setEnabled(true);
    } else if (mode == kEditMode || mode == kDefaultPasswordMode) {
        // The name is locked because it is the key by which the page's list is searched; changing
        // it would point the edit at another account.
        ui->m_lineEditUserName->setEnabled(false);
        // Reads the name from the edit, not from m_record, so the edit must already hold the
        // account. Without a recorder no account counts as the logged-in one.
        const bool self =
            m_pDevice && ui->m_lineEditUserName->text() == QString::fromUtf8(m_pDevice->user);
        ui->m_cbxUsable->setEnabled(!self);
    }
}

void QAddUserDlg::setMaxUserNum(int n)
{
    // Zero or a negative number keeps the limit already held, which is 16 at first.
    if (n > 0)
        m_nMaxUserNum = n;
}

void QAddUserDlg::clearFields()
{
    ui->m_lineEditUserName->clear();
    ui->m_lineEditPassword->clear();
    ui->m_lineEditPswConfim->clear();
    ui->m_lineEditEmail->clear();
    ui->m_cbxUsable->setCurrentIndex(0);
}

int QAddUserDlg::checkEmail(const char* email)
{
    if (!email || !*email)
        return 1;
    const char* at = std::strchr(email, '@');
    if (!at || at == email)
        return -1;
    const char* dot = std::strchr(at + 1, '.');
    return dot && dot[1] ? 1 : -1;
}

void QAddUserDlg::showInfo(const QString& text)
{
    ui->m_lblTextInfo->setText(text);
}

void QAddUserDlg::showBox(const QString& text)
{
    m_pMsgBox->setTitle(tr("Hint"));
    m_pMsgBox->setMessage(text);
    m_pMsgBox->show();
}

bool QAddUserDlg::nameAccepted(const QString& name)
{
    if (name.isEmpty()) {
        showInfo(tr("The username cannot be empty"));
        return false;
    }
    // Without a page there is no list to compare with, so any name that is not empty passes.
    if (m_nMode == kDefaultPasswordMode || !m_pPage)
        return true;
    // An add needs a name that is not listed yet, an edit one that still is. The list is searched
    // at the time of the click, so it reflects accounts that came or went while the dialog was
    // open.
    const bool listed = m_pPage->findUserRecord(name.toUtf8().constData()) != nullptr;
    if (m_nMode == kAddMode && listed) {
        showInfo(tr("Failed to create a new user, the user has been in existence!"));
        return false;
    }
    // An account that has left the list cannot be edited; the line is cleared so that no earlier
    // message stays.
    if (m_nMode == kEditMode && !listed) {
        ui->m_lblTextInfo->clear();
        return false;
    }
    return true;
}

bool QAddUserDlg::passwordAccepted(const QString& name, const QString& password)
{
    if (password.isEmpty() || ui->m_lineEditPswConfim->text().isEmpty()) {
        showInfo(tr("The Password cannot be empty"));
        return false;
    }
    if (password != ui->m_lineEditPswConfim->text()) {
        showInfo(tr("Two input password is not the same!"));
        return false;
    }
    // The reserved and the default password are refused for "admin" alone, compared exactly; other
    // accounts may use them as far as these two checks go.
    const bool admin = name == QLatin1String(kAdmin);
    if (admin && password == AppSettings::reservedPassword()) {
        showInfo(tr("Reserve password, please choose another password"));
        return false;
    }
    if (m_pDevice && password.toUtf8() == QByteArray(m_pDevice->password)) {
        showInfo(tr("Current password is as default"));
        return false;
    }
    const QString defaultPassword = AppSettings::defaultPassword();
    if (admin && password == defaultPassword) {
        showInfo(tr("The password is illegal,cannot be changed to the default password[%1]")
                     .arg(defaultPassword));
        return false;
    }
    return true;
}

// A text that does not fit its field is refused rather than cut, which
// could split a character or name another account.
bool QAddUserDlg::fitsFields()
{
    if (!fits(ui->m_lineEditUserName->text())) {
        showInfo(tr("The username is too long"));
        return false;
    }
    if (!fits(ui->m_lineEditPassword->text())) {
        showInfo(tr("The Password is too long"));
        return false;
    }
    if (!fits(ui->m_lineEditEmail->text())) {
        showInfo(tr("The Email is too long"));
        return false;
    }
    return true;
}

bool QAddUserDlg::fieldsAccepted()
{
    // With a limit of 16 an add is refused once the page counts 15 accounts, as 15 >= 16 - 1.
    // Edits do not add to the count and skip this check.
    if (m_nMode == kAddMode && m_pPage && m_pPage->userCount() >= m_nMaxUserNum - 1) {
        showBox(tr("Failed to create a new user, has been to the maximum number of users!"));
        return false;
    }
    const QString name = ui->m_lineEditUserName->text();
    // The name is checked first and a failure stops there, so the line shows one reason at a time.
    if (!nameAccepted(name) || !passwordAccepted(name, ui->m_lineEditPassword->text()))
        return false;
    if (checkEmail(ui->m_lineEditEmail->text().toUtf8().constData()) < 0) {
        showInfo(tr("Please enter a legitimate Email address, %1").arg(AppSettings::exampleEmail()));
        return false;
    }
    return fitsFields();
}

UserRecord QAddUserDlg::recordFromFields() const
{
    UserRecord r;
    copyField(r.username, ui->m_lineEditUserName->text().toUtf8().constData());
    copyField(r.password, ui->m_lineEditPassword->text().toUtf8().constData());
    copyField(r.email, ui->m_lineEditEmail->text().toUtf8().constData());
    copyField(r.status, ui->m_cbxUsable->currentIndex() != 0 ? "1" : "0");
    // The form has no fields for login type and rights, so they must come from elsewhere: a new
    // account takes the fixed defaults, an existing one keeps its own.
    if (m_nMode == kAddMode) {
        copyField(r.loginStat, m_strLoginStat.toUtf8().constData());
        copyField(r.localAuthority, m_strLocalAuthority.toUtf8().constData());
        copyField(r.remoteAuthority, m_strRemoteAuthority.toUtf8().constData());
    } else {
        // The listed account as it stands now, since a new list may have
        // come while the dialog was open.
        const UserRecord* listed = m_pPage ? m_pPage->findUserRecord(r.username) : nullptr;
        // Without a page, or when the page no longer lists the name, the copy taken by
        // setUserRecord supplies these values.
        const UserRecord& own = listed ? *listed : m_record;
        copyField(r.loginStat, own.loginStat);
        copyField(r.localAuthority, own.localAuthority);
        copyField(r.remoteAuthority, own.remoteAuthority);
    }
    return r;
}

void QAddUserDlg::onOKBtnClicked()
{
    if (!fieldsAccepted())
        return;
    const UserRecord record = recordFromFields();
    // Only a send that succeeded changes the page's list. After a failure the message box has
    // given the reason and the entries stay for another try.
    if (sendUserConfig(record))
        accepted(record);
    ui->m_lblTextInfo->clear();
}

// A new password of the logged-in account takes the control back to the
// login screen once the recorder answers.
void QAddUserDlg::accepted(const UserRecord& record)
{
    // The page's list is updated at once from the record sent, without waiting for the recorder's
    // next account list.
    if (m_nMode == kAddMode) {
        if (m_pPage)
            m_pPage->addUserRecord(record);
    } else {
        if (m_pPage)
            m_pPage->updateUserRecord(record);
        // The recorder record still holds the name and password of the current login here, so a
        // match on the name with a different password means this login's own password has changed.
        if (m_pDevice && !std::strcmp(m_pDevice->user, record.username)
            && std::strcmp(m_pDevice->password, record.password)) {
            // A control given by setControl comes first. The warning's dialog has no parent and is
            // given one that way.
            if (Coravel* control = m_pControl ? m_pControl : Coravel::controlOf(this))
                control->setLogoutOnUserReply(true);
        }
    }
    // Drops the account copy and the typed password, so the next use has to begin with
    // setUserRecord again.
    m_record = UserRecord();
    clearFields();
    hide();
}

bool QAddUserDlg::sendUserConfig(UserRecord record)
{
    if (!m_pDevice || m_pDevice->loginHandle <= 0) {
        showBox(tr("Please Login Device First!"));
        return false;
    }
    // Setting a new password after the warning goes out as a change, like an edit, since "admin"
    // already exists.
    const int operation = m_nMode == kAddMode ? UserConfigBody::kAdd : UserConfigBody::kChange;
    const QByteArray body = UserConfigBody::addOrEdit(record, operation);
    const int result = DvrConfigWriter::instance()->setVXLocDVRConfig(m_pDevice->loginHandle,
                                                                      kUserConfigWrite, body.constData());
    // Only a negative result counts as a failure; zero and above let the caller go on to update
    // the list.
    if (result < 0) {
        showBox(m_nMode == kAddMode ? tr("Add User Fail") : tr("Edit User Fail"));
        return false;
    }
    return true;
}

// Empties the edits but leaves m_record, so an edit needs setUserRecord before the dialog is shown
// again.
void QAddUserDlg::onCancelBtnClicked()
{
    ui->m_lblTextInfo->clear();
    clearFields();
    hide();
}

void QAddUserDlg::onbtnCloseclicked()
{
    ui->m_lblTextInfo->clear();
    reject();
    close();
}
