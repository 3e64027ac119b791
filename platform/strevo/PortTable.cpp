#include "PortTable.h"

namespace strevo {

PortTable::PortTable() : m_ports(kMaxPorts) {}

PortTable& PortTable::instance()
{
    // Never destroyed: threads of ports left open must not outlive it at exit.
    static PortTable* table = new PortTable;
    return *table;
}

int PortTable::acquire()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Numbers go round rather than back to the lowest free one, so that late
    // input for a freed port finds no port instead of someone else's.
    for (int i = 0; i < kMaxPorts; ++i) {
        const int index = (m_next + i) % kMaxPorts;
        if (!m_ports[index]) {
            m_ports[index] = std::make_shared<DecoderPort>(index + 1);
            m_next = (index + 1) % kMaxPorts;
            return index + 1;
        }
    }
    return 0;
}

std::shared_ptr<DecoderPort> PortTable::find(int port)
{
    if (port < 1 || port > kMaxPorts)
        return nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_ports[port - 1];
}

std::shared_ptr<DecoderPort> PortTable::take(int port)
{
    if (port < 1 || port > kMaxPorts)
        return nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::move(m_ports[port - 1]);
}

std::vector<std::shared_ptr<DecoderPort>> PortTable::takeAll()
{
    std::vector<std::shared_ptr<DecoderPort>> all;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& port : m_ports) {
        if (port)
            all.push_back(std::move(port));
    }
    return all;
}

} // namespace strevo
