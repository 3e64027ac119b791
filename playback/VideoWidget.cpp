#include "playback/VideoWidget.h"

#include <QPainter>

VideoWidget::VideoWidget(QWidget* parent) : OpenglRender2(parent) {}

VideoWidget::~VideoWidget() = default;

void VideoWidget::setHandOver(bool on)
{
    m_handOver = on;
    setPaused(on);
}

void VideoWidget::mousePressEvent(QMouseEvent* e)
{
    OpenglRender2::mousePressEvent(e);
}

void VideoWidget::paintEvent(QPaintEvent* e)
{
    OpenglRender2::paintEvent(e);
    QPainter painter(this);
    painter.setPen(QPen(isSelected() ? Qt::red : Qt::black, 1));
    painter.setBrush(isStopped() ? QBrush(Qt::black, Qt::SolidPattern) : QBrush(Qt::NoBrush));
    painter.drawRect(QRect(QPoint(1, 0), QPoint(width() - 1, height() - 2)));
}
