// What a live recording's files show while the library writes them.
#ifndef RECORDINGFILE_H
#define RECORDINGFILE_H

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

// Whether pictures of a recording reached its file: a fragmented MP4 gets
// its first fragment once the next key frame starts one.
inline bool holdsPictures(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.readAll().contains("moof");
}

// The recordings in a folder, by name.
inline QStringList recordingsIn(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.mp4")}, QDir::Files, QDir::Name);
}

// Whether the folder holds a recording with pictures in it.
inline bool recordingHasPictures(const QString& folder)
{
    const QStringList files = recordingsIn(folder);
    return !files.isEmpty() && holdsPictures(folder + QLatin1Char('/') + files.first());
}

#endif // RECORDINGFILE_H
