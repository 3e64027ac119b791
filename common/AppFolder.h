#ifndef APPFOLDER_H
#define APPFOLDER_H

#include <QString>

// The folder of the executable (forward slashes, no closing slash), from
// which images, the translation and the style sheet are loaded.
QString appFolder();
void setAppFolder(const QString& folder);
// appFolder() + "/image/" + name
QString imagePath(const QString& name);

#endif // APPFOLDER_H
