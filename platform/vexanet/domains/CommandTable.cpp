// The one table from command code to the domain that answers it. Reads
// answer with the domain's state, writes change it, actions do something.
// Rights: 1 system configuration, 6 playback (see Domain.h). Codes of the program's
// pages whose domain is still to come are accepted with an empty reply
// (accept); a code of no row at all is too, a write of it needing right 1.
#include "RecorderModel.h"

#include "Accounts.h"
#include "Capabilities.h"
#include "ChannelOsd.h"
#include "Channels.h"
#include "Clock.h"
#include "Cloud.h"
#include "Disks.h"
#include "Gb28181.h"
#include "General.h"
#include "LanCameras.h"
#include "Maintenance.h"
#include "Network.h"
#include "Recordings.h"
#include "Streams.h"
#include "SystemInfo.h"

namespace vexanet {

void RecorderModel::buildTable()
{
    const SimProfile& p = m_profile;
    const int config = kRightSystemConfig;

    Capabilities& caps = add<Capabilities>(p);
    on(1020, Kind::Read, kNoRight, caps, &Capabilities::reply);

    Network& network = add<Network>(p);
    m_network = &network;
    on(2005, Kind::Read, kNoRight, network, &Network::lanConfig);
    on(2025, Kind::Write, config, network, &Network::writeLanConfig);

    Accounts& accounts = add<Accounts>(p);
    m_accounts = &accounts;
    on(2510, Kind::Read, config, accounts, &Accounts::list); // with the passwords
    on(2530, Kind::Write, config, accounts, &Accounts::write);

    LanCameras& lan = add<LanCameras>(p, network);
    on(3801, Kind::Action, config, lan, &LanCameras::search);
    on(3802, Kind::Action, config, lan, &LanCameras::endSearch);

    Channels& channels = add<Channels>(p, lan);
    m_channels = &channels;
    on(3803, Kind::Read, kNoRight, channels, &Channels::list);
    on(3804, Kind::Write, config, channels, &Channels::add);
    on(3805, Kind::Write, config, channels, &Channels::remove);
    on(3811, Kind::Write, config, channels, &Channels::remove);
    on(3809, Kind::Write, config, channels, &Channels::changeCameraAddresses);
    on(3810, Kind::Write, config, channels, &Channels::changeCameraAddresses);
    ChannelOsd& osd = add<ChannelOsd>(channels);
    on(2550, Kind::Read, config, osd, &ChannelOsd::read);
    on(2555, Kind::Write, config, osd, &ChannelOsd::write);

    General& general = add<General>();
    on(2500, Kind::Read, kNoRight, general, &General::generalConfig);
    on(2520, Kind::Write, config, general, &General::writeGeneralConfig);
    Clock& clock = add<Clock>(p);
    on(2505, Kind::Read, kNoRight, clock, &Clock::timeConfig);
    on(2525, Kind::Write, config, clock, &Clock::writeTimeConfig);
    Gb28181& gb28181 = add<Gb28181>(p);
    on(2015, Kind::Read, config, gb28181, &Gb28181::read); // with the SIP password
    on(2035, Kind::Write, config, gb28181, &Gb28181::write);
    Cloud& cloud = add<Cloud>(p);
    on(2515, Kind::Read, config, cloud, &Cloud::read);
    on(2535, Kind::Write, config, cloud, &Cloud::write);
    Streams& streams = add<Streams>(p);
    on(2561, Kind::Read, config, streams, &Streams::capabilities);
    on(2560, Kind::Read, config, streams, &Streams::encoding);
    on(2565, Kind::Write, config, streams, &Streams::writeEncoding);
    accept(3600, Kind::Read, kNoRight); // record plan
    SystemInfo& info = add<SystemInfo>(p, network);
    on(3000, Kind::Read, kNoRight, info, &SystemInfo::read);
    Disks& disks = add<Disks>(p);
    on(3500, Kind::Read, kNoRight, disks, &Disks::list);
    on(3502, Kind::Read, kNoRight, disks, &Disks::policy);
    on(3501, Kind::Action, config, disks, &Disks::format);
    on(3503, Kind::Write, config, disks, &Disks::writePolicy);

    // The month and day searches are calls of their own (RecorderRecordings.cpp).
    Recordings& recordings = add<Recordings>(p);
    m_recordings = &recordings;
    on(1021, Kind::Read, kRightPlayback, recordings, &Recordings::fileList);

    Maintenance& maintenance =
        add<Maintenance>([this](Recovery kind) { restore(kind); });
    m_maintenance = &maintenance;
    on(3020, Kind::Read, kNoRight, maintenance, &Maintenance::rebootSchedule);
    on(3025, Kind::Write, config, maintenance, &Maintenance::writeRebootSchedule);
    on(3022, Kind::Action, config, maintenance, &Maintenance::simpleRecovery);
}

} // namespace vexanet
