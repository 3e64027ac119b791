// The program's icon for the desktop's menus and task bar: the live view's
// four tiles on the title band's slate, one of them the accent tile with a
// camera. Drawn at each size, so that the small ones stay crisp.
#include "Flat.h"
#include "ImageSet.h"

#include <QLinearGradient>

#include <cmath>

using namespace Flat;

namespace {

QImage icon(int size)
{
    return paint(QSize(size, size), [size](QPainter& p, const QRectF& area) {
        const qreal s = size;
        const QRectF back = area.adjusted(s * 0.04, s * 0.04, -s * 0.04, -s * 0.04);
        QLinearGradient g(back.topLeft(), back.bottomLeft());
        g.setColorAt(0, QColor(52, 71, 79));
        g.setColorAt(1, QColor(34, 47, 53));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(back, s * 0.18, s * 0.18);

        // Whole pixels for the tiles and their gap, so that 32 px stays sharp.
        const qreal gap = std::max(1.0, std::round(s * 0.05));
        const qreal inset = std::round(s * 0.17);
        const qreal tile = std::floor((s - 2 * inset - gap) / 2);
        const qreal left = std::round((s - 2 * tile - gap) / 2);
        const qreal radius = std::max(1.0, s * 0.04);
        for (int i = 0; i < 4; ++i) {
            const QRectF cell(left + (i % 2) * (tile + gap), left + (i / 2) * (tile + gap), tile, tile);
            p.setPen(Qt::NoPen);
            p.setBrush(i == 0 ? kAccent : QColor(150, 165, 174));
            p.drawRoundedRect(cell, radius, radius);
            if (i == 0)
                camera(p, cell.adjusted(tile * 0.18, tile * 0.22, -tile * 0.18, -tile * 0.16), kWhite);
        }
    });
}

void paintDesktopImages(ImageSet& set)
{
    for (int size : {32, 48, 64, 128, 256})
        set.addIcon(icon(size));
}

} // namespace

IMAGEGEN_AREA(paintDesktopImages)
