#ifndef STANDALONESTART_H
#define STANDALONESTART_H

#include <QString>

class Coravel;
struct CommandLine;

// What a start as an ordinary window does with its command line: with no
// argument the control waits at the login screen for the default recorder;
// with arguments (address, user, password) it logs in at once. A given
// argument replaces its default even when it is empty.
struct StandaloneStart {
    QString url;          // handed to InitCoravel
    bool login = false;   // LoginCoravel right after InitCoravel
    QString user;         // "admin" unless given
    QString password;     // the default device password unless given

    // From a command line that starts the window.
    static StandaloneStart fromCommandLine(const CommandLine& line);
    // The same from argv, for a command line known to start the window.
    static StandaloneStart fromArguments(int argc, const char* const argv[]);

    // Starts the control as a window of its own and shows it: at the form's
    // size for the login screen, at the logged-in size when it logs in at
    // once (StandaloneWindow).
    void open(Coravel& control) const;
};

#endif // STANDALONESTART_H
