#ifndef MAINVIEWVIDEOWIDGET_H
#define MAINVIEWVIDEOWIDGET_H

#include <QRect>
#include <QVector>
#include <QWidget>

struct DeviceRecord;
class CNVRConfig;
class MainChannelManageWidget;
class MainView;
class TileSurface;
class VideoForm;

namespace Ui {
class MainviewVideoWidget;
}

// The live page's grid of video tiles: split layouts of 1 to 64 tiles, the
// selected tile, the opening rules (main stream up to 4 tiles, sub stream
// above), the repaint timer, the patrol, the one tile that plays sound, and
// the channel-management and configuration windows that the tiles' menus
// open. A second grid made with a tile count serves as the full-screen one.
class MainviewVideoWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxTiles = 64;
    static constexpr int kRepaintMs = 40;
    static constexpr int kFullScreenRepaintMs = 20;

    explicit MainviewVideoWidget(MainView* page);
    // The full-screen grid: a top-level window with count tiles.
    MainviewVideoWidget(MainView* page, int count);
    ~MainviewVideoWidget() override;

    void setSplitCount(int n);
    int getSplitCount() const { return m_splitCount; }
    int openChannel(DeviceRecord* rec);
    void stopAll();
    void pauseAll();
    void reopenAll();
    // Every tile that plays a record whose stream has no live handle (its
    // start was refused, as while the recorder was away) starts it again;
    // the PTZ panel then follows the selected tile.
    void restartIdleTiles();
    int stopChannel(int channelNo);
    int selectTileOf(DeviceRecord* rec);
    void closeSound();
    void repaintTiles();
    void layoutTileConsoles();
    void relayout();

    VideoForm* getSelected(int* index = nullptr) const;
    int getSelectedIndex() const { return m_selectedIndex; }
    // Moves the selection frame to the tile.
    void selectTile(int index);
    VideoForm* getTile(int index) const;
    int tileCount() const { return m_tileCount; }
    bool isSingleView() const { return m_singleView; }
    bool isDialogShown() const { return m_dialogShown; }
    void setDialogShown(bool shown);
    bool isSoundOn() const { return m_soundOn; }
    void setSoundOn(bool on) { m_soundOn = on; }
    int getSavedSplit() const { return m_savedSplit; }
    void setSavedSplit(int count) { m_savedSplit = count; }
    MainView* page() const { return m_page; }
    // The one GL surface beneath the tiles that draws all their pictures.
    TileSurface* tileSurface() const { return m_surface; }

    void startPatrol();
    void stopPatrol();
    void patrolStep();
    bool isPatrolRunning() const { return m_patrolRunning; }
    // The timers, for whoever drives them by hand (0 when not running).
    int patrolTimerId() const { return m_patrolTimerId; }
    int patrolIntervalMs() const { return m_patrolIntervalMs; }
    int repaintTimerId() const { return m_repaintTimerId; }
    int repaintIntervalMs() const { return m_repaintIntervalMs; }

    // Replies for the channel-management window: -1 for a null text, else 0.
    int onSearchReply(int loginHandle, const char* xml);
    int onChannelListReply(int loginHandle, const char* xml);
    int onModifyIPReply(int loginHandle, const char* xml);
    int onBatchModifyIPReply(int loginHandle, const char* xml);
    int onChannelOsdReply(int loginHandle, const char* xml);

    MainChannelManageWidget* channelManageWidget() const { return m_channelManage; }
    CNVRConfig* nvrConfig() const { return m_nvrConfig; }

    // Where the tiles of a split go in a grid of the given size, tile by
    // tile (empty for a count that is no split).
    static QVector<QRect> tileGeometry(int split, const QSize& size, int selectedIndex = 0);
    static bool isSplitCount(int n);

protected:
    void customEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    using ReplyHandler = int (MainChannelManageWidget::*)(int, const char*);
    int forwardReply(ReplyHandler handler, int loginHandle, const char* xml);
    void build(int count, int repaintMs);
    void onTileClicked(int index);
    int shownTiles() const;
    void ptzFollowSelectedTile();

    Ui::MainviewVideoWidget* ui;
    MainView* m_page;
    TileSurface* m_surface = nullptr;
    int m_splitCount = 9;
    int m_selectedIndex = 0;
    bool m_singleView = false;
    bool m_dialogShown = false;
    VideoForm* m_tiles[kMaxTiles] = {};
    int m_tileCount = 0;
    bool m_soundOn = false;
    int m_savedSplit = 0;
    CNVRConfig* m_nvrConfig = nullptr;
    MainChannelManageWidget* m_channelManage = nullptr;
    DeviceRecord* m_patrolCursor = nullptr;
    int m_repaintTimerId = 0;
    int m_repaintIntervalMs = 0;
    int m_patrolTimerId = 0;
    int m_patrolIntervalMs = 0;
    bool m_patrolRunning = false;
};

#endif // MAINVIEWVIDEOWIDGET_H
