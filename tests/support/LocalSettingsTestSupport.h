// The local settings page driven as the user does: each Browse answered
// with a chosen folder.
#ifndef LOCALSETTINGSTESTSUPPORT_H
#define LOCALSETTINGSTESTSUPPORT_H

#include "common/FolderPicker.h"
#include "common/QLocalConfig.h"

#include <QPushButton>
#include <QtTest>

#include <utility>

// False when a Browse button is missing.
inline bool browseLocalFolders(QLocalConfig* page, const QString& manual, const QString& shots,
                               const QString& backup)
{
    QString answer;
    FolderPicker::setHook([&](const QString&, const QString&) { return answer; });
    const std::pair<QString, const char*> browse[] = {
        {manual, "m_btnManualRecord"}, {shots, "m_btnScreenShot"}, {backup, "m_btnRecordBackup"}};
    bool found = true;
    for (const auto& b : browse) {
        answer = b.first;
        auto* button = page->findChild<QPushButton*>(QLatin1String(b.second));
        if (button)
            QTest::mouseClick(button, Qt::LeftButton);
        found = found && button;
    }
    FolderPicker::setHook(nullptr);
    return found;
}

#endif // LOCALSETTINGSTESTSUPPORT_H
