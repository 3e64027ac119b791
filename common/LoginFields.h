#ifndef LOGINFIELDS_H
#define LOGINFIELDS_H

#include <QString>

// What a login takes from the command line and the settings alike: the
// recorder's address as a user writes it, and texts that the recorder's
// record holds whole.
class LoginFields {
public:
    // Bytes of UTF-8 in each of the record's address, user and password.
    static constexpr int kMaxBytes = 63;

    // True when the text's UTF-8 fits a field: a cut user or password would
    // fail as a wrong one.
    static bool fits(const QString& text);

    // The host of an address written ADDRESS or http://ADDRESS/ (the scheme
    // in any letter case, the closing slash optional), or false with the
    // reason. The login always uses the recorder's own port, so neither a
    // port nor an IPv6 address can be given; the host must fit its field in
    // lower case, as the login keeps it.
    static bool recorderHost(const QString& address, QString* host, QString* error);
};

#endif // LOGINFIELDS_H
