#ifndef CORAVEL_H
#define CORAVEL_H

#include "qaxbindable.h"

#include <QMutex>
#include <QString>
#include <QTranslator>
#include <QWidget>

struct AUX_RESPONSE_INFO;
struct DeviceRecord;
struct STATUS_EVENT_INFO;
struct SYSCNF_LOCAL_CONFIG_INFO;
class CRecordPlayBack;
class CSystemConfig;
class DeviceManager;
class LoginParentWidget;
class MainView;
class PasswordWarningDlg;
class QCoravelMessageBox;
class ToolPage;

namespace Ui {
class CoravelClass;
}

// The control: the recorder's whole client in one widget. It takes the
// recorder's address, shows the login screen, logs in, builds the pages
// behind the tool bar and receives every device event (the event hub).
class Coravel : public QWidget, public QAxBindable {
    Q_OBJECT
public:
    enum Tab {
        kTabMainView = 0,
        kTabPlayback = 1,
        kTabVideoManage = 2,
        kTabSysSetting = 3,
        kTabConfig = 4,
        kTabAccount = 5,
        kTabAbout = 6,
        kTabLogout = 7,
    };
    static constexpr int kTabCount = 8;
    static constexpr int kToolBarHeight = 40;

    explicit Coravel(QWidget* parent = nullptr);
    ~Coravel() override;

    // The one control that device code and pages reach (set by LoginCoravel).
    static Coravel* instance();
    // The control a widget belongs to: its nearest Coravel ancestor, else
    // the process-wide control.
    static Coravel* controlOf(const QObject* object);

    QAxAggregated* createAggregate() override;

    // Life cycle.
    int LoginCoravel(QString user, QString password);
    void logout();
    void showLoginWidget();
    void returnToLogin();
    void setLanguage(int language);
    int language() const { return m_language; }
    QString host() const { return m_host; }
    bool isLoggedIn() const { return m_loggedIn; }
    // A window of its own (not sized by a host): it grows for the tool bar
    // at the login and takes the form's size back at the login screen.
    void setStandaloneWindow(bool standalone) { m_standaloneWindow = standalone; }
    bool isStandaloneWindow() const { return m_standaloneWindow; }
    void getLocalConfig(SYSCNF_LOCAL_CONFIG_INFO* out);
    void setLocalConfig(SYSCNF_LOCAL_CONFIG_INFO* info);
    void releaseChannelDevice(int channelNo);
    // Set by the account dialog when the logged-in account's password changed.
    void setLogoutOnUserReply(bool logout) { m_bLogoutOnUserReply = logout; }
    bool logoutOnUserReply() const { return m_bLogoutOnUserReply; }

    // Event hub.
    int onDeviceStatus(STATUS_EVENT_INFO* info);
    int onDeviceReply(AUX_RESPONSE_INFO* info);
    void parseCapabilities(int loginHandle, const char* xml);
    int parseLanConfig(int loginHandle, const char* xml);
    int addNvrChannels(DeviceRecord* nvr);
    int updateChannelStates(DeviceRecord* nvr);
    int layoutConsoleForChannels(int channelCount);

    // Pages and tabs.
    void buildPages();
    void relayout();
    void onTabClicked(int index);
    void updateTabColours();
    void showCurrentPage();
    void openChannelManagement();
    void openNvrConfig();
    // A window that closes puts its tab back: normal image, no highlight.
    void resetTab(int index);

    int currentTab() const { return m_currentTab; }
    ToolPage* toolPage(int index) const;
    MainView* mainView() const { return m_mainView; }
    CRecordPlayBack* playbackTab() const { return m_playback; }
    CSystemConfig* localSettingsTab() const { return m_localSettings; }
    LoginParentWidget* loginScreen() const { return m_loginScreen; }
    PasswordWarningDlg* passwordWarning() const { return m_passwordWarning; }
    QCoravelMessageBox* messageBox() const { return m_messageBox; }

public slots:
    int InitCoravel(QString strUrl);
    void DestroyCoravel();
    QString GetCtrlVersion();
    void onParseRemtoeConfigXml(AUX_RESPONSE_INFO* pInfo);

protected:
    void customEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The device layer when this control owns it, else null.
    DeviceManager* deviceLayer() const;
    DeviceRecord* findNvr() const;
    DeviceRecord* findByLoginHandle(int loginHandle) const;
    void reportLoginFailure();
    void placeRightTabs();
    void showPermissionMessage();
    // Status 60: the live stream whose recording failed.
    void onRecordingFailed(int realHandle);
    // The recorder's login was lost: its channels go offline with it.
    void loseChannels(DeviceRecord* nvr);
    // Status 5 or 31 of the recorder's own login while logged in: the
    // library's login after a return was refused, and it tries no more.
    void onSessionRefused(const DeviceRecord& nvr);
    void endRefusedSessionLater();
    void endRefusedSession();

    Ui::CoravelClass* ui = nullptr;
    QWidget* m_pages[kTabCount] = {};
    int m_currentTab = 0;
    bool m_loggedIn = false;
    int m_language = 0;
    ToolPage* m_tabs[kTabCount] = {};
    MainView* m_mainView = nullptr;
    CRecordPlayBack* m_playback = nullptr;
    CSystemConfig* m_localSettings = nullptr;
    LoginParentWidget* m_loginScreen = nullptr;
    PasswordWarningDlg* m_passwordWarning = nullptr;
    QString m_host;
    bool m_bLogoutOnUserReply = false;
    QTranslator m_translator;
    QTranslator m_qtTranslator; // Qt's own texts in the window's language
    QMutex m_patrolLock; // held while one patrol step runs
    QCoravelMessageBox* m_messageBox = nullptr;
    bool m_destroying = false;
    bool m_standaloneWindow = false;
    bool m_sessionRefused = false; // the session ends at the next turn of the event loop
    QString m_refusedUser;
};

#endif // CORAVEL_H
