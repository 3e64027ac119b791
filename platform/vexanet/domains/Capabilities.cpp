/*
 * Answers every request with the profile's fixed capability text, escaped as an attribute.
 */
#include "Capabilities.h"

#include "BodyText.h"

namespace vexanet {

int Capabilities::reply(const Request&, Replies& out)
{
    out.add(ElementWriter("RESPONSE_PARAM")("SystemConfigString", m_text).done());
    return 0;
}

} // namespace vexanet
