#ifndef QSYSCNFUSERSETTING_H
#define QSYSCNFUSERSETTING_H

#include "config/QSysCnfPage.h"
#include "config/UserRecord.h"

#include <memory>
#include <vector>

class CNVRConfig;
class QAddUserDlg;
class QAuthorityUserDlg;
class QTableWidgetItem;

namespace Ui {
class QSysCnfUserSetting;
}

// Page 2, "User", of the configuration window (tab "General"): the
// recorder's accounts in a table (reply 2510), added and edited through the
// account dialog and deleted at once (request 2530). The page owns the
// listed accounts; the table always shows them in the same order. GUI
// thread only.
class QSysCnfUserSetting : public QSysCnfPage {
    Q_OBJECT
public:
    QSysCnfUserSetting(int pageId, CNVRConfig* window);
    ~QSysCnfUserSetting() override;

    void initLayout() override;
    // Reply 2510, from the window's dispatcher; the text stays the caller's.
    void parseConfigXml(const char* xml);

    // The page's four buttons on or off; the window turns them on each time
    // it has asked for the accounts.
    void enableButtons(bool on);
    bool buttonsEnabled() const;

    // What the account dialogs tell the page once the recorder took a change.
    void addUserRecord(UserRecord record);
    // Overwrites the first listed account of the record's name; nothing
    // when none has it.
    void updateUserRecord(UserRecord record);
    // The first listed account of that name (exact bytes), or null. Valid
    // until the list next changes: callers keep names, not these pointers.
    UserRecord* findUserRecord(const char* username) const;
    int userCount() const { return int(m_userList.size()); }
    int maxUserNum() const { return m_nMaxUserNum; }

    QAddUserDlg* addUserDialog() const { return m_pAddUserDlg; }
    QAuthorityUserDlg* authorityDialog() const { return m_pAuthorityDlg; }

public slots:
    void onAddUserBtnClicked();
    void onDeleteUserBtnClicked();
    void onEditUserBtnClicked();
    void onSetAuthorityBtnClicked();
    void TableItemClicked(QTableWidgetItem* item);

private:
    void setUpTable();
    void clearList();
    void refreshTable();
    // fields: the AccountListEntry bits of the attributes the account had.
    void appendRow(const UserRecord& record, unsigned fields);
    // The listed account of the selected row, or null; the hint when no
    // cell is selected. row receives the selected row.
    UserRecord* selectedRecord(int* row);
    bool sendDeleteUser(const char* username);

    Ui::QSysCnfUserSetting* ui;
    int m_nMaxUserNum = 16;
    std::vector<std::unique_ptr<UserRecord>> m_userList; // in table order
    QAddUserDlg* m_pAddUserDlg = nullptr;
    QAuthorityUserDlg* m_pAuthorityDlg = nullptr;
};

#endif // QSYSCNFUSERSETTING_H
