#ifndef FILEHELPERS_H
#define FILEHELPERS_H

#include <QString>

// True when the folder (UTF-8 path) exists afterwards; creates missing parents.
bool makeDirPath(const char* path);

// A text from the recorder made into one safe path component: no separators,
// no "." or ".." and no control characters; empty becomes "_".
QString safePathComponent(const QString& text);

#endif // FILEHELPERS_H
