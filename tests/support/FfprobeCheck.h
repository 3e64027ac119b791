// A recording or download read back by ffprobe, as a user's player would.
#ifndef FFPROBECHECK_H
#define FFPROBECHECK_H

#include <QProcess>
#include <QString>
#include <QStringList>

// Empty when ffprobe reads the file without complaint and finds H.264
// pictures in it; else the file and what is wrong.
inline QString unplayable(const QString& path)
{
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"),
                {"-v", "error", "-count_packets", "-select_streams", "v:0", "-show_entries",
                 "stream=codec_name,nb_read_packets", "-of", "csv=p=0", path});
    if (!probe.waitForFinished(30000))
        return path + ": ffprobe did not finish";
    const QString out = QString::fromLatin1(probe.readAllStandardOutput()).trimmed();
    const QString err = QString::fromLatin1(probe.readAllStandardError()).trimmed();
    const QStringList parts = out.split(',');
    if (probe.exitCode() != 0 || !err.isEmpty() || parts.size() != 2 || parts[0] != "h264"
        || parts[1].toInt() <= 0)
        return path + ": " + out + " " + err;
    return QString();
}

#endif // FFPROBECHECK_H
