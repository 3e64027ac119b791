/*
 * Starts the benchmark program as a child process and turns its printed summary into three
 * numbers. The caller is blocked until the child ends or its time runs out.
 */
#include "BareSurfaceRun.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include <cstdio>

BareFigures BareSurfaceRun::run(double seconds) const
{
    BareFigures f;
    const QStringList args{QStringLiteral("--tiles"), QString::number(tiles),
                           QStringLiteral("--seconds"), QString::number(seconds),
                           QStringLiteral("--window"),
                           QStringLiteral("%1x%2").arg(window.width()).arg(window.height()),
                           QStringLiteral("--surface"),
                           QStringLiteral("%1,%2,%3x%4").arg(surface.x()).arg(surface.y()).arg(surface.width())
                               .arg(surface.height()),
                           QStringLiteral("--picture"),
                           QStringLiteral("%1x%2").arg(picture.width()).arg(picture.height()),
                           QStringLiteral("--interval"), QString::number(intervalMs)};
    QProcess bare;
    bare.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    bare.start(QCoreApplication::applicationDirPath() + QStringLiteral("/bench_bare_surface"), args);
    // The 30 s on top of the measured time leave room for start-up and warm-up. A child that
    // cannot start or overruns this gives ok false.
    if (!bare.waitForFinished(int(seconds * 1000) + 30000))
        return f;
    const QByteArray out = bare.readAllStandardOutput();
    const int at = out.indexOf("paints ");
    // All three numbers must match: a line broken off after the second gives 2, and ok stays false
    // though paints and paintMs are already filled.
    f.ok = at >= 0
        && std::sscanf(out.constData() + at, "paints %lf/s (each draws every tile), paintGL %lf ms each, CPU %lf",
                       &f.paints, &f.paintMs, &f.cpu) == 3;
    return f;
}
