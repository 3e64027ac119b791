#ifndef SETTINGSFILECHECK_H
#define SETTINGSFILECHECK_H

#include <QHash>
#include <QSet>
#include <QString>

// A settings file as the program reads it: its values, and what of it
// cannot be used: the file as a whole when it cannot be read (it is no
// regular file, or far too large), or single lines that are neither empty,
// a comment, a [section] nor key=value in UTF-8 without control characters.
// Each finding goes to stderr once per process, however often the file is
// looked at.
class SettingsFileCheck {
public:
    struct Result {
        bool readable = true;   // a missing file counts as readable and empty
        QSet<QString> badKeys;  // "section/key" (the key alone in [General])
        QHash<QString, QString> values; // every other key of the file
    };

    // Far above any settings file a person writes: more is not read.
    static constexpr qint64 kMaxBytes = 1024 * 1024;

    // The file's values and findings, said on stderr the first time. The
    // file is read at each call, its parse kept while its text stays the
    // same. Never waits for a FIFO or a device: only a regular file is read.
    static Result check(const QString& path);

    // Writes the line to stderr unless it was written before, its control
    // characters escaped (its names come from outside).
    static void sayOnce(const QString& line);
};

#endif // SETTINGSFILECHECK_H
