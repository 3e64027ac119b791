#ifndef APPSETTINGS_H
#define APPSETTINGS_H

#include <QString>

// The program's own settings: built-in defaults that coravel.ini beside the
// executable may override (keys in the README).
class AppSettings {
public:
    static QString defaultUser();            // "admin"
    static QString defaultPassword();        // device/defaultPassword
    static QString reservedPassword();       // device/reservedPassword, never for "admin"
    static QString exampleEmail();           // device/exampleEmail, of the e-mail hint
    static QString defaultRecorderIp();      // device/defaultAddress
    static QString defaultRecorderAddress(); // "http://" + ip + "/"
    static QString installerServer();        // links/installerServer
    static QString cloudHost();              // cloud/host
    static QString cloudUser();              // cloud/user, "admin"
    static QString cloudPassword();          // cloud/password, the default password
    static QString deviceId();               // the fixed recorder id
    // Default folder of the local settings (ends with '/'): local/defaultFolder
    static QString defaultLocalFolder();

    // Tests point the settings at another file; empty restores the default.
    static void setFile(const QString& path);
    static QString file();

private:
    static QString value(const char* key, const char* fallback);
};

#endif // APPSETTINGS_H
