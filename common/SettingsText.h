#ifndef SETTINGSTEXT_H
#define SETTINGSTEXT_H

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// A settings file's text read as its user wrote it: lines of [section] and
// key=value in UTF-8, ";" or "#" lines as comments. The whole text after "="
// is the value, so ",", ";" and "#" in it are text; quotes and backslash
// escapes read as they always have, and a value they cannot give as
// written makes its line one that cannot be understood.
class SettingsText {
public:
    struct Parsed {
        // "section/key" (the key alone in [General]) to its value; a key
        // given twice has its last value.
        QHash<QString, QString> values;
        // Keys of lines that cannot be understood: taken out of values.
        QSet<QString> badKeys;
        // One text per line that cannot be understood: "line N: key K", or
        // "line N" where it names no key.
        QStringList problems;
    };

    static Parsed parse(const QByteArray& bytes);

    // The value of a line, as written after its "=": blanks at its ends
    // trimmed unless quoted, backslash escapes as in C, everything else
    // (a leading "@" too) as it stands. False for a backslash that starts
    // no escape of those, and for an escape that stands for a NUL or a
    // control character other than the tab.
    static bool value(const QString& written, QString* value);

    // Keys whose value names a folder: one empty or of blanks alone after
    // its quotes makes its line one that cannot be understood.
    static bool isFolderKey(const QString& name);
};

#endif // SETTINGSTEXT_H
