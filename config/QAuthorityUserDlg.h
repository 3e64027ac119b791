#ifndef QAUTHORITYUSERDLG_H
#define QAUTHORITYUSERDLG_H

#include "common/DropShadowWidget.h"
#include "config/UserRecord.h"

#include <QByteArray>

class QCheckBox;
class QCoravelMessageBox;
class QSysCnfUserSetting;

namespace Ui {
class QAuthorityUserDlg;
}

// Sets an account's nine local and ten remote rights (request 2530) for the
// account page. It keeps the account's name and looks the account up in
// the page's list when it needs it, so a new list or a delete never leaves
// it holding a freed record. GUI thread only.
class QAuthorityUserDlg : public DropShadowWidget {
    Q_OBJECT
public:
    static constexpr int kLocalRights = 9;
    static constexpr int kRemoteRights = 10;

    explicit QAuthorityUserDlg(QWidget* parent);
    ~QAuthorityUserDlg() override;

    // The account whose rights the dialog sets (its name is kept).
    void setUserRecord(const UserRecord* record);
    QByteArray userName() const { return m_userName; }
    // The boxes from the account's rights texts.
    void showAuthority();
    bool sendAuthority(UserRecord record);

public slots:
    void onOKBtnClicked();
    void onCloseBtnClicked();

private:
    void uncheckAll();
    void showBox(const QString& text);

    Ui::QAuthorityUserDlg* ui;
    QSysCnfUserSetting* m_pPage;
    QByteArray m_userName;
    QCheckBox* m_localBoxes[kLocalRights] = {};
    QCheckBox* m_remoteBoxes[kRemoteRights] = {};
    QCoravelMessageBox* m_pMsgBox;
};

#endif // QAUTHORITYUSERDLG_H
