#ifndef MAINVIEW_H
#define MAINVIEW_H

#include <QWidget>

struct DeviceRecord;
class MainViewConsoleForm;
class MainviewDeviceList;
class MainviewVideoWidget;
class QTreeView;
class VideoForm;

namespace Ui {
class MainView;
}

// The "Main View" page: the device list on the left behind a small toggle,
// the tile grid beside it and the console bar beneath the grid. Channels
// dragged from the tree play in the tile they are dropped on; the selected
// tile's picture can be dragged onto another tile; full screen moves the
// playing streams into a grid of their own and back.
class MainView : public QWidget {
    Q_OBJECT
public:
    explicit MainView(QWidget* parent);
    ~MainView() override;

    void relayout();
    int updateDeviceIcon(DeviceRecord* rec);
    // The recording of the record's stream ended by itself: the tiles that
    // show it (in either grid) say so, and the record's icon follows.
    void onRecordingFailed(DeviceRecord* rec, int stream);
    // The file of a recording that a tile stopped is closed: its tile says
    // how it ended.
    void onRecordingSaved(int realHandle, int result);
    // The tiles of either grid that play without a live stream start it.
    void restartIdleTiles();
    bool isFullScreen() const { return m_fullScreen; }
    void setFullScreen(bool on);

    // A channel of the tree's current item dropped at a point of the page:
    // 0 when it plays, -1 when the drop is refused.
    int dropFromTree(QTreeView* tree, const QPoint& pos);
    // The selected tile's picture dropped on the tile at a point of the
    // page: 0 when it moved, -1 when nothing changed.
    int dropSelectedTileAt(const QPoint& pos);
    // The tile of the page's grid under a point of the page, null if none.
    VideoForm* tileAt(const QPoint& pos) const;

    bool isDeviceListShown() const { return m_deviceListShown; }
    bool isDragging() const { return m_dragging; }
    MainviewDeviceList* deviceList() const { return m_deviceList; }
    MainviewVideoWidget* videoWidget() const { return m_videoWidget; }
    MainViewConsoleForm* consoleForm() const { return m_consoleForm; }
    // The full-screen grid, null while not in full screen.
    MainviewVideoWidget* fullScreenGrid() const { return m_fullGrid; }

protected:
    void customEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private slots:
    void on_m_btnLeftShow_clicked();

private:
    void moveStreamsIntoFullScreen();
    void moveStreamsBack();
    // The page grid's tile that pairs with full-screen tile i.
    VideoForm* pageTileFor(int i) const;
    // The device list's tree when it is the source of a drag, else null.
    QTreeView* deviceTree(QObject* source) const;

    bool m_deviceListShown = true;
    bool m_fullScreen = false;
    bool m_dragging = false;
    QWidget* m_parent;
    MainviewDeviceList* m_deviceList = nullptr;
    MainviewVideoWidget* m_videoWidget = nullptr;
    MainViewConsoleForm* m_consoleForm = nullptr;
    MainviewVideoWidget* m_fullGrid = nullptr;
    Ui::MainView* ui;
};

#endif // MAINVIEW_H
