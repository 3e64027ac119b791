// Whether live tiles draw pictures, as the user sees it: a picture of the
// tile's stream drawn and the waiting animation hidden. The grid repaints
// every tile every 40 ms, and a paint without a picture for a while shows
// the animation.
#ifndef TILEDRAWING_H
#define TILEDRAWING_H

#include "liveview/MainviewVideoWidget.h"
#include "liveview/VideoForm.h"

#include <QDateTime>
#include <QLabel>
#include <QMovie>
#include <QStringList>

inline bool drawing(VideoForm* tile)
{
    // Before its first paint a tile shows no animation either.
    if (!tile->hasPicture())
        return false;
    for (QLabel* label : tile->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (label->movie())
            return label->isHidden();
    }
    return false;
}

// The indexes of the first count tiles that do not draw, as a text.
inline QString tilesNotDrawing(MainviewVideoWidget* grid, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i) {
        if (!drawing(grid->getTile(i)))
            out << QString::number(i);
    }
    return out.join(QLatin1Char(' '));
}

// The first count tiles' clocks run ms ahead of the system's: their silence
// watch sees a silence that long sooner.
inline void moveClocks(MainviewVideoWidget* grid, int count, qint64 ms)
{
    for (int i = 0; i < count; ++i)
        grid->getTile(i)->setClock([ms] { return QDateTime::currentMSecsSinceEpoch() + ms; });
}

// The first count tiles' clocks run factor times as fast as the system's
// from now on: a silence looks factor times as long to them, however late
// the last picture on its way came.
inline void speedUpClocks(MainviewVideoWidget* grid, int count, int factor)
{
    const qint64 from = QDateTime::currentMSecsSinceEpoch();
    for (int i = 0; i < count; ++i)
        grid->getTile(i)->setClock(
            [from, factor] { return from + (QDateTime::currentMSecsSinceEpoch() - from) * factor; });
}

#endif // TILEDRAWING_H
