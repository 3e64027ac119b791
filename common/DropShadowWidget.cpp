/*
 * Lets the user drag a frameless dialog: a left press arms the drag, moves keep the pointer's
 * distance from the window's corner, and a release ends it. Painting stretches one image over the
 * top band.
 */
#include "common/DropShadowWidget.h"

#include "common/AppFolder.h"
#include "common/UiHelpers.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

DropShadowWidget::DropShadowWidget(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setBackgroundColour(this, QColor(235, 235, 235));
}

DropShadowWidget::~DropShadowWidget() = default;

void DropShadowWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = true;
    // Taken at every press, so that a drag never jumps.
    m_dragOffset = event->globalPos() - pos();
}

void DropShadowWidget::mouseMoveEvent(QMouseEvent* event)
{
    // Pressed at (500, 300) with the window at (450, 280), the offset is (50, 20); a pointer at
    // (510, 300) puts the window at (460, 280).
    if (m_dragging)
        move(event->globalPos() - m_dragOffset);
}

void DropShadowWidget::mouseReleaseEvent(QMouseEvent*)
{
    // The release of any button ends the drag.
    m_dragging = false;
}

void DropShadowWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!painter.isActive())
        return;
    const QPixmap band(imagePath(QStringLiteral("af_title.png")));
    if (!band.isNull())
        painter.drawPixmap(QRect(0, 0, width(), kTitleBandHeight), band);
}
