#ifndef VIDEOWIDGET_H
#define VIDEOWIDGET_H

#include "playback/OpenglRender2.h"

// A cell of the playback grid: the renderer with its one-pixel frame (red
// when selected) and the flag that its stream is drawn by the full-screen
// grid meanwhile.
class VideoWidget : public OpenglRender2 {
    Q_OBJECT
public:
    explicit VideoWidget(QWidget* parent = nullptr);
    ~VideoWidget() override;

    // The stream goes to the full-screen grid and back: the cell pauses.
    void setHandOver(bool on);
    bool isHandedOver() const { return m_handOver; }

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void paintGL() override;

private:
    void fillRect(const QRect& logical, const QColor& colour);

    bool m_handOver = false;
};

#endif // VIDEOWIDGET_H
