#ifndef STANDALONESTART_H
#define STANDALONESTART_H

#include <QSize>
#include <QString>

// What a start as an ordinary window does with its command line: with no
// argument the control waits at the login screen for the default recorder;
// with arguments (address, user, password) it logs in at once. A given
// argument replaces its default even when it is empty.
struct StandaloneStart {
    QString url;          // handed to InitCoravel
    bool login = false;   // LoginCoravel right after InitCoravel
    QString user;         // "admin" unless given
    QString password;     // the default device password unless given
    QSize size;           // invalid: the form's own size

    static StandaloneStart fromArguments(int argc, const char* const argv[]);
};

#endif // STANDALONESTART_H
