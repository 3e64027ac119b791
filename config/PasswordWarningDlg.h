#ifndef PASSWORDWARNINGDLG_H
#define PASSWORDWARNINGDLG_H

#include "common/DropShadowWidget.h"
#include "config/UserRecord.h"

#include <memory>

struct DeviceRecord;
class QAddUserDlg;

namespace Ui {
class PasswordWarningDlg;
}

// Warns that "admin" still has the default device password. Built hidden
// with the pages and shown by the control after the first login; OK leads
// to its own password dialog (a window of its own, with no account page)
// on the "admin" account of the last account list.
class PasswordWarningDlg : public DropShadowWidget {
    Q_OBJECT
public:
    explicit PasswordWarningDlg(QWidget* parent);
    ~PasswordWarningDlg() override;

    void setDevice(DeviceRecord* nvr);
    DeviceRecord* device() const { return m_pDevice; }
    // Reply 2510 (accounts): keeps the account limit and the "admin" account.
    void parseConfigXml(const char* xml);
    const UserRecord& adminRecord() const { return m_adminRecord; }
    int maxUserNum() const { return m_nMaxUserNum; }
    QAddUserDlg* addUserDialog() const { return m_pAddUserDlg.get(); }

public slots:
    void onOKBtnClicked();
    void onbtnCloseclicked();

private:
    Ui::PasswordWarningDlg* ui;
    std::unique_ptr<QAddUserDlg> m_pAddUserDlg;
    DeviceRecord* m_pDevice = nullptr;
    UserRecord m_adminRecord;
    int m_nMaxUserNum = 16;
};

#endif // PASSWORDWARNINGDLG_H
