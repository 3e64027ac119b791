// The recorder's accounts: who may log in, with which rights; the account
// list (2510) and the account writes (2530).
#ifndef VEXANET_ACCOUNTS_H
#define VEXANET_ACCOUNTS_H

#include "Domain.h"
#include "SimProfile.h"

#include <string>
#include <vector>

namespace vexanet {

class Accounts : public Domain {
public:
    explicit Accounts(const SimProfile& profile);

    // The account of user and password when it may log in.
    const SimAccount* checkLogin(const std::string& user, const std::string& password) const;
    // Remote right 1..10 of a user; the first account (the recorder's
    // administrator) holds all of them whatever its rights text says.
    bool hasRemoteRight(const std::string& user, int right) const;

    // The accounts as the recorder lists them: LoginStat "1" for a login
    // at its own screen, "2" for one over the network, "0" for none; the
    // unused places as accounts of "Default" values when the profile asks.
    int list(const Request& r, Replies& out);
    // Add (OperationType 1), delete (2) or change (3) one account.
    int write(const Request& r, Replies& out);

    void restore(Recovery kind) override;

private:
    const std::vector<SimAccount> m_profileAccounts;
    std::vector<SimAccount> m_accounts;
    const int m_maxUsers;
    const bool m_freeSlots;
};

} // namespace vexanet

#endif
