#ifndef USERRECORD_H
#define USERRECORD_H

// One account of the recorder (replies 2510, requests 2530): zero-terminated
// fields of at most 31 bytes each.
struct UserRecord {
    char username[32] = {};
    char password[32] = {};
    char loginStat[32] = {}; // "1": logged in locally
    char status[32] = {}; // "1": enabled
    char email[32] = {};
    char localAuthority[32] = {}; // one '0' or '1' per right
    char remoteAuthority[32] = {};
};

#endif // USERRECORD_H
