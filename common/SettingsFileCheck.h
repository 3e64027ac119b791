#ifndef SETTINGSFILECHECK_H
#define SETTINGSFILECHECK_H

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

// What of a settings file cannot be used: the file as a whole when it
// cannot be read, or single lines that are neither empty, a comment, a
// [section] nor key=value in UTF-8 without control characters. Each finding
// goes to stderr once per process, however often the file is looked at.
class SettingsFileCheck {
public:
    struct Result {
        bool readable = true;   // a missing file counts as readable and empty
        QSet<QString> badKeys;  // "section/key" (the key alone in [General])
    };

    // The file's findings, said on stderr the first time; the scan is
    // kept until the file changes.
    static Result check(const QString& path);

    // The scan of a file's bytes: the keys to ignore, and one text per
    // line that cannot be understood ("line N: key K" or "line N").
    static QStringList scan(const QByteArray& bytes, QSet<QString>* badKeys);

    // Writes the line to stderr unless it was written before.
    static void sayOnce(const QString& line);
};

#endif // SETTINGSFILECHECK_H
