/*
 * Draws the shared shapes and colours of the generated pictures with QPainter. paint() hands a
 * callback a transparent canvas and returns the finished image; buttonPair() uses it to lay a
 * glyph over a plate, once for each face, and adds both pictures to the ImageSet. The glyphs fit
 * themselves to the box they are given, so they work at different sizes. Those drawn through
 * turned() leave the painter as they found it, while the others leave their pen, and some their
 * brush, set. band() stands apart and makes an opaque gradient.
 */
#include "Flat.h"

#include "ImageSet.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QTransform>

namespace Flat {

// tools/imagegen/CoreImages.cpp also writes this green out as numbers, in the login arc and the
// playback tab's mark; a new accent has to be changed there too.
const QColor kAccent(30, 168, 57);
const QColor kAccentDark(20, 128, 42);
const QColor kInk(62, 75, 84);
const QColor kInkSoft(140, 150, 158);
const QColor kPlate(238, 241, 243);
const QColor kPlateEdge(168, 178, 185);
const QColor kAlert(217, 54, 62);
const QColor kWarn(236, 140, 0);
const QColor kWhite(255, 255, 255);

QImage paint(QSize size, const Draw& draw)
{
    // Painting blends in premultiplied form, and the result is converted to plain ARGB at the end.
    // The fill is needed because a new QImage holds undefined pixels.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p, QRectF(QPointF(0, 0), QSizeF(size)));
    // Ended by hand, so that no painter is still active on the image while it is converted.
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

void plate(QPainter& p, const QRectF& area, Face face, qreal radius, const QColor& active)
{
    // A pen of width 1 is centred on its path: at 27 wide the path runs from 0.5 to 26.5 and the
    // edge covers whole pixels, 0 to 27, with nothing cut off.
    const QRectF r = area.adjusted(0.5, 0.5, -0.5, -0.5);
    if (face == Face::Normal) {
        p.setPen(QPen(kPlateEdge, 1));
        p.setBrush(kPlate);
    } else {
        p.setPen(QPen(active.darker(125), 1));
        p.setBrush(active);
    }
    p.drawRoundedRect(r, radius, radius);
}

void buttonPair(ImageSet& set, const QString& name, QSize size, const Glyph& glyph, qreal radius,
                const QColor& active)
{
    // Taken from the width alone: 20 x 20 gives 4 and leaves the glyph 12 x 12, and below a width
    // of 15 the least, 3, applies. The height must exceed twice the inset, or the glyph's box has
    // none left.
    const qreal inset = qMax<qreal>(3, size.width() * 0.2);
    for (Face face : {Face::Normal, Face::Active}) {
        const QImage image = paint(size, [&](QPainter& p, const QRectF& area) {
            plate(p, area, face, radius, active);
            glyph(p, area.adjusted(inset, inset, -inset, -inset),
                  face == Face::Normal ? kInk : kWhite);
        });
        // The name "x" gives x.png for the normal face and xA.png for the active one.
        set.addPng(name + (face == Face::Normal ? QString() : QStringLiteral("A")) + ".png", image);
    }
}

QPen stroke(const QColor& ink, qreal width)
{
    // Round caps reach half the width beyond a line's ends, so a stroke drawn to the edge of its
    // box spills over it by that much.
    QPen pen(ink, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

namespace {

// Runs draw in a frame centred on the box and turned by degrees (0 points
// right, 90 down), in units of half the box's smaller side.
void turned(QPainter& p, const QRectF& box, qreal degrees, const std::function<void(qreal)>& draw)
{
    p.save();
    // Translate before rotate, so that the turn is about the box's centre and not the painter's
    // origin.
    p.translate(box.center());
    p.rotate(degrees);
    draw(qMin(box.width(), box.height()) / 2);
    p.restore();
}

} // namespace

void chevron(QPainter& p, const QRectF& box, qreal degrees, const QColor& ink, qreal width)
{
    turned(p, box, degrees, [&](qreal u) {
        p.setPen(stroke(ink, width));
        p.setBrush(Qt::NoBrush);
        // With a 20 x 20 box u is 10, and the open line runs (-3.5, -7), (3.5, 0), (-3.5, 7).
        const QPointF pts[] = {{-0.35 * u, -0.7 * u}, {0.35 * u, 0}, {-0.35 * u, 0.7 * u}};
        p.drawPolyline(pts, 3);
    });
}

void arrow(QPainter& p, const QRectF& box, qreal degrees, const QColor& ink)
{
    turned(p, box, degrees, [&](qreal u) {
        QPainterPath path;
        // Goes round from the tip: the head spans 0.05 to 0.95 u, and the shaft behind it is 0.64
        // u thick.
        path.moveTo(0.95 * u, 0);
        path.lineTo(0.05 * u, -0.8 * u);
        path.lineTo(0.05 * u, -0.32 * u);
        path.lineTo(-0.9 * u, -0.32 * u);
        path.lineTo(-0.9 * u, 0.32 * u);
        path.lineTo(0.05 * u, 0.32 * u);
        path.lineTo(0.05 * u, 0.8 * u);
        path.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPath(path);
    });
}

void triangle(QPainter& p, const QRectF& box, qreal degrees, const QColor& ink)
{
    turned(p, box, degrees, [&](qreal u) {
        const QPointF pts[] = {{0.85 * u, 0}, {-0.55 * u, -0.85 * u}, {-0.55 * u, 0.85 * u}};
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPolygon(pts, 3);
    });
}

void plus(QPainter& p, const QRectF& box, const QColor& ink, qreal width)
{
    p.setPen(stroke(ink, width));
    const QPointF c = box.center();
    // Half the smaller side, so both arms are equally long in an oblong box; minus() measures
    // alike and the two match.
    const qreal h = qMin(box.width(), box.height()) / 2;
    p.drawLine(QPointF(c.x() - h, c.y()), QPointF(c.x() + h, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - h), QPointF(c.x(), c.y() + h));
}

void minus(QPainter& p, const QRectF& box, const QColor& ink, qreal width)
{
    p.setPen(stroke(ink, width));
    const QPointF c = box.center();
    const qreal h = qMin(box.width(), box.height()) / 2;
    p.drawLine(QPointF(c.x() - h, c.y()), QPointF(c.x() + h, c.y()));
}

void cross(QPainter& p, const QRectF& box, const QColor& ink, qreal width)
{
    p.setPen(stroke(ink, width));
    // Runs corner to corner, so unlike plus() it is stretched by a box that is not square.
    p.drawLine(box.topLeft(), box.bottomRight());
    p.drawLine(box.topRight(), box.bottomLeft());
}

void camera(QPainter& p, const QRectF& box, const QColor& ink)
{
    // A box camera seen from the side: body, lens hood, and a stand.
    const qreal w = box.width(), h = box.height();
    // In a 100 x 100 box the body covers 0 to 68 across and 18 to 64 down, and the hood widens
    // from its right side to 100.
    const QRectF body(box.left(), box.top() + h * 0.18, w * 0.68, h * 0.46);
    QPainterPath hood;
    hood.moveTo(body.right(), body.top() + body.height() * 0.25);
    hood.lineTo(box.right(), body.top());
    hood.lineTo(box.right(), body.bottom());
    hood.lineTo(body.right(), body.bottom() - body.height() * 0.25);
    hood.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRoundedRect(body, h * 0.08, h * 0.08);
    p.drawPath(hood);
    // The floor of 1.2 keeps the stand visible in small icons: at a height of 10 the share would
    // be 1.1.
    p.setPen(stroke(ink, qMax<qreal>(1.2, h * 0.11)));
    const qreal x = body.left() + body.width() * 0.35;
    p.drawLine(QPointF(x, body.bottom()), QPointF(x, box.bottom() - h * 0.06));
    p.drawLine(QPointF(x - w * 0.2, box.bottom() - h * 0.06), QPointF(x + w * 0.2, box.bottom() - h * 0.06));
}

void speaker(QPainter& p, const QRectF& box, const QColor& ink)
{
    const qreal w = box.width(), h = box.height();
    QPainterPath cone;
    cone.moveTo(box.left(), box.top() + h * 0.34);
    cone.lineTo(box.left() + w * 0.22, box.top() + h * 0.34);
    cone.lineTo(box.left() + w * 0.5, box.top() + h * 0.08);
    cone.lineTo(box.left() + w * 0.5, box.bottom() - h * 0.08);
    cone.lineTo(box.left() + w * 0.22, box.bottom() - h * 0.34);
    cone.lineTo(box.left(), box.bottom() - h * 0.34);
    cone.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(cone);
    p.setPen(stroke(ink, qMax<qreal>(1.2, w * 0.09)));
    p.setBrush(Qt::NoBrush);
    const QPointF c(box.left() + w * 0.48, box.center().y());
    // drawArc counts in sixteenths of a degree from three o'clock, so this is the quarter from -45
    // to 45 degrees, facing right. The outer arc reaches 0.48 + 0.44 = 0.92 of the width, which
    // leaves room for half the pen.
    for (qreal r : {w * 0.24, w * 0.44})
        p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), -45 * 16, 90 * 16);
}

QImage band(QSize size, const QColor& top, const QColor& bottom)
{
    // Not cleared first, as the gradient covers every pixel; this relies on both colours being
    // opaque.
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(image.rect(), g);
    return image;
}

} // namespace Flat
