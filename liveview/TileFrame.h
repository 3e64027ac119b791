#ifndef TILEFRAME_H
#define TILEFRAME_H

#include <QRect>

#include <array>

// The one-pixel frame of a video tile: the outline of the rectangle from
// (1, 0) to (width - 1, height - 2) of the tile at rect, as four bars
// (top, bottom, left, right) that a GL surface fills with scissored
// clears. Empty for a tile too small to frame.
class TileFrame {
public:
    static std::array<QRect, 4> bars(const QRect& rect);
    // The inside of the outline, bars included.
    static QRect area(const QRect& rect);
    // A rectangle of a GL widget of the given height, in its device pixels
    // with GL's origin (lower left).
    static QRect glRect(const QRect& logical, qreal ratio, int height);
};

#endif // TILEFRAME_H
