// Whether live tiles draw pictures, as the user sees it: the waiting
// animation hidden. The grid repaints every tile every 40 ms, and a paint
// without a picture for a while shows the animation.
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

#endif // TILEDRAWING_H
