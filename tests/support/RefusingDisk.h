// The two ways a small disk of the test's own refuses what the program
// writes (tests/support/TmpfsMount.h): it is full, or it is read-only.
#ifndef REFUSINGDISK_H
#define REFUSINGDISK_H

#include <QTest>

// Rows of a data table with the column "readOnly".
inline void addRefusingDiskRows()
{
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("full disk") << false;
    QTest::newRow("read-only folder") << true;
}

#endif // REFUSINGDISK_H
