#ifndef PASSWORDWARNINGDLG_H
#define PASSWORDWARNINGDLG_H

#include "common/DropShadowWidget.h"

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
    // Reply 2510 (accounts); read by the account pages once they exist.
    void parseConfigXml(const char* xml);

public slots:
    void onOKBtnClicked();
    void onbtnCloseclicked();

private:
    Ui::PasswordWarningDlg* ui;
    DeviceRecord* m_pDevice = nullptr;
};

#endif // PASSWORDWARNINGDLG_H
