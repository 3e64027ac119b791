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
// escapes read as in C, and a value they cannot give as written, or one
// its key cannot take, makes its line one that cannot be understood.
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
    // no escape of those, for an escape that stands for a NUL, a control
    // character other than the tab, a lone surrogate or nothing in Unicode,
    // and for a quote left open.
    static bool value(const QString& written, QString* value);

    // Whether the program can take the value for its key as it stands: a
    // folder that names one, a recorder address as the command line takes
    // it, a password or user that the login holds whole. Any other value
    // makes its line one that cannot be understood.
    static bool isUsable(const QString& name, const QString& value);
};

#endif // SETTINGSTEXT_H
