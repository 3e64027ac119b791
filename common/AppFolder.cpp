/*
 * Holds the application folder in one global; until setAppFolder() has run it is empty, and
 * imagePath() then yields a path starting at "/image/".
 */
#include "common/AppFolder.h"

#include <QMutex>
#include <QMutexLocker>

namespace {
QMutex g_folderLock; // guards g_folder: decoder threads may build paths too
QString g_folder;
}

QString appFolder()
{
    QMutexLocker lock(&g_folderLock);
    return g_folder;
}

void setAppFolder(const QString& folder)
{
    QMutexLocker lock(&g_folderLock);
    g_folder = folder;
}

QString imagePath(const QString& name)
{
    return appFolder() + QStringLiteral("/image/") + name;
}
