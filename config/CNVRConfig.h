#ifndef CNVRCONFIG_H
#define CNVRCONFIG_H

#include "common/DropShadowWidget.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include <functional>

struct DeviceRecord;
class MainviewVideoWidget;
class QCoravelMessageBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSysCnfEthernetSetting;
class QSysCnfGB28181Setting;
class QSysCnfGeneralSetting;
class QSysCnfPage;
class QSysCnfPeripheralSetting;
class QSysCnfPreviewSetting;
class QSysCnfRecordPlan;
class QSysCnfStreamSetting;
class QSysCnfSystemInfo;
class QSysCnfTimeSetting;
class QSysCnfUserSetting;
class QSysConfigLabel;
class QSynCnfMaintainSetting;

// The recorder's "System Config" window (950 x 600), made hidden by the live
// grid and kept for the grid's life. Tabs run along the top, the current
// tab's page labels down the left; entering a label with the pointer
// switches to it. Each time a page is shown the window asks the recorder
// for that page's settings, and its dispatcher hands each reply to the page
// that owns the reply's code. It holds what the pages share: the recorder,
// the message box, the last cloud password and the flags below.
class CNVRConfig : public DropShadowWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 950;
    static constexpr int kHeight = 600;

    explicit CNVRConfig(QWidget* parent);
    ~CNVRConfig() override;

    // Places everything and selects tab 0 with page 1 (still hidden).
    void initLayout();
    void setDevice(DeviceRecord* nvr);
    DeviceRecord* device() const { return m_pDevice; }
    void setCurrentId(int id);
    int currentId() const { return m_nCurrentId; }
    void selectTab(int tabId);
    // Opens the window on a tab for the recorder: the recorder, the tab
    // rebuilt and its first page requested, centred, shown. The opener sets
    // the tile grid's dialog flag itself where it should.
    void openAt(DeviceRecord* nvr, int tabId);
    // Only page 9 (GB28181), once.
    void addPage(int pageId);
    bool hasGb28181Page() const;
    void setMultipleIPSupported(bool supported);
    bool isMultipleIPSupported() const { return m_bMultipleIPSupported; }
    void setMultipleIPEnabled(bool enabled);
    bool isMultipleIPEnabled() const { return m_bMultipleIPEnabled; }
    // The reply dispatcher: the whole type word must be a page's code, so a
    // reply with a result byte matches none. The text stays the caller's.
    void parseConfigXml(const char* xml, int typeWord);

    // Set by the network page when a save changed the recorder's address;
    // the control returns to the login screen on the next reply 2025.
    bool logoutOnLanReply() const { return m_bLogoutOnLanReply; }
    void setLogoutOnLanReply(bool logout) { m_bLogoutOnLanReply = logout; }
    // The cloud password of the last reply 2515.
    QString cloudPassword() const { return m_strCloudPasswd; }
    void setCloudPassword(const QString& password) { m_strCloudPasswd = password; }

    QCoravelMessageBox* messageBox() const { return m_pMsgBox; }
    QSysConfigLabel* tabLabel(int index) const;
    QSysConfigLabel* pageLabel(int index) const;
    // The page of an id (1, 2, 3, 5, 6, 8, 9, 11, 13, 14, 16), or null.
    QSysCnfPage* page(int pageId) const;
    QSysCnfUserSetting* userPage() const { return m_pUser; }
    QSysCnfStreamSetting* streamPage() const { return m_pStream; }
    QSysCnfPreviewSetting* previewPage() const { return m_pPreview; }
    QSysCnfEthernetSetting* ethernetPage() const { return m_pEthernet; }
    QSysCnfGB28181Setting* gb28181Page() const { return m_pGB28181; }
    QSysCnfPeripheralSetting* diskPage() const { return m_pDisk; }

public slots:
    void onCloseBtnClicked();

protected:
    void customEvent(QEvent* event) override;
    // Escape closes the window the same way as its close button.
    void keyPressEvent(QKeyEvent* event) override;

private:
    using PageList = QList<QPair<int, QString>>;
    struct ReplyReader {
        QObject* receiver; // the page or dialog that reads it
        std::function<void(const char* xml)> read;
    };

    void buildPages();
    void buildReplyTable();
    template <class Reader>
    void route(int code, Reader* reader, void (Reader::*read)(const char*));
    void switchTab(int tabId);
    void highlightTab(int tabId);
    void fillPageLabels(int tabId);
    void highlightPage(int pageId);
    void showPage(int pageId);
    void requestPage(int pageId);

    QWidget* m_pOwner;
    QCoravelMessageBox* m_pMsgBox = nullptr;
    QPushButton* m_btnClose = nullptr;
    QGroupBox* m_titleBox = nullptr;
    QLabel* m_frameLines[5] = {};
    QSysConfigLabel* m_tabLabels[5] = {};
    QSysConfigLabel* m_pageLabels[6] = {};
    QMap<int, PageList> m_pageLists; // by tab id
    QSysCnfPage* m_pages[11] = {};   // in page-id order
    QSysCnfGeneralSetting* m_pGeneral = nullptr;
    QSysCnfUserSetting* m_pUser = nullptr;
    QSysCnfTimeSetting* m_pTime = nullptr;
    QSysCnfStreamSetting* m_pStream = nullptr;
    QSysCnfPreviewSetting* m_pPreview = nullptr;
    QSysCnfEthernetSetting* m_pEthernet = nullptr;
    QSysCnfGB28181Setting* m_pGB28181 = nullptr;
    QSysCnfRecordPlan* m_pRecordPlan = nullptr;
    QSysCnfSystemInfo* m_pSystemInfo = nullptr;
    QSynCnfMaintainSetting* m_pMaintain = nullptr;
    QSysCnfPeripheralSetting* m_pDisk = nullptr;
    QHash<int, ReplyReader> m_replyReaders; // by command code
    DeviceRecord* m_pDevice = nullptr;
    int m_nCurrentId = -1;
    QString m_strCloudPasswd;
    bool m_bLogoutOnLanReply = false;
    bool m_bMultipleIPSupported = false;
    bool m_bMultipleIPEnabled = false;
};

#endif // CNVRCONFIG_H
