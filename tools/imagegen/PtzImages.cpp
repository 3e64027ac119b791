// The PTZ panel's pictures: direction and lens buttons, the row icons, the
// speed band, the preset page's buttons and the advanced command button.
#include "Flat.h"
#include "ImageSet.h"

#include <QPainterPath>

#include <cmath>

using namespace Flat;

namespace {

// Buttons pass a glyph function to buttonPair under a bare name, and the glyph draws in whatever
// ink it is handed. Row icons take a simpler path: their functions get no ink, use kInk
// themselves, and rowIcon supplies the canvas and margin. The speed band is painted at fixed
// coordinates. Angles are in degrees clockwise from right, since y grows downwards. paintPtzImages
// runs all of these and collects the pictures in one ImageSet.
Glyph directionGlyph(qreal degrees)
{
    // The angle is captured by value because the returned glyph is called after directionGlyph has
    // ended.
    return [degrees](QPainter& p, const QRectF& box, const QColor& ink) {
        triangle(p, box.adjusted(1, 1, -1, -1), degrees, ink);
    };
}

void autoGlyph(QPainter& p, const QRectF& r, const QColor& ink)
{
    // Two arrows chasing round: automatic panning.
    p.setPen(stroke(ink, 1.7));
    p.setBrush(Qt::NoBrush);
    const QRectF ring = r.adjusted(0.5, 0.5, -0.5, -0.5);
    // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock. The
    // arcs run from 20 to 160 and from 200 to 340 degrees, leaving gaps of 40 at the sides for the
    // heads.
    p.drawArc(ring, 20 * 16, 140 * 16);
    p.drawArc(ring, 200 * 16, 140 * 16);
    const qreal rad = ring.width() / 2;
    for (qreal a : {20.0, 200.0}) {
        const qreal t = a * M_PI / 180;
        // Sine is subtracted because arc angles grow counterclockwise while y grows downwards. One
        // radius serves both axes, so the ring has to be square to keep the heads on it.
        const QPointF end(ring.center().x() + rad * std::cos(t), ring.center().y() - rad * std::sin(t));
        // 90 - a turns the arc angle into a clockwise tangent: the head at 20 degrees gets 70 and
        // points steeply down, the one at 200 gets -110 and points steeply up, so both chase the
        // same way round.
        triangle(p, QRectF(end.x() - 3, end.y() - 3, 6, 6), 90 - a, ink);
    }
}

// Row icons, drawn without a plate (they are labels, not buttons).
QImage rowIcon(const std::function<void(QPainter&, const QRectF&)>& draw)
{
    // The margin of 5 leaves a 16 x 16 box on the 26 pixel canvas.
    return paint(QSize(26, 26), [&](QPainter& p, const QRectF& area) { draw(p, area.adjusted(5, 5, -5, -5)); });
}

void sunGlyph(QPainter& p, const QRectF& r)
{
    // Iris and exposure.
    const QPointF c = r.center();
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(c, r.width() * 0.22, r.width() * 0.22);
    p.setPen(stroke(kInk, 1.6));
    for (int i = 0; i < 8; ++i) {
        const qreal t = i * M_PI / 4;
        // Rays stand every 45 degrees. In a box 16 wide they run from 5.76 to 8 pixels off the
        // centre, clear of the disc's radius of 3.52.
        p.drawLine(QPointF(c.x() + r.width() * 0.36 * std::cos(t), c.y() + r.width() * 0.36 * std::sin(t)),
                   QPointF(c.x() + r.width() * 0.5 * std::cos(t), c.y() + r.width() * 0.5 * std::sin(t)));
    }
}

void focusGlyph(QPainter& p, const QRectF& r)
{
    // Focus: a sight with a centre.
    p.setPen(stroke(kInk, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(r.adjusted(2, 2, -2, -2));
    const QPointF c = r.center();
    // The ring is inset by 2 and each tick is 4 long, so the ticks start at the box edge and cross
    // the ring to end 2 pixels inside it.
    p.drawLine(QPointF(c.x(), r.top()), QPointF(c.x(), r.top() + 4));
    p.drawLine(QPointF(c.x(), r.bottom() - 4), QPointF(c.x(), r.bottom()));
    p.drawLine(QPointF(r.left(), c.y()), QPointF(r.left() + 4, c.y()));
    p.drawLine(QPointF(r.right() - 4, c.y()), QPointF(r.right(), c.y()));
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(c, 1.6, 1.6);
}

void zoomGlyph(QPainter& p, const QRectF& r)
{
    // Zoom: a magnifier.
    const QPointF c(r.left() + r.width() * 0.42, r.top() + r.height() * 0.42);
    const qreal rad = r.width() * 0.33;
    p.setPen(stroke(kInk, 1.7));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, rad, rad);
    p.setPen(stroke(kInk, 2.6));
    // 0.72 of the radius on both axes is about 1.02 radii along the diagonal, so the handle starts
    // on the rim and does not enter the lens.
    p.drawLine(QPointF(c.x() + rad * 0.72, c.y() + rad * 0.72), r.bottomRight());
}

// Behind the speed slider (216 x 29, the slider from x 38 to 178): slow at
// the left, fast at the right.
QImage speedBand()
{
    return paint(QSize(216, 29), [](QPainter& p, const QRectF& area) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(228, 231, 234));
        p.drawRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        // Both signs must stay clear of the slider: this one ends at x 25, and the three on the
        // right start at 183 and end at 206, each overlapping the one before by 5 pixels.
        chevron(p, QRectF(14, 9, 11, 11), 180, kInkSoft, 2);
        for (int i = 0; i < 3; ++i)
            chevron(p, QRectF(183 + i * 6, 9, 11, 11), 0, kInk, 2);
    });
}

void eyeGlyph(QPainter& p, const QRectF& r, const QColor& ink)
{
    QPainterPath eye;
    const qreal cy = r.center().y();
    eye.moveTo(r.left(), cy);
    // A quadratic curve rises only halfway to its control point. In a box 14 high the control
    // point is 8 above the centre, so the lid peaks 4 above it.
    eye.quadTo(r.center().x(), r.top() - 1, r.right(), cy);
    eye.quadTo(r.center().x(), r.bottom() + 1, r.left(), cy);
    p.setPen(stroke(ink, 1.3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(eye);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(r.center(), r.width() * 0.18, r.width() * 0.18);
}

void runGlyph(QPainter& p, const QRectF& r, const QColor& ink)
{
    // Go to a stored point: a pin and a play mark.
    triangle(p, QRectF(r.left(), r.top() + 1, r.width() * 0.62, r.height() - 2), 0, ink);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // The bar shares the triangle's top and bottom. In a box 12 wide the triangle's box ends at
    // 7.44 and the bar starts at 9.8.
    p.drawRect(QRectF(r.right() - 2.2, r.top() + 1, 2.2, r.height() - 2));
}

void editGlyph(QPainter& p, const QRectF& r, const QColor& ink)
{
    plus(p, r.adjusted(1, 1, -1, -1), ink, 2);
}

void deleteGlyph(QPainter& p, const QRectF& r, const QColor& ink)
{
    // A bin.
    p.setPen(stroke(ink, 1.3));
    // drawPath fills even an open path as if it were closed, so a brush left set would turn the
    // outlined bin solid.
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(r.left(), r.top() + 1.5), QPointF(r.right(), r.top() + 1.5));
    p.drawLine(QPointF(r.center().x() - 1.5, r.top()), QPointF(r.center().x() + 1.5, r.top()));
    QPainterPath bin;
    bin.moveTo(r.left() + 1, r.top() + 3);
    bin.lineTo(r.left() + 2, r.bottom());
    bin.lineTo(r.right() - 2, r.bottom());
    bin.lineTo(r.right() - 1, r.top() + 3);
    // The body is left open at the top, 1.5 pixels below the lid line, and narrows by one pixel on
    // each side towards the bottom.
    p.drawPath(bin);
    p.drawLine(QPointF(r.center().x(), r.top() + 5), QPointF(r.center().x(), r.bottom() - 2));
}

void paintPtzImages(ImageSet& set)
{
    // Diagonals lie midway between their neighbours: left and up is -135, between -90 (up) and
    // -180, which is the same direction as 180 (left).
    const struct {
        const char* name;
        qreal degrees;
    } directions[] = {{"ptz_up", -90},         {"ptz_down", 90},        {"ptz_left", 180},
                      {"ptz_right", 0},        {"ptz_leftUp", -135},    {"ptz_rightUp", -45},
                      {"ptz_leftDown", 135},   {"ptz_rightDown", 45}};
    for (const auto& d : directions)
        buttonPair(set, QLatin1String(d.name), QSize(26, 26), directionGlyph(d.degrees));
    buttonPair(set, QStringLiteral("ptz_auto"), QSize(26, 26), autoGlyph);
    buttonPair(set, QStringLiteral("ptz_increase"), QSize(26, 26),
               [](QPainter& p, const QRectF& r, const QColor& ink) { plus(p, r, ink, 2.2); });
    buttonPair(set, QStringLiteral("ptz_decrease"), QSize(26, 26),
               [](QPainter& p, const QRectF& r, const QColor& ink) { minus(p, r, ink, 2.2); });
    set.addPng(QStringLiteral("ptz_light.png"), rowIcon(sunGlyph));
    set.addPng(QStringLiteral("ptz_focus.png"), rowIcon(focusGlyph));
    set.addPng(QStringLiteral("ptz_range.png"), rowIcon(zoomGlyph));
    set.addPng(QStringLiteral("ptz_speed.png"), speedBand());

    buttonPair(set, QStringLiteral("ptz_watch"), QSize(22, 22), eyeGlyph);
    buttonPair(set, QStringLiteral("ptz_presetRun"), QSize(22, 22), runGlyph);
    buttonPair(set, QStringLiteral("ptz_presetEdit"), QSize(22, 22), editGlyph);
    // The one button here that names its own colour; the other calls stop at the glyph and take
    // the defaults.
    buttonPair(set, QStringLiteral("ptz_presetDelete"), QSize(22, 22), deleteGlyph, 3, kAlert);

    buttonPair(set, QStringLiteral("ActionBtn"), QSize(26, 26),
               [](QPainter& p, const QRectF& r, const QColor& ink) { arrow(p, r, 0, ink); });
}

} // namespace

// paintPtzImages has internal linkage, so other source files cannot name it and this line is its
// only use.
IMAGEGEN_AREA(paintPtzImages)
