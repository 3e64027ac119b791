#ifndef QADDUSERDLG_H
#define QADDUSERDLG_H

#include "common/DropShadowWidget.h"
#include "config/UserRecord.h"

#include <QString>

struct DeviceRecord;
class Coravel;
class QCoravelMessageBox;
class QSysCnfUserSetting;

namespace Ui {
class QAddUserDlg;
}

// Adds an account (mode 1), edits one (mode 3) or changes the default
// password of "admin" after the warning (mode 4), with request 2530. Made
// by the account page with the page as parent, or by the warning with none.
// Field errors go to its information line, results to its own message box.
// GUI thread only.
class QAddUserDlg : public DropShadowWidget {
    Q_OBJECT
public:
    enum Mode { kAddMode = 1, kEditMode = 3, kDefaultPasswordMode = 4 };

    QAddUserDlg(QWidget* parent, int mode);
    ~QAddUserDlg() override;

    // The account to show and the recorder to send to; nothing at all
    // without a recorder. The dialog keeps a copy of the account.
    void setUserRecord(const UserRecord* record, DeviceRecord* recorder);
    void setMode(int mode);
    int mode() const { return m_nMode; }
    void setMaxUserNum(int n);
    int maxUserNum() const { return m_nMaxUserNum; }
    DeviceRecord* device() const { return m_pDevice; }
    // The control told when the logged-in account's password changed; by
    // default the control the dialog belongs to.
    void setControl(Coravel* control) { m_pControl = control; }
    void clearFields();
    bool sendUserConfig(UserRecord record);
    // 1 for an empty text or one of the form a@b.c, else -1.
    static int checkEmail(const char* email);

public slots:
    void onOKBtnClicked();
    void onCancelBtnClicked();
    void onbtnCloseclicked();

private:
    // The checks in their order: the first that fails shows its text.
    bool fieldsAccepted();
    bool nameAccepted(const QString& name);
    bool passwordAccepted(const QString& name, const QString& password);
    bool fitsFields();
    UserRecord recordFromFields() const;
    void accepted(const UserRecord& record);
    void showInfo(const QString& text);
    void showBox(const QString& text);

    Ui::QAddUserDlg* ui;
    const QString m_strLoginStat = QStringLiteral("2");
    const QString m_strLocalAuthority = QStringLiteral("000000000");
    const QString m_strRemoteAuthority = QStringLiteral("000000000");
    QSysCnfUserSetting* m_pPage;
    int m_nMode;
    QCoravelMessageBox* m_pMsgBox;
    DeviceRecord* m_pDevice = nullptr;
    int m_nMaxUserNum = 16;
    Coravel* m_pControl = nullptr;
    // The account last given: an edit sends back its own login type and
    // rights, never the defaults of an add.
    UserRecord m_record;
};

#endif // QADDUSERDLG_H
