// The live page's pictures: the tile's hover buttons and record strip, the
// console bar's split buttons, the list toggle, the device tree's icons, the
// PTZ button band and the wait animation.
#include "Flat.h"
#include "GifWriter.h"
#include "ImageSet.h"

#include <QLinearGradient>
#include <QPainterPath>

#include <cmath>

using namespace Flat;

namespace {

// --- Hover strip of a tile, 20 x 20 over the video: a dark disc with a
// white glyph; active, an accent (or red) disc.
void tileButton(ImageSet& set, const QString& name, const Glyph& glyph, const QColor& active = kAccent)
{
    // Writes both twins. The glyph is white in each and gets a box inset by 5, about 10 x 10
    // pixels; only the disc's colour tells them apart.
    for (bool on : {false, true}) {
        const QImage image = paint(QSize(20, 20), [&](QPainter& p, const QRectF& area) {
            p.setPen(Qt::NoPen);
            p.setBrush(on ? active : QColor(0, 0, 0, 150));
            p.drawEllipse(area.adjusted(0.5, 0.5, -0.5, -0.5));
            glyph(p, area.adjusted(5, 5, -5, -5), kWhite);
        });
        set.addPng(name + (on ? QStringLiteral("A.png") : QStringLiteral(".png")), image);
    }
}

void snapGlyph(QPainter& p, const QRectF& r, const QColor& ink)
{
    // A still camera.
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRoundedRect(QRectF(r.left(), r.top() + 2, r.width(), r.height() - 2), 1.5, 1.5);
    // The offsets are fixed and suit a box 10 wide: 3 pixels, a hump of 4, then 3 again. In a
    // wider box the hump would sit left of centre.
    p.drawRect(QRectF(r.left() + 3, r.top() + 0.5, 4, 2));
    // The lens is translucent black whatever the ink, so it has to be drawn after the body it
    // darkens.
    p.setBrush(QColor(0, 0, 0, 160));
    p.drawEllipse(QPointF(r.center().x(), r.center().y() + 1), 2.2, 2.2);
}

void recordGlyph(QPainter& p, const QRectF& r, const QColor& ink)
{
    p.setPen(stroke(ink, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(r.adjusted(0.3, 0.3, -0.3, -0.3));
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // The dot's radius follows the box width, 2.6 in a box 10 wide, because this glyph serves both
    // the tile buttons and the larger console buttons.
    p.drawEllipse(r.center(), r.width() * 0.26, r.width() * 0.26);
}

void micGlyph(QPainter& p, const QRectF& r, const QColor& ink)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRoundedRect(QRectF(r.center().x() - 2, r.top(), 4, r.height() * 0.62), 2, 2);
    p.setPen(stroke(ink, 1.2));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. The
    // sweep from 200 to 340 degrees passes the bottom at 270 and so cradles the capsule from
    // below.
    p.drawArc(QRectF(r.left() + 1, r.top() + 1, r.width() - 2, r.height() * 0.72), 200 * 16, 140 * 16);
    p.drawLine(QPointF(r.center().x(), r.bottom() - 1.5), QPointF(r.center().x(), r.bottom()));
}

// The record strip's first icon: a red dot in a white ring.
QImage recordStatus()
{
    return paint(QSize(20, 20), [](QPainter& p, const QRectF& area) {
        p.setPen(QPen(kWhite, 2));
        p.setBrush(kAlert);
        p.drawEllipse(area.adjusted(3, 3, -3, -3));
    });
}

// --- Console bar, 24 x 24 on light grey: the split buttons draw the grid
// the split shows; active, the same on the accent plate.
struct Cell {
    // A rectangle in grid units: column and row of its top left corner, then how many columns and
    // rows it spans.
    int c, r, w, h;
};

// Lists the cells of a split and sets its grid size. In the special layouts the number of cells
// equals the split and together they cover the grid exactly.
QVector<Cell> splitCells(int split, int* columns, int* rows)
{
    QVector<Cell> cells;
    auto grid = [&](int n) {
        *columns = *rows = n;
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c)
                cells << Cell{c, r, 1, 1};
    };
    switch (split) {
    case 6:
        *columns = *rows = 3;
        // One double-size cell, two beside it and three below: 1 + 2 + 3 = 6, covering 4 + 2 + 3 =
        // 9 units of the 3 x 3 grid.
        cells << Cell{0, 0, 2, 2} << Cell{2, 0, 1, 1} << Cell{2, 1, 1, 1};
        for (int c = 0; c < 3; ++c)
            cells << Cell{c, 2, 1, 1};
        break;
    case 8:
        *columns = *rows = 4;
        // One triple-size cell, three at its right and a full row of four below make 8.
        cells << Cell{0, 0, 3, 3};
        for (int r = 0; r < 3; ++r)
            cells << Cell{3, r, 1, 1};
        for (int c = 0; c < 4; ++c)
            cells << Cell{c, 3, 1, 1};
        break;
    case 10:
        *columns = 4;
        *rows = 3;
        // Two double-width cells on top and two rows of four make 10.
        cells << Cell{0, 0, 2, 1} << Cell{2, 0, 2, 1};
        for (int r = 1; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                cells << Cell{c, r, 1, 1};
        break;
    case 13:
        *columns = *rows = 4;
        // The loop fills the top and bottom rows, 8 cells; the double-size centre cell and the
        // four at its sides bring it to 13.
        for (int c = 0; c < 4; ++c)
            cells << Cell{c, 0, 1, 1} << Cell{c, 3, 1, 1};
        cells << Cell{0, 1, 1, 1} << Cell{1, 1, 2, 2} << Cell{3, 1, 1, 1} << Cell{0, 2, 1, 1}
              << Cell{3, 2, 1, 1};
        break;
    default:
        // Only perfect squares come out with the right count: 49 gives 7 x 7, while 12 would round
        // to 3 x 3 and nine cells.
        grid(int(std::lround(std::sqrt(double(split)))));
    }
    return cells;
}

// Digits of a 3 x 5 pixel font, for the dense splits' counts.
const char* const kDigits[10] = {"111101101101111", "010110010010111", "111001111100111",
                                 "111001111001111", "101101111001001", "111100111001111",
                                 "111100111101111", "111001001001001", "111101111101111",
                                 "111101111001111"};

// Each digit is 3 units wide and advances by 4, so two digits at scale 2 take 14 x 10 pixels. The
// number must not be negative, since a minus sign has no entry in the table.
void drawNumber(QPainter& p, int number, QPoint at, int scale, const QColor& ink)
{
    const QByteArray text = QByteArray::number(number);
    for (int i = 0; i < text.size(); ++i) {
        const char* bits = kDigits[text.at(i) - '0'];
        // The 15 characters run row by row: k = 7 is column 1 of row 2.
        for (int k = 0; k < 15; ++k)
            if (bits[k] == '1')
                p.fillRect(at.x() + (i * 4 + k % 3) * scale, at.y() + (k / 3) * scale, scale, scale, ink);
    }
}

// The split's own layout on whole pixels, so that every cell stays crisp;
// the dense splits (25 and up) show their count over a faint grid.
QImage splitButton(int split, bool active)
{
    int columns = 1, rows = 1;
    const QVector<Cell> cells = splitCells(split, &columns, &rows);
    const int limit = columns >= 5 ? 18 : 16;
    int unit = 1;
    // Grows the cell while the next size, with one-pixel gaps between cells, still fits the limit.
    // For split 4 a unit of 7 gives 2 * 7 + 1 = 15, and 8 would give 17, over 16. Eight columns
    // stay at the starting unit of 1 and also take 15 pixels.
    while (columns * (unit + 1) + columns - 1 <= limit && rows * (unit + 1) + rows - 1 <= limit)
        ++unit;
    const int w = columns * unit + columns - 1, h = rows * unit + rows - 1;
    const QPoint origin((24 - w) / 2, (24 - h) / 2);
    const QColor ink = active ? kWhite : kInk;
    return paint(QSize(24, 24), [&](QPainter& p, const QRectF& area) {
        plate(p, area, active ? Face::Active : Face::Normal, 3);
        p.setRenderHint(QPainter::Antialiasing, false);
        QColor cellInk = ink;
        if (split >= 25)
            cellInk.setAlpha(110);
        // A cell that spans several units also covers the gaps inside it. In split 6 the unit is
        // 4, so the large cell is 2 * 5 - 1 = 9 pixels wide: 4 + 1 + 4.
        for (const Cell& cell : cells)
            p.fillRect(origin.x() + cell.c * (unit + 1), origin.y() + cell.r * (unit + 1),
                       cell.w * (unit + 1) - 1, cell.h * (unit + 1) - 1, cellInk);
        if (split >= 25) {
            const QColor face = active ? kAccent : kPlate;
            // Clears a patch in the plate's colour so the count is readable over the grid. It
            // leaves one pixel around the 14 x 10 digits, which holds only for two-digit splits at
            // scale 2.
            p.fillRect(4, 6, 16, 12, face);
            drawNumber(p, split, QPoint(5, 7), 2, ink);
        }
    });
}

void fullGlyph(QPainter& p, const QRectF& r, const QColor& ink)
{
    // Four corners pointing out.
    p.setPen(stroke(ink, 1.8));
    // Each arm takes 36% of the width, leaving 28% open between neighbouring corners. Each corner
    // is a single polyline, so its two arms meet in a proper join.
    const qreal k = r.width() * 0.36;
    const QPointF tl = r.topLeft(), tr = r.topRight(), bl = r.bottomLeft(), br = r.bottomRight();
    p.drawPolyline(QVector<QPointF>{tl + QPointF(0, k), tl, tl + QPointF(k, 0)});
    p.drawPolyline(QVector<QPointF>{tr - QPointF(k, 0), tr, tr + QPointF(0, k)});
    p.drawPolyline(QVector<QPointF>{bl - QPointF(0, k), bl, bl + QPointF(k, 0)});
    p.drawPolyline(QVector<QPointF>{br - QPointF(k, 0), br, br - QPointF(0, k)});
}

void stopGlyph(QPainter& p, const QRectF& r, const QColor& ink)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRoundedRect(r.adjusted(1.5, 1.5, -1.5, -1.5), 1.5, 1.5);
}

void patrolGlyph(QPainter& p, const QRectF& r, const QColor& ink)
{
    // A circling arrow: channels in turn.
    p.setPen(stroke(ink, 1.8));
    p.setBrush(Qt::NoBrush);
    const QRectF ring = r.adjusted(1, 1, -1, -1);
    // Starts at 60 degrees and sweeps 280 counter-clockwise to 340, leaving a gap of 80 degrees on
    // the right.
    p.drawArc(ring, 60 * 16, 280 * 16);
    // The arrow head sits on the arc's starting point at 60 degrees. The sine is subtracted
    // because arc angles turn upwards while y grows downwards; changing the arc's start means
    // changing both angles here.
    const QPointF end(ring.center().x() + ring.width() / 2 * std::cos(60 * M_PI / 180),
                      ring.center().y() - ring.height() / 2 * std::sin(60 * M_PI / 180));
    triangle(p, QRectF(end.x() - 3.5, end.y() - 3.5, 7, 7), 150, ink);
}

// --- Toggle of the device list, 10 x 10.
QImage toggle(qreal degrees)
{
    return paint(QSize(10, 10), [degrees](QPainter& p, const QRectF& area) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(150, 160, 167));
        p.drawRoundedRect(area, 2, 2);
        triangle(p, area.adjusted(2.5, 2, -2.5, -2), degrees, kWhite);
    });
}

// --- Device tree icons, 16 x 16.
enum class Badge { None, Play, Record, PlayRecord, Warn };

// A state mark at the icon's lower right: a disc with a white rim.
void badge(QPainter& p, Badge b)
{
    if (b == Badge::None)
        return;
    // The badge has a fixed place for a 16 x 16 canvas and covers what lies beneath, so the icons
    // draw it last.
    const QPointF c(11.5, 11.5);
    // Record and PlayRecord share the alert colour; only the triangle drawn below tells them
    // apart.
    const QColor fill = b == Badge::Play ? QColor(40, 120, 220)
        : b == Badge::Warn               ? kWarn
                                         : kAlert;
    p.setPen(QPen(kWhite, 1.2));
    p.setBrush(fill);
    p.drawEllipse(c, 4.3, 4.3);
    if (b == Badge::Play || b == Badge::PlayRecord)
        triangle(p, QRectF(9.6, 9.2, 4.6, 4.6), 0, kWhite);
    if (b == Badge::Warn) {
        p.setPen(Qt::NoPen);
        p.setBrush(kWhite);
        // A bar with a small square under it forms an exclamation mark.
        p.drawRect(QRectF(10.8, 8.6, 1.5, 3.6));
        p.drawRect(QRectF(10.8, 13.0, 1.5, 1.5));
    }
}

QImage cameraIcon(const QColor& ink, Badge b)
{
    return paint(QSize(16, 16), [&](QPainter& p, const QRectF&) {
        // The camera is kept towards the upper left; the badge overlaps only its lower right part.
        camera(p, QRectF(0.5, 1, 14, 11), ink);
        badge(p, b);
    });
}

QImage recorderIcon(Badge b)
{
    return paint(QSize(16, 16), [&](QPainter& p, const QRectF&) {
        // A recorder box with its light and slots.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 90, 110));
        p.drawRoundedRect(QRectF(0.5, 4, 15, 8), 1.5, 1.5);
        p.setBrush(QColor(110, 230, 140));
        p.drawEllipse(QPointF(3, 8), 1.2, 1.2);
        p.setPen(stroke(QColor(170, 195, 210), 1));
        p.drawLine(QPointF(6, 7), QPointF(13, 7));
        p.drawLine(QPointF(6, 9), QPointF(13, 9));
        badge(p, b);
    });
}

QImage groupIcon()
{
    return paint(QSize(16, 16), [](QPainter& p, const QRectF&) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(222, 170, 60));
        QPainterPath folder;
        folder.moveTo(1, 3.5);
        folder.lineTo(6, 3.5);
        folder.lineTo(7.5, 5);
        folder.lineTo(15, 5);
        folder.lineTo(15, 13.5);
        folder.lineTo(1, 13.5);
        folder.closeSubpath();
        // The darker back with its tab goes first. The lighter front starts at 6.5, below the
        // back's upper edge, so a dark strip stays visible above it.
        p.drawPath(folder);
        p.setBrush(QColor(245, 200, 95));
        p.drawRect(QRectF(1, 6.5, 14, 7));
    });
}

QImage alarmIcon()
{
    return paint(QSize(16, 16), [](QPainter& p, const QRectF&) {
        p.setPen(Qt::NoPen);
        p.setBrush(kAlert);
        QPainterPath bell;
        bell.moveTo(2.5, 12);
        // The two curves mirror each other about x = 8: 2.5 pairs with 13.5, 4.5 with 11.5 and 3
        // with 13. Move points in pairs to keep the bell even.
        bell.cubicTo(4.5, 10, 3, 3, 8, 3);
        bell.cubicTo(13, 3, 11.5, 10, 13.5, 12);
        bell.closeSubpath();
        p.drawPath(bell);
        p.drawEllipse(QPointF(8, 13.2), 1.6, 1.6);
        p.drawEllipse(QPointF(8, 2.4), 1.1, 1.1);
    });
}

// --- The PTZ button under the device list, 217 x 34; the button writes
// "PTZ Control" over it. Up while the panel is closed, down while open.
QImage ptzBand(bool open)
{
    QImage image = band(QSize(217, 34), QColor(246, 248, 249), QColor(219, 224, 228));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRect(0, 0, 217, 1), kPlateEdge);
    p.setPen(Qt::NoPen);
    p.setBrush(open ? kAccent : QColor(150, 160, 167));
    p.drawEllipse(QPointF(196, 17), 9, 9);
    // The 12 x 12 box is centred on the disc at (196, 17), and the sign of the angle flips the
    // chevron between the two states.
    chevron(p, QRectF(190, 11, 12, 12), open ? 90 : -90, kWhite, 2);
    return image;
}

// --- The tile's wait animation: twelve spokes whose brightness turns, on
// transparency, edges smoothed against the dark video behind them.
QByteArray waitAnimation(ImageSet& set)
{
    // Both the number of frames and the number of spokes. The 30 degree step below depends on it
    // being 12, as 12 * 30 closes the circle.
    const int kFrames = 12;
    QVector<QImage> frames;
    for (int f = 0; f < kFrames; ++f) {
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(20, 20);
        for (int s = 0; s < kFrames; ++s) {
            // Adding kFrames keeps the remainder from going negative: frame 0, spoke 11 gives 1.
            // The bright spoke moves on by one each frame, and a frame 12 would equal frame 0, so
            // the loop has no jump.
            const int age = (f - s + kFrames) % kFrames; // 0: the leading spoke
            const double fade = 1.0 - age / double(kFrames);
            // Squaring makes the tail fade quickly at first: age 0 gives 255, age 6 gives 108 and
            // age 11 gives 61. The floor of 60 keeps the oldest spokes visible.
            const int level = int(60 + 195 * fade * fade);
            p.save();
            // Spoke 0 points to twelve o'clock, and since y grows downwards, higher spokes follow
            // clockwise.
            p.rotate(s * 30.0 - 90);
            p.setPen(stroke(QColor(level, level, level), 3.6));
            p.drawLine(QPointF(8.5, 0), QPointF(16, 0));
            p.restore();
        }
        // Painting has to be finished before the pixels are read below.
        p.end();
        // Every spoke is drawn in every frame: the opaque pixels never
        // change, only their grey, so the frames need no disposal.
        QImage over(40, 40, QImage::Format_ARGB32);
        for (int y = 0; y < 40; ++y) {
            const QRgb* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            QRgb* out = reinterpret_cast<QRgb*>(over.scanLine(y));
            for (int x = 0; x < 40; ++x) {
                const int a = qAlpha(in[x]);
                // Premultiplied over a background of grey 24.
                const int g = qMin(255, qRed(in[x]) + (255 - a) * 24 / 255);
                // GIF has no partial opacity, so pixels are made fully opaque or fully clear, at
                // the same half-way cut that encodeGif uses.
                out[x] = a >= 128 ? qRgba(g, g, g, 255) : qRgba(0, 0, 0, 0);
            }
        }
        frames << over;
    }
    QString error;
    // Grey frames hold at most 256 colours, so the palette fits at the latest once the lowest bit
    // is cut, leaving 128. Twelve frames of 8 hundredths make one turn in 0.96 s.
    const QByteArray gif = encodeGif(frames, 8, &error);
    if (gif.isEmpty())
        set.fail(QStringLiteral("images/wait.gif: %1").arg(error));
    return gif;
}

void paintLiveImages(ImageSet& set)
{
    // The wrapper is needed because cross also takes a line width, which a Glyph has no place for;
    // speaker has the right signature and is passed directly.
    tileButton(set, QStringLiteral("vc_close"), [](QPainter& p, const QRectF& r, const QColor& ink) {
        cross(p, r.adjusted(0.5, 0.5, -0.5, -0.5), ink, 1.8);
    }, kAlert);
    tileButton(set, QStringLiteral("vc_snap"), snapGlyph);
    tileButton(set, QStringLiteral("vc_voice"), speaker);
    tileButton(set, QStringLiteral("vc_record"), recordGlyph, kAlert);
    tileButton(set, QStringLiteral("vc_talk"), micGlyph);
    set.addPng(QStringLiteral("RecordStatus.png"), recordStatus());

    buttonPair(set, QStringLiteral("mvc_full"), QSize(24, 24), fullGlyph);
    buttonPair(set, QStringLiteral("mvc_stop"), QSize(24, 24), stopGlyph);
    buttonPair(set, QStringLiteral("mvc_patrol"), QSize(24, 24), patrolGlyph);
    // The radius repeats the default only so that the active colour after it can be given.
    buttonPair(set, QStringLiteral("mvc_record"), QSize(24, 24), recordGlyph, 3, kAlert);
    // Apart from 6, 8, 10 and 13, which have layouts of their own, these must be perfect squares.
    // A new irregular split needs a case in splitCells first.
    for (int split : {1, 4, 6, 8, 9, 10, 13, 16, 25, 36, 49, 64}) {
        set.addPng(QStringLiteral("mvc_%1.png").arg(split), splitButton(split, false));
        set.addPng(QStringLiteral("mvc_%1A.png").arg(split), splitButton(split, true));
    }

    set.addPng(QStringLiteral("mv_leftShow.png"), toggle(180));
    set.addPng(QStringLiteral("mv_leftHide.png"), toggle(0));

    set.addPng(QStringLiteral("icnOnline.png"), cameraIcon(kAccent, Badge::None));
    set.addPng(QStringLiteral("icnOffline.png"), cameraIcon(QColor(160, 168, 174), Badge::None));
    set.addPng(QStringLiteral("icnRecord.png"), cameraIcon(kAccent, Badge::Record));
    set.addPng(QStringLiteral("icnPlay.png"), cameraIcon(kAccent, Badge::Play));
    set.addPng(QStringLiteral("icnPlayRecord.png"), cameraIcon(kAccent, Badge::PlayRecord));
    set.addPng(QStringLiteral("icnErrPwCamera.png"), cameraIcon(QColor(160, 168, 174), Badge::Warn));
    set.addPng(QStringLiteral("icnService.png"), recorderIcon(Badge::None));
    set.addPng(QStringLiteral("icnErrPwService.png"), recorderIcon(Badge::Warn));
    set.addPng(QStringLiteral("icnGroup.png"), groupIcon());
    set.addPng(QStringLiteral("icnAlarm.png"), alarmIcon());

    set.addPng(QStringLiteral("dl_btnUp.png"), ptzBand(false));
    set.addPng(QStringLiteral("dl_btnDown.png"), ptzBand(true));

    const QByteArray gif = waitAnimation(set);
    // An empty result has already been reported through fail, so the file is simply left out.
    if (!gif.isEmpty())
        set.addFile(QStringLiteral("images/wait.gif"), gif);
}

} // namespace

// Defines a static Area whose constructor registers the painter; nothing calls paintLiveImages by
// name. The macro supplies its own semicolon.
IMAGEGEN_AREA(paintLiveImages)
