#ifndef CNVRCONFIG_H
#define CNVRCONFIG_H

#include "common/DropShadowWidget.h"

struct DeviceRecord;
class MainviewVideoWidget;
class QCoravelMessageBox;
class QPushButton;

// The recorder's "System Config" window (950 x 600), made hidden by the live
// grid and kept for the grid's life. Its tabs, pages and reply parsers come
// with the configuration pages; this holds what the control and the grid
// reach of it.
class CNVRConfig : public DropShadowWidget {
    Q_OBJECT
public:
    explicit CNVRConfig(QWidget* parent);
    ~CNVRConfig() override;

    void initLayout();
    void setDevice(DeviceRecord* nvr);
    DeviceRecord* device() const { return m_pDevice; }
    void setCurrentId(int id);
    int currentId() const { return m_nCurrentId; }
    void selectTab(int tabId);
    // Only page 9 (GB28181) is added, once.
    void addPage(int pageId);
    bool hasGb28181Page() const { return m_gb28181Listed; }
    void setMultipleIPSupported(bool supported);
    bool isMultipleIPSupported() const { return m_bMultipleIPSupported; }
    // The window's reply dispatcher (the whole type word).
    void parseConfigXml(const char* xml, int type);

    // Set by the network page when a save changed the recorder's address;
    // the control returns to the login screen on the next reply 2025.
    bool logoutOnLanReply() const { return m_bLogoutOnLanReply; }
    void setLogoutOnLanReply(bool logout) { m_bLogoutOnLanReply = logout; }

    QCoravelMessageBox* messageBox() const { return m_pMsgBox; }

public slots:
    void onCloseBtnClicked();

protected:
    // Escape closes the window the same way as its close button.
    void keyPressEvent(QKeyEvent* event) override;

private:
    MainviewVideoWidget* m_pOwner;
    QCoravelMessageBox* m_pMsgBox = nullptr;
    QPushButton* m_btnClose = nullptr;
    DeviceRecord* m_pDevice = nullptr;
    int m_nCurrentId = -1;
    bool m_gb28181Listed = false;
    bool m_bLogoutOnLanReply = false;
    bool m_bMultipleIPSupported = false;
};

#endif // CNVRCONFIG_H
