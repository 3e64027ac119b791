#ifndef USERRECORD_H
#define USERRECORD_H

// One account of the recorder (replies 2510, requests 2530): zero-terminated
// fields of at most 31 bytes each.
struct UserRecord {
    static constexpr int kFieldSize = 32;

    char username[kFieldSize] = {};
    char password[kFieldSize] = {};
    char loginStat[kFieldSize] = {}; // "1": logged in locally
    char status[kFieldSize] = {}; // "1": enabled
    char email[kFieldSize] = {};
    char localAuthority[kFieldSize] = {}; // one '0' or '1' per right
    char remoteAuthority[kFieldSize] = {};
};

#endif // USERRECORD_H
