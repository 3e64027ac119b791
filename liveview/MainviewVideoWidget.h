#ifndef MAINVIEWVIDEOWIDGET_H
#define MAINVIEWVIDEOWIDGET_H

#include <QWidget>

class CNVRConfig;
class MainChannelManageWidget;
class MainView;

namespace Ui {
class MainviewVideoWidget;
}

// The live page's grid of video tiles. It owns the channel-management and
// configuration windows and forwards their replies. The tiles, their
// layouts, repaints and the patrol come with the live view.
class MainviewVideoWidget : public QWidget {
    Q_OBJECT
public:
    explicit MainviewVideoWidget(MainView* page);
    ~MainviewVideoWidget() override;

    void setSplitCount(int n);
    int getSplitCount() const { return m_splitCount; }
    void layoutTileConsoles();
    void relayout();
    void stopAll();
    void pauseAll();
    void reopenAll();
    void repaintTiles();
    void patrolStep();
    bool isPatrolRunning() const { return m_patrolRunning; }
    bool isDialogShown() const { return m_dialogShown; }
    void setDialogShown(bool shown);
    // One of the grid's windows closed: tab clicks count again and the
    // window's tool-bar tab goes back to its normal look.
    void windowClosed(int tab);

    // Replies for the channel-management window: -1 for a null text, else 0.
    int onSearchReply(int loginHandle, const char* xml);
    int onChannelListReply(int loginHandle, const char* xml);
    int onModifyIPReply(int loginHandle, const char* xml);
    int onBatchModifyIPReply(int loginHandle, const char* xml);
    int onChannelOsdReply(int loginHandle, const char* xml);

    MainChannelManageWidget* channelManageWidget() const { return m_channelManage; }
    CNVRConfig* nvrConfig() const { return m_nvrConfig; }

private:
    using ReplyHandler = void (MainChannelManageWidget::*)(int, const char*);
    int forwardReply(ReplyHandler handler, int loginHandle, const char* xml);

    Ui::MainviewVideoWidget* ui;
    MainView* m_page;
    int m_splitCount = 9;
    bool m_dialogShown = false;
    bool m_patrolRunning = false;
    CNVRConfig* m_nvrConfig = nullptr;
    MainChannelManageWidget* m_channelManage = nullptr;
};

#endif // MAINVIEWVIDEOWIDGET_H
