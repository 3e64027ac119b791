#ifndef QETHERNETCLOUDPWSET_H
#define QETHERNETCLOUDPWSET_H

#include "common/DropShadowWidget.h"

class CNVRConfig;
class QCoravelMessageBox;
class QSysCnfPage;

namespace Ui {
class QEthernetCloudPwSet;
}

// The recorder's cloud password dialog, held by the network page. Reply
// 2515 reaches it through the configuration window's dispatcher whether it
// is open or not, refills its edits and keeps the password in the window
// for the information page's QR code; OK checks a new password and writes
// it with 2535. The password is never logged.
class QEthernetCloudPwSet : public DropShadowWidget {
    Q_OBJECT
public:
    // The parent is the network page, through which the dialog reaches the
    // configuration window and its recorder.
    explicit QEthernetCloudPwSet(QWidget* parent);
    ~QEthernetCloudPwSet() override;

    void setTipText(QString text);
    // Reply 2515; the text stays the caller's.
    void parseConfigXml(const char* xml);
    // 0 valid; -1 with the reason on the tip line.
    int checkPassword(QString password, QString confirm);
    // Only ASCII letters and digits, at least one of each.
    bool isLetterDigitMix(QString text);

    QCoravelMessageBox* messageBox() const { return m_pMsgBox; }

public slots:
    void onOKBtnClicked();
    void onCloseBtnClicked();

private:
    CNVRConfig* configWindow() const;
    void showHint(const QString& message);

    Ui::QEthernetCloudPwSet* ui;
    QSysCnfPage* m_pPage;
    QCoravelMessageBox* m_pMsgBox;
};

#endif // QETHERNETCLOUDPWSET_H
