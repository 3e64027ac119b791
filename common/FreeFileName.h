#ifndef FREEFILENAME_H
#define FREEFILENAME_H

#include <QString>

#include <functional>

// The program's one rule for a file whose name is taken: NAME.ext, then
// NAME_1.ext, NAME_2.ext ... the first that can be had, so that two files
// of one second (downloads, captures) get two names and none is written
// over. The library layers keep a rule of their own.
class FreeFileName {
public:
    // More files of one second than anybody makes.
    static constexpr int kMaxCount = 1000;

    // What a try of one name found.
    enum class Claim {
        Got,     // the name is had
        Taken,   // another file has it: the next count is tried
        Refused, // not for being taken (the folder refuses it): no other is tried
    };
    using Try = std::function<Claim(const QString& path)>;

    // stem + extension for n 0, stem + "_n" + extension after it.
    static QString numbered(const QString& stem, int n, const QString& extension);
    // The first numbered name from n = from on, below kMaxCount, that the
    // try gets, with its n; empty when one is refused or none is had.
    static QString first(const QString& stem, const QString& extension, int from, const Try& claim,
                         int* index = nullptr);
    // A numbered stem read back: "NAME_12" gives NAME and 12, a stem
    // without a count itself and 0.
    static int countOf(const QString& stem, QString* base);
    // Whether a file holds the path; a link counts, a dangling one too.
    static bool taken(const QString& path);
};

#endif // FREEFILENAME_H
