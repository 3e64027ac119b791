// The simulated recorder's state, by domain, and the one table that says
// which domain answers which command code. The table itself is in
// CommandTable.cpp: a new code is one row there and one method of its
// domain; a new domain is one file pair and its rows.
#ifndef VEXANET_RECORDERMODEL_H
#define VEXANET_RECORDERMODEL_H

#include "Domain.h"
#include "SimProfile.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace vexanet {

class Accounts;
class Channels;
class Maintenance;
class Network;
class Recordings;

class RecorderModel {
public:
    // Builds the domains and the command table. The profile outlives the
    // model.
    explicit RecorderModel(const SimProfile& profile);
    ~RecorderModel();
    RecorderModel(const RecorderModel&) = delete;
    RecorderModel& operator=(const RecorderModel&) = delete;

    // The domains that logins, live streams and PTZ texts reach directly.
    Accounts& accounts() const { return *m_accounts; }
    Network& network() const { return *m_network; }
    Channels& channels() const { return *m_channels; }
    Recordings& recordings() const { return *m_recordings; }

    // Answers one request by its code: the call's result, 0 or more when
    // accepted, negative when refused (no right, the profile's result for
    // the code, or a body the domain refuses). replies receives what goes
    // back; on a refusal at least one reply, each carrying the result.
    int handle(const Request& request, std::vector<Reply>* replies);
    // The full recovery, which has no command code.
    int fullRecovery(const Request& request);

private:
    enum class Kind { Read, Write, Action };
    using Handler = std::function<int(const Request&, Replies&)>;
    struct Row {
        Kind kind;
        int right; // remote right needed, kNoRight for none
        Handler handler;
    };

    template <class D, class... Args>
    D& add(Args&&... args)
    {
        m_domains.push_back(std::make_unique<D>(std::forward<Args>(args)...));
        return static_cast<D&>(*m_domains.back());
    }
    template <class D>
    void on(int code, Kind kind, int right, D& domain, int (D::*method)(const Request&, Replies&))
    {
        m_rows[code] = Row{kind, right, [&domain, method](const Request& r, Replies& out) {
                               return (domain.*method)(r, out);
                           }};
    }
    // A code that is accepted with an empty reply until its domain comes.
    void accept(int code, Kind kind, int right);
    void buildTable();

    void restore(Recovery kind);
    bool mayUse(const Request& request, int right) const;
    int answer(const Request& request, const Row& row, Replies& out);

    const SimProfile& m_profile;
    std::vector<std::unique_ptr<Domain>> m_domains;
    std::map<int, Row> m_rows;
    Accounts* m_accounts = nullptr;
    Network* m_network = nullptr;
    Channels* m_channels = nullptr;
    Maintenance* m_maintenance = nullptr;
    Recordings* m_recordings = nullptr;
};

} // namespace vexanet

#endif
