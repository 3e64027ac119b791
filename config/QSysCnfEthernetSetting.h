#ifndef QSYSCNFETHERNETSETTING_H
#define QSYSCNFETHERNETSETTING_H

#include "config/LanConfigRecord.h"
#include "config/QSysCnfPage.h"

class CNVRConfig;
class QEthernetCloudPwSet;
struct NetworkConfigReply;

namespace Ui {
class QSysCnfEthernetSetting;
}

// Page 8, "Network Config", of the configuration window (tab "Network"):
// the recorder's one or two LANs, DNS, MTU, the multi-IP mode and, read
// only, its cloud identity. Reads reply 2005, checks and writes 2025. It
// tells the window the recorder's multi-IP mode, and sets the window's
// log-out flag when a save takes the address the control is logged in to
// away. It holds the cloud password dialog.
class QSysCnfEthernetSetting : public QSysCnfPage {
    Q_OBJECT
public:
    QSysCnfEthernetSetting(int pageId, CNVRConfig* window);
    ~QSysCnfEthernetSetting() override;

    void initLayout() override;
    // Reply 2005, from the window's dispatcher; the text stays the caller's.
    void parseConfigXml(const char* xml);
    // The dotted IPv4 expression; on no match the message line says so.
    bool checkIPFormat(QString text);

    // The cloud password dialog the page holds; reply 2515 goes to it.
    QEthernetCloudPwSet* cloudPasswordDialog() const { return m_pCloudPwSet; }
    // LAN 0 ("LAN1", LANConfig) or 1 ("LAN2", LAN1Config).
    const LanConfigRecord& lanRecord(int index) const { return m_lan[index ? 1 : 0]; }

public slots:
    void onSaveBtnClicked();
    void onCloudPwSetBtnClicked();
    void ChkBoxAutoGetIP();
    void ChkBoxMultipleIP();
    void ChkBoxConflictSelfAda();
    void CmbBoxLanModeChanged();
    void FinishIPAddrEdit();
    void FinishSubnetMaskEdit();
    void FinishGatewayEdit();

private:
    LanConfigRecord& selectedLan();
    void showFirstLan(const NetworkConfigReply& reply);
    void showLanMode(int mode, int defaultRoute);
    void showMultipleIPWidgets(bool shown);
    void setAddressEditsEnabled(bool enabled);
    void showLanFlags(const LanConfigRecord& lan);
    // The first failing check's message on the message line; false then.
    bool checkFields();
    bool checkSubnet(const LanConfigRecord& lan, const QString& inconsistent,
                     const QString& invalid);
    void fail(const QString& message);
    // ok, else the message on the message line.
    bool require(bool ok, const QString& message);
    bool checkDns(const QString& text, const QString& emptyMessage);
    QByteArray buildBody();
    void afterSave();

    Ui::QSysCnfEthernetSetting* ui;
    QEthernetCloudPwSet* m_pCloudPwSet;
    LanConfigRecord m_lan[2];
};

#endif // QSYSCNFETHERNETSETTING_H
