#ifndef QLOCALCONFIG_H
#define QLOCALCONFIG_H

#include "common/LocalConfig.h"

#include <QWidget>

class CSystemConfig;
class QCoravelMessageBox;
class QLineEdit;

namespace Ui {
class QLocalConfig;
}

// The local settings page: the three folders (changed only through their
// Browse buttons), the patrol interval and the picture type. Save checks the
// form, stores it in the tab's master record and hands it on to the control.
class QLocalConfig : public QWidget {
    Q_OBJECT
public:
    // The largest patrol interval whose timer (in ms) fits an int.
    static constexpr int kMaxPatrolSeconds = 2147483;

    explicit QLocalConfig(CSystemConfig* owner);
    ~QLocalConfig() override;

    // Takes a record into the form; nothing for null.
    void setLocalConfig(const SYSCNF_LOCAL_CONFIG_INFO* info);
    void getLocalConfig(SYSCNF_LOCAL_CONFIG_INFO* out) const;
    void relayout();

    QCoravelMessageBox* messageBox() const { return m_msgBox; }

signals:
    void LocalConfigInfoChanged(SYSCNF_LOCAL_CONFIG_INFO* info);

public slots:
    void OnManualRecrodBtnClicked();
    void OnScreenShotBtnClicked();
    void OnRecordBackupBtnClicked();
    void OnSaveBtnClicked();

private:
    void pickFolder(QLineEdit* edit);
    // The form as a record; an empty result when it passes, else the reason.
    QString readForm(SYSCNF_LOCAL_CONFIG_INFO* out) const;
    void showHint(const QString& message);

    Ui::QLocalConfig* ui;
    SYSCNF_LOCAL_CONFIG_INFO m_config;
    CSystemConfig* m_owner;
    QCoravelMessageBox* m_msgBox;
};

#endif // QLOCALCONFIG_H
