/*
 * Builds the account request bodies from a full user record or a bare user name. Both public
 * methods turn their values into attribute lines through line and pass them to account, which adds
 * the fixed envelope and keeps the order given.
 */
#include "config/UserConfigBody.h"

#include "common/TextHelpers.h"

#include <QList>

#include <cstring>

namespace {

// A field up to its terminating zero, never past its end.
QByteArray field(const char (&f)[UserRecord::kFieldSize])
{
    // The bound is the array size, so a field without a terminating zero yields its 32 bytes and
    // no more.
    return QByteArray(f, int(strnlen(f, sizeof(f))));
}

QByteArray line(const char* name, const QByteArray& value)
{
    // Values are escaped here, so callers pass them raw; the name goes out as it is.
    return QByteArray(name) + "=\"" + xmlEscaped(value, XmlEscapeApostrophe) + '"';
}

QByteArray account(const QList<QByteArray>& attributes)
{
    QList<QByteArray> lines{"<UserConfig>", "<Account"};
    lines += attributes;
    lines += {"/>", "</UserConfig>"};
    QByteArray body;
    for (int i = 0; i < lines.size(); ++i) {
        if (i)
            body += "\r\n";
        body += lines[i];
    }
    return body;
}

} // namespace

QByteArray UserConfigBody::addOrEdit(const UserRecord& r, int operationType)
{
    return account({line("OperationType", QByteArray::number(operationType)),
                    line("Username", field(r.username)), line("Password", field(r.password)),
                    line("Status", field(r.status)), line("LoginStat", field(r.loginStat)),
                    line("Email", field(r.email)), line("LocalAuthority", field(r.localAuthority)),
                    line("RemoteAuthority", field(r.remoteAuthority))});
}

QByteArray UserConfigBody::remove(const char* username)
{
    // A null name goes out as an empty Username.
    return account({line("OperationType", QByteArray::number(kDelete)),
                    line("Username", QByteArray(username ? username : ""))});
}
