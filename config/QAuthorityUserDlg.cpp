/*
 * Shows an account's rights as two columns of check boxes and writes the changed rights to the
 * recorder. The caller names the account with setUserRecord and then calls showAuthority to fill
 * the boxes. OK looks the account up again, puts the boxes into a copy, sends it and stores the
 * rights in the page's list only when the send succeeded. Texts and boxes match by position, so
 * the order of the box arrays must not change.
 */
#include "config/QAuthorityUserDlg.h"

#include "common/DvrConfigWriter.h"
#include "common/QCoravelMessageBox.h"
#include "common/UiHelpers.h"
#include "config/QSysCnfUserSetting.h"
#include "config/UserConfigBody.h"
#include "device/DeviceRecord.h"

#include "ui_QAuthorityUserDlg.h"

#include <cstring>

namespace {

constexpr int kUserConfigWrite = 2530;

// Position i of a rights text checks box i when it is '1'.
template <size_t N>
void check(QCheckBox* (&boxes)[N], const char* rights)
{
    // The length is bounded by the field size, so a field without a terminator is not read past
    // its end. "101" checks the first and third box, clears the second and leaves the later ones
    // alone.
    const size_t n = strnlen(rights, UserRecord::kFieldSize);
    for (size_t i = 0; i < N && i < n; ++i)
        boxes[i]->setChecked(rights[i] == '1');
}

template <size_t N>
QByteArray rightsOf(QCheckBox* const (&boxes)[N])
{
    // Gives one character for each box in array order: nine local boxes with only the first and
    // third checked give "101000000".
    QByteArray text;
    for (QCheckBox* box : boxes)
        text += box->isChecked() ? '1' : '0';
    return text;
}

} // namespace

QAuthorityUserDlg::QAuthorityUserDlg(QWidget* parent)
    : DropShadowWidget(parent), ui(new Ui::QAuthorityUserDlg),
      m_pPage(qobject_cast<QSysCnfUserSetting*>(parent))
{
    ui->setupUi(this);
    m_pMsgBox = new QCoravelMessageBox(this);
    // Box i of each column belongs to position i of its rights text.
    for (int i = 0; i < kLocalRights; ++i)
        m_localBoxes[i] = findChild<QCheckBox*>(QStringLiteral("m_checkBoxLocal%1").arg(i + 1));
    // The names in the form count from 1, the positions from 0, so position 9 is
    // m_checkBoxRemote10. The boxes are used later without a null check, so the form must have one
    // for each position.
    for (int i = 0; i < kRemoteRights; ++i)
        m_remoteBoxes[i] = findChild<QCheckBox*>(QStringLiteral("m_checkBoxRemote%1").arg(i + 1));
    dressCloseButton(ui->m_btnClose, tr("Close"));
    connect(ui->m_btnOK, SIGNAL(clicked()), this, SLOT(onOKBtnClicked()));
    connect(ui->m_btnClose, SIGNAL(clicked()), this, SLOT(onCloseBtnClicked()));
}

QAuthorityUserDlg::~QAuthorityUserDlg()
{
    delete ui;
}

void QAuthorityUserDlg::setUserRecord(const UserRecord* record)
{
    // A null record leaves an empty name.
    m_userName = record ? QByteArray(record->username) : QByteArray();
}

void QAuthorityUserDlg::uncheckAll()
{
    for (QCheckBox* box : m_localBoxes)
        box->setChecked(false);
    for (QCheckBox* box : m_remoteBoxes)
        box->setChecked(false);
}

// A missing position, or any character but '0' and '1', leaves its box
// unchecked.
void QAuthorityUserDlg::showAuthority()
{
    // Comes before the lookup, so an account that is not found does not show the rights of the
    // previous one.
    uncheckAll();
    const UserRecord* record = m_pPage ? m_pPage->findUserRecord(m_userName.constData()) : nullptr;
    if (!record)
        return;
    check(m_localBoxes, record->localAuthority);
    check(m_remoteBoxes, record->remoteAuthority);
}

void QAuthorityUserDlg::showBox(const QString& text)
{
    m_pMsgBox->setTitle(tr("Hint"));
    m_pMsgBox->setMessage(text);
    m_pMsgBox->show();
}

void QAuthorityUserDlg::onOKBtnClicked()
{
    const UserRecord* listed =
        m_pPage ? m_pPage->findUserRecord(m_userName.constData()) : nullptr;
    if (!listed) {
        // The account went with a delete or a new list while the dialog was open.
        showBox(tr("The user does not exist!"));
        hide();
        return;
    }
    // Changes a copy, so a failed send leaves the page's list as it was.
    UserRecord copy = *listed;
    copyField(copy.localAuthority, rightsOf(m_localBoxes).constData());
    copyField(copy.remoteAuthority, rightsOf(m_remoteBoxes).constData());
    if (!sendAuthority(copy))
        return;
    // The table shows no rights, so it stays as it is.
    if (UserRecord* record = m_pPage->findUserRecord(copy.username)) {
        // Only the two rights texts are written back; the other fields of the listed account are
        // left alone.
        copyField(record->localAuthority, copy.localAuthority);
        copyField(record->remoteAuthority, copy.remoteAuthority);
    }
    hide();
}

bool QAuthorityUserDlg::sendAuthority(UserRecord record)
{
    // The recorder is asked from the page at each send, not kept here. A missing one and a handle
    // of 0 or below both count as not logged in.
    const DeviceRecord* nvr = m_pPage ? m_pPage->windowDevice() : nullptr;
    if (!nvr || nvr->loginHandle <= 0) {
        showBox(tr("Please Load Device First!"));
        return false;
    }
    // The record also carries the account's other fields as listed, so a caller must pass a full
    // record, not just a name and rights.
    const QByteArray body = UserConfigBody::addOrEdit(record, UserConfigBody::kChange);
    const int result =
        DvrConfigWriter::instance()->setVXLocDVRConfig(nvr->loginHandle, kUserConfigWrite, body.constData());
    if (result < 0) {
        showBox(tr("Authority change failure!"));
        return false;
    }
    return true;
}

void QAuthorityUserDlg::onCloseBtnClicked()
{
    // The account name stays, so showAuthority can fill the boxes again.
    uncheckAll();
    hide();
}
