// The program's settings with a default local folder of the test's own, so
// that recordings, snapshots and downloads go there while the object lives.
#ifndef RECORDINGSETTINGS_H
#define RECORDINGSETTINGS_H

#include "common/AppSettings.h"

#include <QSettings>
#include <QTemporaryDir>

class RecordingSettings {
public:
    RecordingSettings()
    {
        const QString ini = m_dir.filePath(QStringLiteral("coravel.ini"));
        {
            QSettings settings(ini, QSettings::IniFormat);
            settings.setValue(QStringLiteral("local/defaultFolder"), folder());
        }
        AppSettings::setFile(ini);
    }
    ~RecordingSettings() { AppSettings::setFile(QString()); }
    RecordingSettings(const RecordingSettings&) = delete;
    RecordingSettings& operator=(const RecordingSettings&) = delete;

    bool ok() const { return m_dir.isValid(); }
    // The default local folder; made by the program, or by the test.
    QString folder() const { return m_dir.filePath(QStringLiteral("out")); }

private:
    QTemporaryDir m_dir;
};

#endif // RECORDINGSETTINGS_H
