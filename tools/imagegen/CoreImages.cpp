// The control's own pictures: login backdrop, title bands, the common
// button, the close button and the tool-bar tab icons.
#include "Flat.h"
#include "ImageSet.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

using namespace Flat;

namespace {

// Title band of the control (drawn scaled to width x 40): a plain vertical
// gradient, so that no width distorts it, with an accent line at the foot.
QImage mainTitle()
{
    QImage image = band(QSize(1280, 40), QColor(52, 71, 79), QColor(34, 47, 53));
    QPainter p(&image);
    p.fillRect(QRect(0, 38, 1280, 2), kAccent);
    return image;
}

// Title band of the dialogs (scaled to width x 27).
QImage dialogTitle(const QColor& top, const QColor& bottom)
{
    QImage image = band(QSize(600, 27), top, bottom);
    QPainter p(&image);
    p.fillRect(QRect(0, 26, 600, 1), kAccent);
    return image;
}

// Backdrop of the login screen, drawn at its own size centred on the
// screen, where the login form (462 x 291) is centred too.
QImage loginBackdrop()
{
    const QSize size(1920, 1080);
    QImage image = band(size, QColor(38, 62, 74), QColor(24, 38, 45));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(size.width() / 2.0, size.height() / 2.0);
    // A soft light behind the form.
    QRadialGradient glow(c, 620);
    glow.setColorAt(0, QColor(90, 150, 120, 90));
    glow.setColorAt(1, QColor(90, 150, 120, 0));
    p.fillRect(image.rect(), glow);
    // Two wide arcs, quiet shapes at the edges.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 18), 60));
    p.drawEllipse(QPointF(-120, size.height() + 80), 700, 700);
    p.setPen(QPen(QColor(30, 168, 57, 40), 36));
    p.drawEllipse(QPointF(size.width() + 160, -140), 620, 620);
    // The frame the form sits in, with an accent strip along its top.
    const QRectF frame(c.x() - 462 / 2.0 - 16, c.y() - 291 / 2.0 - 16, 462 + 32, 291 + 32);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawRoundedRect(frame.translated(0, 8), 10, 10);
    p.setBrush(QColor(255, 255, 255, 46));
    p.drawRoundedRect(frame, 10, 10);
    p.setBrush(kAccent);
    p.drawRoundedRect(QRectF(frame.left(), frame.top(), frame.width(), 6), 3, 3);
    return image;
}

// The common push button (91 x 23 and the like; the button writes its text
// over it in black).
void commonButton(ImageSet& set)
{
    for (bool active : {false, true}) {
        const QImage image = paint(QSize(91, 23), [&](QPainter& p, const QRectF& area) {
            QLinearGradient g(0, 0, 0, area.height());
            g.setColorAt(0, active ? QColor(120, 214, 138) : QColor(250, 251, 252));
            g.setColorAt(1, active ? QColor(70, 190, 96) : QColor(222, 227, 231));
            p.setPen(QPen(active ? kAccentDark : kPlateEdge, 1));
            p.setBrush(g);
            p.drawRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        });
        set.addPng(active ? QStringLiteral("btnCommonA.png") : QStringLiteral("btnCommon.png"), image);
    }
}

// The dialogs' close button: a cross, red plate when pointed at.
void closeButton(ImageSet& set)
{
    for (bool active : {false, true}) {
        const QImage image = paint(QSize(27, 27), [&](QPainter& p, const QRectF& area) {
            if (active) {
                p.setPen(Qt::NoPen);
                p.setBrush(kAlert);
                p.drawRoundedRect(area.adjusted(2, 2, -2, -2), 4, 4);
            }
            cross(p, area.adjusted(8.5, 8.5, -8.5, -8.5), active ? kWhite : kInk, 2.2);
        });
        set.addPng(active ? QStringLiteral("mw_closeA.png") : QStringLiteral("mw_close.png"), image);
    }
}

// Tab icons, 20 x 20, on the dark title band (normal: light grey outline)
// and on the current tab's green (active: white, filled).
using TabGlyph = void (*)(QPainter&, const QRectF&, const QColor&, bool filled);

void liveGlyph(QPainter& p, const QRectF& r, const QColor& ink, bool filled)
{
    // Four screens.
    const qreal s = (r.width() - 2) / 2;
    for (int i = 0; i < 4; ++i) {
        const QRectF cell(r.left() + (i % 2) * (s + 2), r.top() + (i / 2) * (s + 2), s, s);
        if (filled) {
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            p.drawRoundedRect(cell, 1.5, 1.5);
        } else {
            p.setPen(stroke(ink, 1.4));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(cell.adjusted(0.7, 0.7, -0.7, -0.7), 1.5, 1.5);
        }
    }
}

void playbackGlyph(QPainter& p, const QRectF& r, const QColor& ink, bool filled)
{
    // A play mark in a ring.
    p.setPen(stroke(ink, 1.6));
    p.setBrush(filled ? QBrush(ink) : Qt::NoBrush);
    p.drawEllipse(r.adjusted(0.8, 0.8, -0.8, -0.8));
    triangle(p, r.adjusted(6, 5, -4, -5), 0, filled ? QColor(30, 168, 57) : ink);
}

void devicesGlyph(QPainter& p, const QRectF& r, const QColor& ink, bool)
{
    camera(p, r.adjusted(0, 2, 0, -1), ink);
}

void gearGlyph(QPainter& p, const QRectF& r, const QColor& ink, bool filled)
{
    const QPointF c = r.center();
    const qreal outer = r.width() / 2, inner = outer * 0.72;
    QPainterPath gear;
    for (int i = 0; i < 16; ++i) {
        const qreal a = i * M_PI / 8;
        const qreal rad = (i % 2 == 0) ? outer : inner;
        const qreal a0 = a - M_PI / 16, a1 = a + M_PI / 16;
        const QPointF p0(c.x() + rad * std::cos(a0), c.y() + rad * std::sin(a0));
        const QPointF p1(c.x() + rad * std::cos(a1), c.y() + rad * std::sin(a1));
        if (i == 0)
            gear.moveTo(p0);
        else
            gear.lineTo(p0);
        gear.lineTo(p1);
    }
    gear.closeSubpath();
    gear.addEllipse(c, outer * 0.32, outer * 0.32);
    gear.setFillRule(Qt::OddEvenFill);
    if (filled) {
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
    } else {
        p.setPen(stroke(ink, 1.3));
        p.setBrush(Qt::NoBrush);
    }
    p.drawPath(gear);
}

void slidersGlyph(QPainter& p, const QRectF& r, const QColor& ink, bool filled)
{
    // Three sliders: the local settings.
    for (int i = 0; i < 3; ++i) {
        const qreal y = r.top() + 3 + i * (r.height() - 6) / 2;
        p.setPen(stroke(ink, 1.6));
        p.drawLine(QPointF(r.left() + 1, y), QPointF(r.right() - 1, y));
        const qreal knob = r.left() + r.width() * (0.25 + 0.25 * ((i * 2) % 3));
        p.setBrush(filled ? QBrush(ink) : QBrush(QColor(34, 47, 53)));
        p.drawEllipse(QPointF(knob, y), 2.6, 2.6);
    }
}

void personGlyph(QPainter& p, const QRectF& r, const QColor& ink, bool filled)
{
    p.setPen(filled ? Qt::NoPen : stroke(ink, 1.5));
    p.setBrush(filled ? QBrush(ink) : Qt::NoBrush);
    p.drawEllipse(QPointF(r.center().x(), r.top() + r.height() * 0.3), r.width() * 0.2, r.width() * 0.2);
    QPainterPath body;
    body.moveTo(r.left() + 2, r.bottom() - 0.5);
    body.cubicTo(r.left() + 2, r.top() + r.height() * 0.5, r.right() - 2, r.top() + r.height() * 0.5,
                 r.right() - 2, r.bottom() - 0.5);
    body.closeSubpath();
    p.drawPath(body);
}

void searchGlyph(QPainter& p, const QRectF& r, const QColor& ink, bool filled)
{
    // A page under a magnifier: the about and log tab.
    const QPointF c(r.left() + r.width() * 0.42, r.top() + r.height() * 0.42);
    const qreal rad = r.width() * 0.3;
    p.setPen(stroke(ink, 1.8));
    p.setBrush(filled ? QBrush(QColor(255, 255, 255, 90)) : Qt::NoBrush);
    p.drawEllipse(c, rad, rad);
    p.setPen(stroke(ink, 2.6));
    p.drawLine(QPointF(c.x() + rad * 0.75, c.y() + rad * 0.75), QPointF(r.right() - 1, r.bottom() - 1));
}

void tabPair(ImageSet& set, const QString& name, TabGlyph glyph)
{
    for (bool active : {false, true}) {
        const QImage image = paint(QSize(20, 20), [&](QPainter& p, const QRectF& area) {
            glyph(p, area.adjusted(1.5, 1.5, -1.5, -1.5), active ? kWhite : QColor(150, 165, 174),
                  active);
        });
        set.addPng(name + (active ? QStringLiteral("A.png") : QStringLiteral(".png")), image);
    }
}

void paintCoreImages(ImageSet& set)
{
    set.addPng(QStringLiteral("login.png"), loginBackdrop());
    set.addPng(QStringLiteral("mw_title.png"), mainTitle());
    set.addPng(QStringLiteral("af_title.png"), dialogTitle(QColor(222, 235, 225), QColor(200, 221, 205)));
    set.addPng(QStringLiteral("drop_title.png"), dialogTitle(QColor(226, 232, 236), QColor(204, 213, 219)));
    commonButton(set);
    closeButton(set);
    tabPair(set, QStringLiteral("tp_MainView"), liveGlyph);
    tabPair(set, QStringLiteral("tp_RemotePlayback"), playbackGlyph);
    tabPair(set, QStringLiteral("tp_DeviceManagement"), devicesGlyph);
    tabPair(set, QStringLiteral("tp_SystemSettings"), gearGlyph);
    tabPair(set, QStringLiteral("tp_SystemConfiguration"), slidersGlyph);
    tabPair(set, QStringLiteral("tp_AccountManagement"), personGlyph);
    tabPair(set, QStringLiteral("tp_LogSearch"), searchGlyph);
}

} // namespace

IMAGEGEN_AREA(paintCoreImages)
