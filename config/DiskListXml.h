#ifndef DISKLISTXML_H
#define DISKLISTXML_H

#include "config/DiskRecord.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <optional>

// A disk as its row shows it.
struct DiskRow {
    DiskRecord record;
    int number = 1;   // shown after "HDD"
    QString usedText; // empty when the reply gave no Used
    QString totalText;
};

// Readers of the disk list (3500) and the storage policy (3502), builders
// of the format (3501) and policy (3503) bodies.
class DiskListXml {
public:
    // The disks in reply order; a disk without DevIndex, or with a Total of
    // 0 (an empty bay), is not listed.
    static QVector<DiskRow> read(const char* xml);
    // 0 overwrite, 1 stop recording; nothing for anything else.
    static std::optional<int> readPolicy(const char* xml);
    // 1 unless the name has a "-" after its first character: then the
    // number after the last "-" (0 when there is none).
    static int diskNumber(const char* name);
    // 1024 MB and more in GB with one decimal, less as the text came.
    static QString sizeText(int mb, const char* text);
    static QByteArray formatBody(const DiskRecord& disk);
    static QByteArray policyBody(int policy);
};

#endif // DISKLISTXML_H
