#ifndef DOWNLOADFILENAMES_H
#define DOWNLOADFILENAMES_H

#include <QString>

// The names of a download's files. A download is named after the clock
// ("yyyyMMddHHmmss.mp4", then "_1", "_2"... when that is taken) and written
// as NAME.mp4.part until it ends well; a name is free when neither it nor
// its ".part" exists, so that two downloads of one second get two files.
// A final name is never written over.
class DownloadFileNames {
public:
    static constexpr const char* kExtension = ".mp4";
    static constexpr const char* kPartSuffix = ".part";

    // The first free name from n = from on, with its n: folder + base +
    // ".mp4" for n 0, folder + base + "_n.mp4" after it; empty when none is
    // free within a sane count.
    static QString firstFree(const QString& folder, const QString& base, int from, int* index);

    // The part file renamed to its name without ".part", or to the next
    // free "_N" when that name was taken meanwhile; never over a file.
    // The final name, or empty when it could not be renamed.
    static QString finish(const QString& partPath);
};

#endif // DOWNLOADFILENAMES_H
