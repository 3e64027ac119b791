#ifndef COMMANDLINE_H
#define COMMANDLINE_H

#include <QString>
#include <QStringList>

// The program's command line as a Linux user writes it: -h and --help,
// --version, "--" before arguments that begin with "-", and the recorder's
// address, user and password. The server switches never get here (the
// module's start routine takes them first, before any "--") unless help or
// the version is asked for, which win over them. Plain text and QtCore
// only, so that it is answered before anything needs a display, and the
// manual page is made from the same usage text.
struct CommandLine {
    enum Action { Start, Help, Version, Refused };

    Action action = Start;
    // Refused: what is wrong, one line without the program's name.
    QString error;
    // Start: address (its host alone), user and password as given; absent
    // ones are not listed. An argument past the password is refused, and so
    // is one longer than the recorder's record holds.
    QStringList arguments;
    // The arguments without the program's name.
    static CommandLine parse(const QStringList& args);
    // argv without the program's name, as text.
    static QStringList argumentsOf(int argc, const char* const argv[]);

    // The arguments without the options QApplication takes for itself
    // (-platform NAME, -style=NAME, -reverse, ...): the line is read once,
    // before Qt starts, as the program would see it after Qt took them, so
    // that an unknown option needs no display to be told.
    static QStringList withoutQtOptions(const QStringList& args);

    static QString usage();
    static QString version();

    // Help and version on standard output (0), a refusal with the usage on
    // standard error (2); -1 for Start, which the window takes.
    int answer() const;
};

#endif // COMMANDLINE_H
