#ifndef PASSWORDWARNINGDLG_H
#define PASSWORDWARNINGDLG_H

#include "common/DropShadowWidget.h"
#include "config/UserRecord.h"

struct DeviceRecord;

namespace Ui {
class PasswordWarningDlg;
}

// Warns that "admin" still has the default device password. Built hidden
// with the pages and shown by the control after the first login; the
// password change it leads to comes with the account pages.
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

public slots:
    void onOKBtnClicked();
    void onbtnCloseclicked();

private:
    Ui::PasswordWarningDlg* ui;
    DeviceRecord* m_pDevice = nullptr;
    UserRecord m_adminRecord;
    int m_nMaxUserNum = 16;
};

#endif // PASSWORDWARNINGDLG_H
