#ifndef ACCOUNTLISTREADER_H
#define ACCOUNTLISTREADER_H

#include "config/UserRecord.h"

#include <QVector>

// One account element of reply 2510 that has no child nodes of its own.
struct AccountListEntry {
    // Which attributes the account had, one bit each: a missing one leaves
    // its field empty, and the account page shows nothing for it.
    enum Field : unsigned {
        kUsername = 1u << 0,
        kPassword = 1u << 1,
        kLoginStat = 1u << 2,
        kStatus = 1u << 3,
        kEmail = 1u << 4,
        kLocalAuthority = 1u << 5,
        kRemoteAuthority = 1u << 6,
        kAllFields = (1u << 7) - 1,
    };

    UserRecord record;
    unsigned fields = 0;
    // Some attribute's value is exactly "Default": the account page drops
    // such entries, the password warning does not.
    bool hasDefaultValue = false;
};

struct AccountList {
    bool valid = false; // false: not XML, or no element at all
    int maxUserNum = 0; // the root's MaxUserNum; 0 when missing or not a number
    QVector<AccountListEntry> accounts;
};

// Reader of the account list (reply 2510). The text is outside input: values
// longer than a field are cut to it.
class AccountListReader {
public:
    static AccountList read(const char* xml);
};

#endif // ACCOUNTLISTREADER_H
