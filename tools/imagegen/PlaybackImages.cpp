// The playback window's pictures: the transport bar's buttons (normal,
// active and disabled) and the record-type switches (on and off).
#include "Flat.h"
#include "ImageSet.h"

using namespace Flat;

namespace {

// Every button goes through transportButton, which takes a bare name and a glyph function, so one
// drawing serves the normal, active and disabled pictures. The glyph functions share one signature
// (painter, box, ink) and scale mostly with the box; lambdas fix the direction where a helper
// needs an angle. The switches have no glyph and are painted whole by recordSwitch.
// paintPlaybackImages ties names to drawings and gathers the results in the caller's ImageSet.
const QSize kButton(28, 28);

// "<name>.png", "<name>A.png" and the greyed "<name>D.png".
void transportButton(ImageSet& set, const QString& name, const Glyph& glyph)
{
    buttonPair(set, name, kButton, glyph);
    const qreal inset = kButton.width() * 0.2;
    // buttonPair leaves out the disabled state, so it is painted here with grey ink on a normal
    // plate. The glyph box loses 28 * 0.2 = 5.6 pixels on each side. The lambda holds glyph and
    // inset by reference and must run before this function returns.
    const QImage disabled = paint(kButton, [&](QPainter& p, const QRectF& area) {
        plate(p, area, Face::Normal, 3);
        glyph(p, area.adjusted(inset, inset, -inset, -inset), QColor(190, 194, 198));
    });
    set.addPng(name + QStringLiteral("D.png"), disabled);
}

void playGlyph(QPainter& p, const QRectF& r, const QColor& ink)
{
    triangle(p, r, 0, ink);
}

void pauseGlyph(QPainter& p, const QRectF& r, const QColor& ink)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // The bars span 10 to 40 and 60 to 90 percent of the width, leaving a gap of 20 percent.
    const qreal w = r.width() * 0.3;
    p.drawRect(QRectF(r.left() + r.width() * 0.1, r.top(), w, r.height()));
    p.drawRect(QRectF(r.right() - r.width() * 0.1 - w, r.top(), w, r.height()));
}

void stopGlyph(QPainter& p, const QRectF& r, const QColor& ink)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRect(r.adjusted(1.5, 1.5, -1.5, -1.5));
}

// Two triangles side by side, pointing the given way.
void doubleTriangle(QPainter& p, const QRectF& r, qreal degrees, const QColor& ink)
{
    const qreal w = r.width() / 2;
    // Each box is one pixel wider than half, so the two overlap by 2 pixels around the middle and
    // the triangles read as one sign.
    triangle(p, QRectF(r.left(), r.top(), w + 1, r.height()), degrees, ink);
    triangle(p, QRectF(r.left() + w - 1, r.top(), w + 1, r.height()), degrees, ink);
}

void stepGlyph(QPainter& p, const QRectF& r, qreal degrees, const QColor& ink)
{
    const qreal bar = r.width() * 0.18;
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // An exact comparison works because callers pass the literals 0 or 180; any other angle would
    // put the bar on the left.
    const bool forward = degrees == 0;
    p.drawRect(QRectF(forward ? r.right() - bar : r.left(), r.top(), bar, r.height()));
    triangle(p, QRectF(forward ? r.left() : r.left() + bar, r.top(), r.width() - bar, r.height()), degrees, ink);
}

void fullGlyph(QPainter& p, const QRectF& r, const QColor& ink)
{
    p.setPen(stroke(ink, 1.8));
    // Each corner arm takes 35 percent of the width, leaving 30 percent open between corners in a
    // square box.
    const qreal k = r.width() * 0.35;
    p.drawPolyline(QPolygonF({QPointF(r.left(), r.top() + k), r.topLeft(), QPointF(r.left() + k, r.top())}));
    p.drawPolyline(QPolygonF({QPointF(r.right() - k, r.top()), r.topRight(), QPointF(r.right(), r.top() + k)}));
    p.drawPolyline(QPolygonF({QPointF(r.left(), r.bottom() - k), r.bottomLeft(), QPointF(r.left() + k, r.bottom())}));
    p.drawPolyline(QPolygonF({QPointF(r.right() - k, r.bottom()), r.bottomRight(), QPointF(r.right(), r.bottom() - k)}));
}

void muteGlyph(QPainter& p, const QRectF& r, const QColor& ink)
{
    speaker(p, r, ink);
    p.setPen(stroke(kAlert, 1.8));
    // Drawn after the speaker to lie on top, and in kAlert whatever ink is passed, so the disabled
    // picture keeps that colour too.
    p.drawLine(r.topRight(), r.bottomLeft());
}

// A sliding switch, 24 x 14: the accent track with the knob right when on.
QImage recordSwitch(bool on)
{
    return paint(QSize(24, 14), [&](QPainter& p, const QRectF& area) {
        // Half a pixel in, the one pixel outline falls on whole pixels instead of being cut at the
        // edge.
        const QRectF track = area.adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(on ? kAccentDark : kPlateEdge, 1));
        p.setBrush(on ? kAccent : kPlate);
        p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
        const qreal d = track.height() - 4;
        // On a 24 x 14 area the track is 23 x 13 and the knob 9 wide, so x is 12.5 when on and 2.5
        // when off, 2 pixels from the track's end either way.
        const qreal x = on ? track.right() - 2 - d : track.left() + 2;
        p.setPen(Qt::NoPen);
        p.setBrush(on ? kWhite : kInkSoft);
        p.drawEllipse(QRectF(x, track.top() + 2, d, d));
    });
}

void paintPlaybackImages(ImageSet& set)
{
    transportButton(set, QStringLiteral("pb_play"), playGlyph);
    transportButton(set, QStringLiteral("pb_pause"), pauseGlyph);
    transportButton(set, QStringLiteral("pb_stop"), stopGlyph);
    transportButton(set, QStringLiteral("pb_fast"),
                    [](QPainter& p, const QRectF& r, const QColor& ink) { doubleTriangle(p, r, 0, ink); });
    transportButton(set, QStringLiteral("pb_slow"),
                    [](QPainter& p, const QRectF& r, const QColor& ink) { doubleTriangle(p, r, 180, ink); });
    transportButton(set, QStringLiteral("pb_frame"),
                    [](QPainter& p, const QRectF& r, const QColor& ink) { stepGlyph(p, r, 0, ink); });
    transportButton(set, QStringLiteral("pb_prev"),
                    [](QPainter& p, const QRectF& r, const QColor& ink) { stepGlyph(p, r, 180, ink); });
    // The same drawing as pb_frame, stored under its own name.
    transportButton(set, QStringLiteral("pb_next"),
                    [](QPainter& p, const QRectF& r, const QColor& ink) { stepGlyph(p, r, 0, ink); });
    transportButton(set, QStringLiteral("pb_capture"), camera);
    transportButton(set, QStringLiteral("pb_full"), fullGlyph);
    transportButton(set, QStringLiteral("pb_volume"), speaker);
    transportButton(set, QStringLiteral("pb_mute"), muteGlyph);
    set.addPng(QStringLiteral("pb_switchOn.png"), recordSwitch(true));
    set.addPng(QStringLiteral("pb_switchOff.png"), recordSwitch(false));
}

} // namespace

IMAGEGEN_AREA(paintPlaybackImages)
