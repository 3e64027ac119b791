#ifndef FLAT_H
#define FLAT_H

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>

#include <functional>

class ImageSet;

// The one look of the program's pictures: flat plates, one accent colour,
// glyphs drawn from simple strokes. A normal picture is a light plate with a
// dark glyph; its active "A" twin is the accent plate with a white glyph.
namespace Flat {

extern const QColor kAccent;     // the active tab's green
extern const QColor kAccentDark;
extern const QColor kInk;        // glyphs on light plates
extern const QColor kInkSoft;
extern const QColor kPlate;      // light plate
extern const QColor kPlateEdge;
extern const QColor kAlert;      // recording, closing
extern const QColor kWarn;       // password errors
extern const QColor kWhite;

// Draws into a transparent canvas of the given size.
using Draw = std::function<void(QPainter&, const QRectF& area)>;
QImage paint(QSize size, const Draw& draw);

// A glyph drawn into a box with one colour.
using Glyph = std::function<void(QPainter&, const QRectF& box, const QColor& ink)>;

enum class Face { Normal, Active };

// A rounded plate filling the area, normal or active.
void plate(QPainter& p, const QRectF& area, Face face, qreal radius, const QColor& active = kAccent);

// "<name>.png" and "<name>A.png": the glyph on a plate, normal and active.
void buttonPair(ImageSet& set, const QString& name, QSize size, const Glyph& glyph,
                qreal radius = 3, const QColor& active = kAccent);

// Strokes shared by the areas; each fills the given box.
QPen stroke(const QColor& ink, qreal width);
void chevron(QPainter& p, const QRectF& box, qreal degrees, const QColor& ink, qreal width);
void arrow(QPainter& p, const QRectF& box, qreal degrees, const QColor& ink);
void triangle(QPainter& p, const QRectF& box, qreal degrees, const QColor& ink);
void plus(QPainter& p, const QRectF& box, const QColor& ink, qreal width);
void minus(QPainter& p, const QRectF& box, const QColor& ink, qreal width);
void cross(QPainter& p, const QRectF& box, const QColor& ink, qreal width);
void camera(QPainter& p, const QRectF& box, const QColor& ink);
void speaker(QPainter& p, const QRectF& box, const QColor& ink);

// A vertical gradient band, for title bands and backdrops.
QImage band(QSize size, const QColor& top, const QColor& bottom);

} // namespace Flat

#endif // FLAT_H
