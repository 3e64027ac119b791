#ifndef APPSETTINGS_H
#define APPSETTINGS_H

#include <QByteArray>
#include <QString>
#include <QVariant>

// What the system information page builds its app QR code from: the
// download address (address + path + "?" + three parameters, the cloud
// login last) and the scramble of the cloud login.
struct AppQrSettings {
    QString address; // scheme and host
    QString path;
    QString packageParam, package;
    QString fixedParam, fixedValue;
    QString loginParam;
    double step = 0;      // of the sine keystream, per byte
    double scale = 0;     // of the sine keystream
    int offsetPeriod = 1; // the offset of byte i is (i % period) * offsetStep
    int offsetStep = 0;
    QByteArray alphabet; // 64 distinct symbols
};

// The program's own settings: built-in defaults that coravel.ini beside the
// executable may override, and the user's own coravel.ini after it (keys in
// the README).
class AppSettings {
public:
    static QString defaultUser();            // "admin"
    static QString defaultPassword();        // device/defaultPassword
    static QString reservedPassword();       // device/reservedPassword, never for "admin"
    static QString exampleEmail();           // device/exampleEmail, of the e-mail hint
    static QString defaultRecorderIp();      // device/defaultAddress, its host alone
    static QString defaultRecorderAddress(); // "http://" + ip + "/"
    static QString installerServer();        // links/installerServer
    static QString cloudHost();              // cloud/host
    static QString cloudUser();              // cloud/user, "admin"
    static QString cloudPassword();          // cloud/password, the default password
    static QString deviceId();               // the fixed recorder id
    // Default folder of the local settings (ends with '/'): local/defaultFolder,
    // "~" and relative folders below the home folder; one longer than the
    // settings record's fields hold is refused (a line on stderr) for
    // ~/Coravel/.
    static QString defaultLocalFolder();
    // The folder a setting names, below home unless absolute, ending in
    // '/'; empty for an empty setting.
    static QString localFolderFrom(const QString& setting, const QString& home);
    // Bytes of a folder's UTF-8 form that the settings record holds.
    static constexpr int kLocalFolderMax = 299;
    // The information page's QR code (qr/...); a value out of its range
    // takes the built-in default.
    static AppQrSettings appQr();
    // The information page's "Get more Information" address: info/moreAddress
    static QString moreInfoAddress();

    // Tests point the file beside the executable elsewhere; empty restores
    // the default.
    static void setFile(const QString& path);
    static QString file();
    // The user's coravel.ini in the user's configuration folder, read after
    // file(): its keys win. Empty without an application name.
    static QString userFile();

private:
    // The value of the file that holds the key; source names that file.
    static QVariant lookup(const QString& key, const QVariant& fallback, QString* source = nullptr);
    static QString value(const char* key, const char* fallback);
};

#endif // APPSETTINGS_H
