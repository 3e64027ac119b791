/*
 * Stateless geometry: bars and area work in logical pixels from the top left, and glRect turns
 * such rectangles into what GL's scissor and viewport take.
 */
#include "liveview/TileFrame.h"

#include <cmath>

std::array<QRect, 4> TileFrame::bars(const QRect& rect)
{
    const int x = rect.x();
    const int y = rect.y();
    const int w = rect.width();
    const int h = rect.height();
    if (w < 2 || h < 2)
        return {};
    return {QRect(x + 1, y, w - 1, 1), QRect(x + 1, y + h - 2, w - 1, 1), QRect(x + 1, y, 1, h - 1),
            QRect(x + w - 1, y, 1, h - 1)};
}

QRect TileFrame::area(const QRect& rect)
{
    return QRect(rect.x() + 1, rect.y(), rect.width() - 1, rect.height() - 1);
}

QRect TileFrame::glRect(const QRect& logical, qreal ratio, int height)
{
    // Edges are rounded rather than sizes, so neighbours still meet at fractional ratios: at ratio
    // 1.5 and height 100, (1, 0, 99, 1) becomes (2, 148, 148, 2).
    const int x = int(std::lround(logical.x() * ratio));
    const int y = int(std::lround(logical.y() * ratio));
    const int right = int(std::lround((logical.x() + logical.width()) * ratio));
    const int bottom = int(std::lround((logical.y() + logical.height()) * ratio));
    const int h = int(std::lround(height * ratio));
    return QRect(x, h - bottom, right - x, bottom - y);
}
