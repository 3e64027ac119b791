#ifndef DROPSHADOWWIDGET_H
#define DROPSHADOWWIDGET_H

#include <QDialog>
#include <QPoint>

// Base of the program's own dialogs: frameless, light grey, moved by
// dragging anywhere on its background. Draws the shared title band; the
// dialogs with a title of their own override paintEvent.
class DropShadowWidget : public QDialog {
    Q_OBJECT
public:
    explicit DropShadowWidget(QWidget* parent = nullptr);
    ~DropShadowWidget() override;

    static constexpr int kTitleBandHeight = 27;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPoint m_dragOffset;
    bool m_dragging = false;
};

#endif // DROPSHADOWWIDGET_H
