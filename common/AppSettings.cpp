#include "common/AppSettings.h"

#include "coravel_defaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>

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
        QMutexLocker lock(&g_fileLock);
        if (!g_file.isEmpty())
            return g_file;
    }
    return QCoreApplication::applicationDirPath() + QStringLiteral("/coravel.ini");
}

QString AppSettings::value(const char* key, const char* fallback)
{
    QSettings settings(file(), QSettings::IniFormat);
    return settings.value(QLatin1String(key), QString::fromUtf8(fallback)).toString();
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
    return value("device/defaultAddress", CORAVEL_DEFAULT_RECORDER_IP);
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
    return value("cloud/password", defaultPassword().toUtf8().constData());
}

QString AppSettings::deviceId()
{
    return QStringLiteral(CORAVEL_DEVICE_ID);
}

QString AppSettings::defaultLocalFolder()
{
    QString folder = value("local/defaultFolder", "");
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/Coravel/");
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}
