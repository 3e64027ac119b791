// Runs the bare one-surface program (bench_bare_surface, beside the bench
// that calls it) with a bench's tiles, window, surface and picture size,
// and reads its line: the anchor that a bench prints its own figures beside.
#ifndef BARESURFACERUN_H
#define BARESURFACERUN_H

#include <QRect>
#include <QSize>

struct BareFigures {
    bool ok = false;
    double paints = 0; // per second
    double paintMs = 0;
    double cpu = 0;    // seconds per second
};

struct BareSurfaceRun {
    int tiles = 1;
    QSize window;
    QRect surface; // in the window
    QSize picture;
    int intervalMs = 40;

    // Runs it for seconds (after its own warm-up); ok false when it did not
    // run or its line was not read.
    BareFigures run(double seconds) const;
};

#endif // BARESURFACERUN_H
