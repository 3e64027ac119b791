/*
 * Keeps the account list in memory, answers login and rights checks from it, renders it for the
 * list reply and applies write requests to it. Position matters: the first entry is the
 * administrator, which write() refuses to delete, disable or strip of rights. The profile's own
 * list stays untouched beside it, as the copy that a full recovery puts back.
 */
#include "Accounts.h"

#include "BodyText.h"

#include <algorithm>

namespace vexanet {

Accounts::Accounts(const SimProfile& profile)
    : m_profileAccounts(profile.accounts), m_accounts(profile.accounts), m_maxUsers(profile.maxUsers),
      m_freeSlots(profile.freeSlots)
{
}

namespace {

// The name and values of an unused account place in the list.
const char kPlaceholder[] = "Default";

const char* loginStatOf(const SimAccount& a, const Request& r)
{
    // Tested first, so an account logged in both at the screen and over the network is listed as
    // "1".
    if (a.localLogin)
        return "1";
    return r.onlineUsers.count(a.user) ? "2" : "0";
}

} // namespace

void Accounts::restore(Recovery kind)
{
    // A simple recovery keeps the logins people use.
    if (kind == Recovery::Full)
        m_accounts = m_profileAccounts;
}

// The result points into m_accounts, so an added or deleted account or a full recovery can leave
// it dangling: use it before any of these. An unknown user, a wrong password and a disabled
// account all give null.
const SimAccount* Accounts::checkLogin(const std::string& user, const std::string& password) const
{
    for (const SimAccount& a : m_accounts)
        if (a.user == user)
            return a.password == password && a.enabled ? &a : nullptr;
    return nullptr;
}

bool Accounts::hasRemoteRight(const std::string& user, int right) const
{
    for (size_t i = 0; i < m_accounts.size(); ++i) {
        if (m_accounts[i].user != user)
            continue;
        if (i == 0)
            return true;
        const std::string& r = m_accounts[i].remoteRights;
        // The text holds one flag per right, counted from 1: with "0100" right 2 is held, right 1
        // is not, and right 5 lies past the end and is refused.
        return right >= 1 && right <= static_cast<int>(r.size()) && r[right - 1] == '1';
    }
    return false;
}

int Accounts::list(const Request& r, Replies& out)
{
    std::vector<std::string> parts;
    parts.push_back("<UserConfig MaxUserNum=\"" + std::to_string(m_maxUsers) + "\">");
    for (const SimAccount& a : m_accounts)
        parts.push_back(ElementWriter("Account")("Username", a.user)("Password", a.password)(
                            "LoginStat", loginStatOf(a, r))("Status", a.enabled ? "1" : "0")(
                            "Email", a.email)("LocalAuthority", a.localRights)(
                            "RemoteAuthority", a.remoteRights)
                            .done());
    // With m_maxUsers 8 and three accounts, i runs from 3 to 7 and adds five placeholders.
    for (int i = static_cast<int>(m_accounts.size()); m_freeSlots && i < m_maxUsers; ++i)
        parts.push_back(ElementWriter("Account")("Username", kPlaceholder)("Password", kPlaceholder)(
                            "LoginStat", "0")("Status", "0")("Email", "")(
                            "LocalAuthority", kPlaceholder)("RemoteAuthority", kPlaceholder)
                            .done());
    parts.push_back("</UserConfig>");
    out.add(join(parts));
    return 0;
}

// Acts on the first Account element of the body and ignores others. The checks come before any
// change, so a result of -1 leaves the list as it was.
int Accounts::write(const Request& r, Replies&)
{
    std::vector<Element> els;
    if (!parseElements(r.body, &els))
        return -1;
    auto it = std::find_if(els.begin(), els.end(), [](const Element& e) { return e.name == "Account"; });
    if (it == els.end())
        return -1;
    const Attributes& a = it->attrs;
    const std::string user = attr(a, "Username");
    int op = number(attr(a, "OperationType"), 0);
    auto acc = std::find_if(m_accounts.begin(), m_accounts.end(),
                            [&](const SimAccount& s) { return s.user == user; });
    const bool isAdmin = acc == m_accounts.begin();
    // An attribute that is missing keeps the old value, while one present but empty overwrites it.
    auto fill = [&](SimAccount* s) {
        if (hasAttr(a, "Password"))
            s->password = attr(a, "Password").substr(0, 31);
        if (hasAttr(a, "Email"))
            s->email = attr(a, "Email").substr(0, 31);
        // The administrator can neither be switched off nor lose rights.
        if (hasAttr(a, "Status") && s != &m_accounts.front())
            s->enabled = attr(a, "Status") == "1";
        if (hasAttr(a, "LocalAuthority") && s != &m_accounts.front())
            s->localRights = attr(a, "LocalAuthority").substr(0, 31);
        if (hasAttr(a, "RemoteAuthority") && s != &m_accounts.front())
            s->remoteRights = attr(a, "RemoteAuthority").substr(0, 31);
    };
    switch (op) {
    case 1: {
        // "Default" names the unused places of the list.
        if (user.empty() || user.size() > 31 || user == kPlaceholder || acc != m_accounts.end()
            || static_cast<int>(m_accounts.size()) >= m_maxUsers)
            return -1;
        SimAccount s;
        s.user = user;
        m_accounts.push_back(s);
        // Filled after the push, since fill() knows the administrator by its address in
        // m_accounts; a local copy would not be recognised when the list was empty before.
        fill(&m_accounts.back());
        break;
    }
    case 2:
        if (acc == m_accounts.end() || isAdmin)
            return -1;
        m_accounts.erase(acc);
        break;
    case 3:
        if (acc == m_accounts.end())
            return -1;
        fill(&*acc);
        break;
    default:
        return -1;
    }
    return 0;
}

} // namespace vexanet
