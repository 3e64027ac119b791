// The broken forms of a reply body that the profile's faults ask for.
#ifndef VEXANET_REPLYFAULTS_H
#define VEXANET_REPLYFAULTS_H

#include <string>

namespace vexanet {

// Cut in the middle of a value, with a stray entity and no end.
std::string malformedBody(const std::string& body);
// Every value padded past any field that takes it, and far more elements
// than any count a reader expects.
std::string oversizedBody(const std::string& body);

} // namespace vexanet

#endif
