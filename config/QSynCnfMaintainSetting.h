#ifndef QSYNCNFMAINTAINSETTING_H
#define QSYNCNFMAINTAINSETTING_H

#include "config/QSysCnfPage.h"

#include <QTime>

#include <memory>

class CNVRConfig;
namespace Ui {
class QSynCnfMaintainSetting;
}

// Page 14, "Maintain", of the configuration window (tab "System"): the
// recorder's automatic reboot (every day, one weekday or never, at a time
// of day), read from reply 3020 and written with 3025, and the simple and
// full recoveries, which act at once.
class QSynCnfMaintainSetting : public QSysCnfPage {
    Q_OBJECT
public:
    QSynCnfMaintainSetting(int pageId, CNVRConfig* window);
    ~QSynCnfMaintainSetting() override;

    void initLayout() override;
    // Reply 3020, from the window's dispatcher; the text stays the caller's.
    void parseConfigXml(const char* xml);
    // "H:mm" into the reboot time.
    void setRebootTime(const char* text);

public slots:
    void onSaveBtnClicked();
    void onBtnSimpleRecoveryClicked();
    void onBtnFullRecoveryClicked();

private:
    void showRebootTime(const QTime& time);

    std::unique_ptr<Ui::QSynCnfMaintainSetting> ui;
};

#endif // QSYNCNFMAINTAINSETTING_H
