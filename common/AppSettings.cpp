/*
 * Finds the program's settings in the user's file, then in the file beside the executable, then
 * among built-in defaults. Plain getters hand a key and a fallback to value(), which goes through
 * lookup(); those for the recorder address, the local folder and the QR code also check or reshape
 * what they get. lookup() asks SettingsFileCheck anew on each call, so no values are held here.
 * The only state is the path set by setFile(), guarded by a mutex.
 */
#include "common/AppSettings.h"

#include "common/LoginFields.h"
#include "common/SettingsFileCheck.h"

#include "coravel_defaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

namespace {
QMutex g_fileLock; // guards g_file
QString g_file;
}

void AppSettings::setFile(const QString& path)
{
    QMutexLocker lock(&g_fileLock);
    g_file = path;
}

QString AppSettings::file()
{
    {
        // The lock covers just the reading of g_file; the default path is built after its release.
        QMutexLocker lock(&g_fileLock);
        if (!g_file.isEmpty())
            return g_file;
    }
    return QCoreApplication::applicationDirPath() + QStringLiteral("/coravel.ini");
}

QString AppSettings::userFile()
{
    // The configuration folder is named after the application; without a name the file would land
    // in a folder shared with other programs.
    if (QCoreApplication::applicationName().isEmpty())
        return QString();
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/coravel.ini");
}

// The first file that holds the key ends the search, even if its value there is empty. source is
// written only in that case; when the fallback is returned, it keeps what the caller had in it.
QVariant AppSettings::lookup(const QString& key, const QVariant& fallback, QString* source)
{
    for (const QString& path : {userFile(), file()}) {
        if (path.isEmpty())
            continue;
        // A line that cannot be understood takes its key out of this file
        // alone; the other file and the other keys still count.
        const SettingsFileCheck::Result check = SettingsFileCheck::check(path);
        const auto it = check.values.constFind(key);
        if (it != check.values.constEnd()) {
            if (source)
                *source = path;
            return *it;
        }
    }
    return fallback;
}

QString AppSettings::value(const char* key, const char* fallback)
{
    return lookup(QLatin1String(key), QString::fromUtf8(fallback)).toString();
}

QString AppSettings::defaultUser()
{
    return QStringLiteral("admin");
}

QString AppSettings::defaultPassword()
{
    return value("device/defaultPassword", CORAVEL_DEFAULT_PASSWORD);
}

QString AppSettings::reservedPassword()
{
    return value("device/reservedPassword", CORAVEL_RESERVED_PASSWORD);
}

QString AppSettings::exampleEmail()
{
    return value("device/exampleEmail", CORAVEL_EXAMPLE_EMAIL);
}

QString AppSettings::defaultRecorderIp()
{
    // The file's value passed the check when it was read; written
    // http://ADDRESS/, its host is what the login takes.
    const QString address = value("device/defaultAddress", CORAVEL_DEFAULT_RECORDER_IP);
    // A text that recorderHost() does not accept is returned as it stands.
    QString host, error;
    return LoginFields::recorderHost(address, &host, &error) ? host : address;
}

QString AppSettings::defaultRecorderAddress()
{
    return QStringLiteral("http://") + defaultRecorderIp() + QStringLiteral("/");
}

QString AppSettings::installerServer()
{
    return value("links/installerServer", CORAVEL_INSTALLER_SERVER);
}

QString AppSettings::cloudHost()
{
    return value("cloud/host", CORAVEL_CLOUD_HOST);
}

QString AppSettings::cloudUser()
{
    return value("cloud/user", "admin");
}

QString AppSettings::cloudPassword()
{
    // The fallback is itself a lookup: without cloud/password, a device/defaultPassword set in a
    // file counts before the built-in one. The temporary bytes behind constData() live until the
    // whole return expression is done, so the pointer holds during the call.
    return value("cloud/password", defaultPassword().toUtf8().constData());
}

QString AppSettings::deviceId()
{
    return QStringLiteral(CORAVEL_DEVICE_ID);
}

QString AppSettings::localFolderFrom(const QString& setting, const QString& home)
{
    if (setting.isEmpty())
        return QString();
    // Never below the working folder, which is the application folder
    // once installed: "~" and relative folders start at the home folder.
    QString folder = setting;
    // With home "/home/u", both "~/Video" and "Video" give "/home/u/Video/". Only "~" alone or
    // before a slash stands for the home folder; "~x/y" is an ordinary relative name and becomes
    // "/home/u/~x/y/".
    if (folder == QLatin1String("~") || folder.startsWith(QLatin1String("~/")))
        folder = home + folder.mid(1);
    else if (QDir::isRelativePath(folder))
        folder = home + QLatin1Char('/') + folder;
    folder = QDir::cleanPath(folder);
    // cleanPath() removes a closing slash except from the root, so the test keeps "/" from
    // becoming "//".
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString AppSettings::defaultLocalFolder()
{
    const QString builtIn = QDir::homePath() + QStringLiteral("/Coravel/");
    // Filled whenever a file supplies the setting. The message below can rely on it, since a
    // missing setting is empty and has returned before that point.
    QString source;
    const QString setting = lookup(QStringLiteral("local/defaultFolder"), QString(), &source).toString();
    const QString folder = localFolderFrom(setting, QDir::homePath());
    if (folder.isEmpty())
        return builtIn;
    // Refused rather than cut: a cut folder is one nobody chose.
    if (folder.toUtf8().size() > kLocalFolderMax) {
        // The limit counts bytes and includes the closing slash: 299 still pass, 300 do not, and a
        // letter outside ASCII takes two or more.
        SettingsFileCheck::sayOnce(QStringLiteral("coravel: %1: local/defaultFolder is longer than %2 bytes "
                                                  "(UTF-8, with its closing \"/\"); %3 is used instead")
                                       .arg(source)
                                       .arg(kLocalFolderMax)
                                       .arg(builtIn));
        return builtIn;
    }
    return folder;
}

AppQrSettings AppSettings::appQr()
{
    // A number outside its limits is replaced by the default, not moved to the nearest limit: a
    // qr/offsetPeriod of 65 gives 5, not 64. Both limits are allowed values; text, infinities and
    // NaN are refused.
    auto number = [](const char* key, double fallback, double low, double high) {
        bool ok = false;
        const double v = lookup(QLatin1String(key), fallback).toDouble(&ok);
        return ok && std::isfinite(v) && v >= low && v <= high ? v : fallback;
    };
    AppQrSettings qr;
    qr.address = value("qr/address", "https://app.coravel.example");
    qr.path = value("qr/path", "/download");
    qr.packageParam = value("qr/packageParam", "pkg");
    qr.package = value("qr/package", "com.coravel.mobile");
    qr.fixedParam = value("qr/fixedParam", "src");
    qr.fixedValue = value("qr/fixedValue", "nvr");
    qr.loginParam = value("qr/loginParam", "dev");
    qr.step = number("qr/step", 0.7, -1000.0, 1000.0);
    qr.scale = number("qr/scale", 100.0, 0.0, 1000000.0);
    // The lower limit of 1 matters because the period is used as a divisor. The conversion to int
    // drops a fraction, so 2.9 becomes 2.
    qr.offsetPeriod = int(number("qr/offsetPeriod", 5, 1, 64));
    qr.offsetStep = int(number("qr/offsetStep", 3, 0, 255));
    static const char kAlphabet[] = "Pn0tq24JYEf5KdQAkemvTiBlGgUZS9wOHLyW-z7_IX8DVsFjMCacNuRpho6rb31x";
    qr.alphabet = value("qr/alphabet", kAlphabet).toLatin1();
    // Symbols that repeat would make two logins look alike; blanks and
    // controls do not belong in an address.
    const bool printable = std::all_of(qr.alphabet.begin(), qr.alphabet.end(),
                                       [](char c) { return c > 32 && c < 127; });
    // A set drops repeats, so 64 entries in it prove that the 64 symbols differ. One bad symbol
    // discards the whole configured alphabet; nothing is patched.
    if (qr.alphabet.size() != 64 || !printable
        || QSet<char>(qr.alphabet.begin(), qr.alphabet.end()).size() != 64)
        qr.alphabet = kAlphabet;
    return qr;
}

QString AppSettings::moreInfoAddress()
{
    return value("info/moreAddress", "www.coravel.example");
}
