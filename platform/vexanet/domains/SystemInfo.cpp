/*
 * Answers the system information request with one element, asking the network domain for the cloud
 * identifier at each read; the other values are fixed at construction.
 */
#include "SystemInfo.h"

#include "BodyText.h"
#include "Network.h"

namespace vexanet {

int SystemInfo::read(const Request&, Replies& out)
{
    out.add(ElementWriter("SystemInfo")("ProductModel", m_info.model)("CloudID", m_network.cloudId())(
                "SerialNumber", m_info.serialNumber)("SoftwareVersion", m_info.softwareVersion)(
                "HardwareVersion", m_info.hardwareVersion)
                .done());
    return 0;
}

} // namespace vexanet
