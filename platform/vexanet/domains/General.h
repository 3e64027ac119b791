// The recorder's general display settings: menu transparency, device ID,
// output resolution out of the ones it offers, start-up wizard and the menu
// language; the reply (2500) and write (2520).
#ifndef VEXANET_GENERAL_H
#define VEXANET_GENERAL_H

#include "Domain.h"

#include <string>
#include <vector>

namespace vexanet {

class General : public Domain {
public:
    General();

    int generalConfig(const Request& r, Replies& out);
    // Refuses (-1) a resolution it does not offer, an unknown language and
    // values out of range; the device ID is its own and stays.
    int writeGeneralConfig(const Request& r, Replies& out);

    void restore(Recovery kind) override;

private:
    void reset();

    const std::vector<std::string> m_resolutions;
    std::string m_language;
    int m_transparency = 0;
    std::string m_devId;
    std::string m_resolution;
    int m_guide = 1;
};

} // namespace vexanet

#endif
