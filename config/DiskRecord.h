#ifndef DISKRECORD_H
#define DISKRECORD_H

// One disk of the recorder's disk list (reply 3500). Fields the reply does
// not name stay as here.
struct DiskRecord {
    int DevIndex = 0;     // sent back in the format request
    int VerifyMark = 0;   // sent back in the format request
    char DevName[64] = {}; // as it came, cut to 63 bytes
    int Mounted = 0;
    int Total = 0;   // MB
    int Used = 0;    // MB
    int Status = -1; // 0..8; -1 when the reply gave none
};

#endif // DISKRECORD_H
