#ifndef USERCONFIGBODY_H
#define USERCONFIGBODY_H

#include "config/UserRecord.h"

#include <QByteArray>

// The bodies of the account request 2530: CR LF between the lines, nothing
// after the last one, every value XML-escaped. The bodies carry passwords:
// they go to the recorder and nowhere else.
class UserConfigBody {
public:
    enum Operation { kAdd = 1, kDelete = 2, kChange = 3 };

    // An add (kAdd) or a change (kChange) with every field of the record.
    static QByteArray addOrEdit(const UserRecord& record, int operationType);
    static QByteArray remove(const char* username);
};

#endif // USERCONFIGBODY_H
