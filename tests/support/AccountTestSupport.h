// An account record of the tests, its fields in the record's order.
#ifndef ACCOUNTTESTSUPPORT_H
#define ACCOUNTTESTSUPPORT_H

#include "config/UserRecord.h"
#include "device/DeviceRecord.h"

// Fills a user record from seven strings, one copyField call per field. The parameters all have
// the same type, so the compiler accepts two swapped arguments without complaint; callers have to
// follow the order of the signature.
inline UserRecord accountRecord(const char* username, const char* password, const char* loginStat,
                                const char* status, const char* email, const char* localAuthority,
                                const char* remoteAuthority)
{
    UserRecord r;
    copyField(r.username, username);
    copyField(r.password, password);
    copyField(r.loginStat, loginStat);
    copyField(r.status, status);
    copyField(r.email, email);
    copyField(r.localAuthority, localAuthority);
    copyField(r.remoteAuthority, remoteAuthority);
    return r;
}

#endif // ACCOUNTTESTSUPPORT_H
