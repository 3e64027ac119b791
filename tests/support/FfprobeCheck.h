// A recording or download read back by ffprobe, as a user's player would.
#ifndef FFPROBECHECK_H
#define FFPROBECHECK_H

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

// What ffprobe reads in a file: its video stream's codec, its lengths and
// its packets.
struct FfprobeFacts {
    bool read = false;
    QString codec;
    double formatSeconds = -1;
    double streamSeconds = -1;
    int packets = 0;
    bool whole = false; // no complaint: the file ends where a fragment does
};

inline FfprobeFacts ffprobe(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("ffprobe"),
            {"-v", "error", "-select_streams", "v:0", "-count_packets", "-show_entries",
             "format=duration:stream=codec_name,duration,nb_read_packets", "-of", "json", path});
    FfprobeFacts out;
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return out;
    const QJsonObject root = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    const QJsonArray streams = root.value("streams").toArray();
    if (streams.isEmpty())
        return out;
    const QJsonObject video = streams.first().toObject();
    out.read = true;
    out.whole = p.readAllStandardError().trimmed().isEmpty();
    out.codec = video.value("codec_name").toString();
    out.streamSeconds = video.value("duration").toString("-1").toDouble();
    out.packets = video.value("nb_read_packets").toString().toInt();
    out.formatSeconds = root.value("format").toObject().value("duration").toString("-1").toDouble();
    return out;
}

inline QString describe(const FfprobeFacts& p)
{
    return QStringLiteral("read %1, whole %5, %6, format %2 s, stream %3 s, %4 packets")
        .arg(p.read)
        .arg(p.formatSeconds)
        .arg(p.streamSeconds)
        .arg(p.packets)
        .arg(p.whole)
        .arg(p.codec);
}

// Empty when ffprobe reads the file without complaint and finds H.264
// pictures in it; else the file and what is wrong.
inline QString unplayable(const QString& path)
{
    const FfprobeFacts p = ffprobe(path);
    if (p.read && p.whole && p.codec == QLatin1String("h264") && p.packets > 0)
        return QString();
    return path + ": " + describe(p);
}

#endif // FFPROBECHECK_H
