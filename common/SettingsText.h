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
// escapes read as they always have.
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
    // trimmed unless quoted, backslash escapes as in C, "@@" for "@".
    static QString value(const QString& written);
};

#endif // SETTINGSTEXT_H
