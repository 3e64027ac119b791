#ifndef VIDEOWND_H
#define VIDEOWND_H

#include <QWidget>

#include <map>

class QGridLayout;
class RecordWnd;
class VideoWidget;

// The playback window's grid of replay cells, two per row; every cell's
// signals go to the window.
class VideoWnd : public QWidget {
    Q_OBJECT
public:
    VideoWnd(RecordWnd* parent, int count);
    ~VideoWnd() override;

    int count() const { return m_count; }
    // Null for a number outside 0..count-1.
    VideoWidget* cellAt(int index) const;
    // The lowest cell that is stopped and not paused (a paused cell keeps
    // its stream); -1 when none.
    int firstFreeCell() const;
    void setCellSelected(int index, bool on);
    void resetCells();
    // From four shown cells to the one cell, and back.
    void toggleSingleCell(int index);
    // A repaint tick: each cell repaints only when it has a new picture.
    void refresh();

signals:
    void fullScreen(bool val);

public slots:
    void onTimerEvent(QTimerEvent* e);

protected:
    void timerEvent(QTimerEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    int m_count;
    std::map<int, VideoWidget*> m_cells; // children of the grid
    QGridLayout* m_layout;
    RecordWnd* m_window; // the parent, may be null
};

#endif // VIDEOWND_H
