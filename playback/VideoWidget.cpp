#include "playback/VideoWidget.h"

#include "liveview/TileFrame.h"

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
}

// The frame and the black of a stopped cell are drawn in GL after the
// picture: a painter on the GL widget, mixed with the cell's own GL
// drawing, showed its frame late or not at all in a composed window.
void VideoWidget::paintGL()
{
    OpenglRender2::paintGL();
    const QRect all = rect();
    glEnable(GL_SCISSOR_TEST);
    if (isStopped())
        fillRect(TileFrame::area(all), Qt::black);
    const QColor colour = isSelected() ? QColor(Qt::red) : QColor(Qt::black);
    for (const QRect& bar : TileFrame::bars(all))
        if (!bar.isEmpty())
            fillRect(bar, colour);
    glDisable(GL_SCISSOR_TEST);
}

void VideoWidget::fillRect(const QRect& logical, const QColor& colour)
{
    const QRect r = TileFrame::glRect(logical, devicePixelRatioF(), height());
    glScissor(r.x(), r.y(), r.width(), r.height());
    glClearColor(GLfloat(colour.redF()), GLfloat(colour.greenF()), GLfloat(colour.blueF()), 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}
