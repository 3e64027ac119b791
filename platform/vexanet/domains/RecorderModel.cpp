/*
 * Takes each request to the handler registered for its code. handle applies the profile's call and
 * reply faults first, then finds the row; answer checks the user's right, then any fixed result,
 * and only then runs the handler. The result finally closes the replies. Recoveries go the other
 * way, from the model out to all its domains.
 */
#include "RecorderModel.h"

#include "Accounts.h"
#include "Maintenance.h"

#include "vexanet.h"

namespace vexanet {

RecorderModel::RecorderModel(const SimProfile& profile) : m_profile(profile)
{
    buildTable();
}

RecorderModel::~RecorderModel() = default;

// Registers a code that succeeds without doing anything, though its right is still checked. An
// earlier row for the same code is replaced.
void RecorderModel::accept(int code, Kind kind, int right)
{
    m_rows[code] = Row{kind, right, [](const Request&, Replies&) { return 0; }};
}

void RecorderModel::restore(Recovery kind)
{
    for (auto& d : m_domains)
        d->restore(kind);
}

bool RecorderModel::mayUse(const Request& request, int right) const
{
    return right == kNoRight || m_accounts->hasRemoteRight(request.user, right);
}

int RecorderModel::answer(const Request& request, const Row& row, Replies& out)
{
    // Comes before the fixed result, so a user without the right is refused even where the profile
    // sets another result.
    if (!mayUse(request, row.right))
        return VX_RESULT_NO_RIGHT;
    // A result the profile fixes for the code stands for whatever the
    // domain would have done: nothing is applied.
    auto fixed = m_profile.faults.replyResults.find(request.code);
    if (fixed != m_profile.faults.replyResults.end())
        return fixed->second;
    return row.handler(request, out);
}

int RecorderModel::handle(const Request& request, std::vector<Reply>* replies)
{
    const SimFaults& f = m_profile.faults;
    // A refused call returns -1 and leaves no reply. It wins over a failed reply, where the call
    // itself returns 0 and the reply carries the -1.
    if (f.refusedCalls.contains(request.code)) {
        replies->clear();
        return -1;
    }
    if (f.failedReplies.contains(request.code)) {
        *replies = {Reply{request.code, -1, std::string()}};
        return 0;
    }
    Replies out(request.code);
    int result;
    auto it = m_rows.find(request.code);
    if (it != m_rows.end()) {
        result = answer(request, it->second, out);
    } else {
        // Codes of no domain: accepted with an empty reply; a write of one
        // still needs the configuration right.
        const Row unknown{Kind::Read, request.call == Call::Set ? kRightSystemConfig : kNoRight,
                          [](const Request&, Replies&) { return 0; }};
        result = answer(request, unknown, out);
    }
    // Needs the handler's result, so it has to follow the handler and precede handing over the
    // list.
    out.finish(result);
    *replies = std::move(out.list());
    return result;
}

// Bypasses the table, so the right has to be checked here and the profile's faults do not apply.
// The Replies object only satisfies the handler's signature and is dropped.
int RecorderModel::fullRecovery(const Request& request)
{
    if (!mayUse(request, kRightSystemConfig))
        return VX_RESULT_NO_RIGHT;
    Replies none(0);
    return m_maintenance->fullRecovery(request, none);
}

} // namespace vexanet
