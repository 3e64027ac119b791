/*
 * Shows the recorder's accounts as table rows and turns the buttons into dialogs or a delete
 * request. parseConfigXml fills m_userList and the rows together from a reply. Later changes, from
 * addUserRecord, updateUserRecord or a deletion, alter m_userList first and then have refreshTable
 * rebuild the rows, so both stay in one order. A selected row leads back to its record through the
 * name text in its cell, not through the row number.
 */
#include "config/QSysCnfUserSetting.h"

#include "common/DvrConfigWriter.h"
#include "config/AccountListReader.h"
#include "config/CNVRConfig.h"
#include "config/QAddUserDlg.h"
#include "config/QAuthorityUserDlg.h"
#include "config/UserConfigBody.h"
#include "device/DeviceRecord.h"

#include "ui_QSysCnfUserSetting.h"

#include <QHeaderView>

#include <algorithm>
#include <cstring>

namespace {

constexpr int kUserConfigWrite = 2530;
constexpr int kAddMode = 1;
constexpr int kEditMode = 3;

// The values are the table's column indexes, so their order has to match the header labels and the
// column count in setUpTable.
enum Column { kSerialColumn, kNameColumn, kStatusColumn, kUsableColumn };

// Only the exact text "1" counts; an empty field or "01" is read as not set and shows as "Remote"
// or "Disable".
bool isOne(const char* field)
{
    return !std::strcmp(field, "1");
}

} // namespace

QSysCnfUserSetting::QSysCnfUserSetting(int pageId, CNVRConfig* window)
    : QSysCnfPage(pageId, window), ui(new Ui::QSysCnfUserSetting)
{
    // Creates the widgets behind ui, so it has to run before setUpTable and the connections use
    // them.
    ui->setupUi(this);
    setUpTable();
    m_pAddUserDlg = new QAddUserDlg(this, kAddMode);
    m_pAuthorityDlg = new QAuthorityUserDlg(this);
    // These connections are matched by the slot's text at run time: renaming a slot still
    // compiles, but the button then does nothing.
    connect(ui->m_btnAddUser, SIGNAL(clicked()), this, SLOT(onAddUserBtnClicked()));
    connect(ui->m_btnDeleteUser, SIGNAL(clicked()), this, SLOT(onDeleteUserBtnClicked()));
    connect(ui->m_btnEditUser, SIGNAL(clicked()), this, SLOT(onEditUserBtnClicked()));
    connect(ui->m_btnSetAuthority, SIGNAL(clicked()), this, SLOT(onSetAuthorityBtnClicked()));
    connect(ui->m_TableWidget, SIGNAL(itemClicked(QTableWidgetItem*)), this,
            SLOT(TableItemClicked(QTableWidgetItem*)));
    // Hidden, yet its enabled state still counts in enableButtons and buttonsEnabled.
    ui->m_btnSetAuthority->hide();
    hide();
}

QSysCnfUserSetting::~QSysCnfUserSetting()
{
    delete ui;
}

void QSysCnfUserSetting::setUpTable()
{
    QTableWidget* table = ui->m_TableWidget;
    table->setColumnCount(4);
    table->setHorizontalHeaderLabels({tr("Serial Number"), tr("User Name"), tr("Status"), tr("Usable")});
    table->horizontalHeader()->setDefaultSectionSize(98);
    QFont bold = table->horizontalHeader()->font();
    bold.setWeight(75);
    table->horizontalHeader()->setFont(bold);
    table->verticalHeader()->setDefaultSectionSize(20);
    table->setShowGrid(true);
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // selectedRecord finds an account by the name shown in its cell, so a cell edited in place
    // would no longer lead to its record.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setStyleSheet(QStringLiteral("selection-background-color:lightblue;"));
}

void QSysCnfUserSetting::initLayout()
{
    ui->m_TableWidget->setGeometry(140, 40, 400, 300);
    // The first three buttons start 163 apart, at 140, 303 and 466; the third ends at 466 + 75 =
    // 541, about level with the table's right edge at 540.
    ui->m_btnAddUser->setGeometry(140, 350, 75, 23);
    ui->m_btnDeleteUser->setGeometry(303, 350, 75, 23);
    ui->m_btnEditUser->setGeometry(466, 350, 75, 23);
    ui->m_btnSetAuthority->setGeometry(574, 350, 75, 23);
}

void QSysCnfUserSetting::enableButtons(bool on)
{
    for (QPushButton* b : {ui->m_btnAddUser, ui->m_btnDeleteUser, ui->m_btnEditUser,
                           ui->m_btnSetAuthority})
        b->setEnabled(on);
}

bool QSysCnfUserSetting::buttonsEnabled() const
{
    // True only when all four are enabled, so it is false after a click on the first row, which
    // disables two of them.
    return ui->m_btnAddUser->isEnabled() && ui->m_btnDeleteUser->isEnabled()
        && ui->m_btnEditUser->isEnabled() && ui->m_btnSetAuthority->isEnabled();
}

void QSysCnfUserSetting::clearList()
{
    ui->m_TableWidget->setRowCount(0);
    ui->m_TableWidget->clearContents();
    m_userList.clear();
}

// Accounts with a value "Default" are the recorder's own placeholders and
// get no row; the rows are numbered over the kept accounts only.
void QSysCnfUserSetting::parseConfigXml(const char* xml)
{
    // Without a device the reply is dropped before clearList, so the accounts shown so far stay.
    if (!windowDevice())
        return;
    clearList();
    const AccountList list = AccountListReader::read(xml);
    // A reply without a positive maximum leaves the last known one in force, which is 16 at the
    // start.
    if (list.maxUserNum > 0)
        m_nMaxUserNum = list.maxUserNum;
    for (const AccountListEntry& entry : list.accounts) {
        if (entry.hasDefaultValue)
            continue;
        // The record and its row are appended in the same pass, so the row index equals the index
        // in m_userList.
        m_userList.push_back(std::make_unique<UserRecord>(entry.record));
        appendRow(entry.record, entry.fields);
    }
}

void QSysCnfUserSetting::refreshTable()
{
    // Removing the rows also drops the selection, so after each refresh the user has to select an
    // account again.
    ui->m_TableWidget->setRowCount(0);
    for (const auto& record : m_userList)
        appendRow(*record, AccountListEntry::kAllFields);
}

// A column whose attribute the reply left out stays empty.
void QSysCnfUserSetting::appendRow(const UserRecord& r, unsigned fields)
{
    QTableWidget* table = ui->m_TableWidget;
    // Taken before the insertion, so it is the new row's index: with two rows present it is 2, and
    // the serial number shown is 3.
    const int row = table->rowCount();
    table->insertRow(row);
    auto set = [&](int column, const QString& text) {
        // The table takes ownership of the item and deletes it with its row.
        table->setItem(row, column, new QTableWidgetItem(text));
    };
    set(kSerialColumn, QString::number(row + 1));
    set(kNameColumn, (fields & AccountListEntry::kUsername) ? QString::fromUtf8(r.username) : QString());
    const DeviceRecord* nvr = windowDevice();
    QString loginState;
    // Only the account the program itself is logged in with gets a login state; the others stay
    // blank, as do all when there is no device.
    if (nvr && (fields & AccountListEntry::kLoginStat) && !std::strcmp(r.username, nvr->user))
        loginState = isOne(r.loginStat) ? tr("Local") : tr("Remote");
    set(kStatusColumn, loginState);
    QString usable;
    if (fields & AccountListEntry::kStatus)
        usable = isOne(r.status) ? tr("Enable") : tr("Disable");
    set(kUsableColumn, usable);
}

UserRecord* QSysCnfUserSetting::findUserRecord(const char* username) const
{
    if (!username)
        return nullptr;
    for (const auto& record : m_userList)
        if (!std::strcmp(record->username, username))
            return record.get();
    return nullptr;
}

void QSysCnfUserSetting::addUserRecord(UserRecord record)
{
    // The new account goes to the end, so the rows already listed keep their numbers.
    m_userList.push_back(std::make_unique<UserRecord>(record));
    refreshTable();
}

void QSysCnfUserSetting::updateUserRecord(UserRecord record)
{
    // The listed record is overwritten where it stands, so the account keeps its row.
    UserRecord* listed = findUserRecord(record.username);
    if (!listed)
        return;
    *listed = record;
    refreshTable();
}

// The first account can be edited, but neither deleted nor given other
// rights.
void QSysCnfUserSetting::TableItemClicked(QTableWidgetItem* item)
{
    if (!item || item->tableWidget() != ui->m_TableWidget)
        return;
    // Both buttons are set on each click, so choosing a later row lifts the lock that the first
    // row put on them.
    const bool first = item->row() == 0;
    ui->m_btnDeleteUser->setEnabled(!first);
    ui->m_btnSetAuthority->setEnabled(!first);
    ui->m_btnEditUser->setEnabled(true);
}

// Goes from the selected cell to its row, from there to the name, and from the name to the record.
// row is written only once something is selected and the list is not empty, so callers start it at
// -1.
UserRecord* QSysCnfUserSetting::selectedRecord(int* row)
{
    const QList<QTableWidgetItem*> selected = ui->m_TableWidget->selectedItems();
    if (selected.isEmpty()) {
        showHint(tr("Hint"), tr("Please select a user first!"));
        return nullptr;
    }
    if (m_userList.empty())
        return nullptr;
    *row = selected.first()->row();
    const QTableWidgetItem* name = ui->m_TableWidget->item(*row, kNameColumn);
    if (!name)
        return nullptr;
    // appendRow decoded the name from UTF-8, so encoding it the same way gives the bytes
    // findUserRecord compares. The temporary array lives until the call has returned.
    return findUserRecord(name->text().toUtf8().constData());
}

void QSysCnfUserSetting::onAddUserBtnClicked()
{
    const UserRecord empty;
    m_pAddUserDlg->setUserRecord(&empty, windowDevice());
    m_pAddUserDlg->setMode(kAddMode);
    // Passed on each opening, since a later reply may have changed the maximum.
    m_pAddUserDlg->setMaxUserNum(m_nMaxUserNum);
    m_pAddUserDlg->show();
}

void QSysCnfUserSetting::onEditUserBtnClicked()
{
    int row = -1;
    const UserRecord* record = selectedRecord(&row);
    if (!record)
        return;
    // The edit path differs from adding in the listed record and the mode, and passes no maximum,
    // as the number of accounts stays the same.
    m_pAddUserDlg->setUserRecord(record, windowDevice());
    m_pAddUserDlg->setMode(kEditMode);
    m_pAddUserDlg->show();
}

void QSysCnfUserSetting::onSetAuthorityBtnClicked()
{
    int row = -1;
    const UserRecord* record = selectedRecord(&row);
    if (!record)
        return;
    m_pAuthorityDlg->setUserRecord(record);
    m_pAuthorityDlg->showAuthority();
    m_pAuthorityDlg->show();
}

// The first row is the recorder's administrator: never deleted, also when
// the buttons were enabled again while it stayed selected.
void QSysCnfUserSetting::onDeleteUserBtnClicked()
{
    int row = -1;
    const UserRecord* record = selectedRecord(&row);
    if (!record || row == 0)
        return;
    // A copy, because record points into m_userList and its name is gone once the entry is erased.
    const QByteArray name(record->username);
    // The recorder is asked first; if that fails, the list and the table stay as they were.
    if (!sendDeleteUser(name.constData()))
        return;
    auto listed = std::find_if(m_userList.begin(), m_userList.end(),
                               [&name](const auto& r) { return name == r->username; });
    if (listed != m_userList.end())
        m_userList.erase(listed);
    // Rebuilding renumbers the rows: deleting the second of three leaves 1 and 2.
    refreshTable();
}

bool QSysCnfUserSetting::sendDeleteUser(const char* username)
{
    // Checked first, because the request needs the login handle of the window's device.
    if (!hasLoggedInDevice()) {
        showHint(tr("Hint"), tr("Please Login Device First!"));
        return false;
    }
    // Held in a variable so that the text behind constData stays valid during the call.
    const QByteArray body = UserConfigBody::remove(username);
    const int result = DvrConfigWriter::instance()->setVXLocDVRConfig(windowDevice()->loginHandle,
                                                                      kUserConfigWrite, body.constData());
    // Only a negative result is a failure; zero counts as success.
    if (result < 0) {
        showHint(tr("Hint"), tr("Delete User Fail"));
        return false;
    }
    return true;
}
