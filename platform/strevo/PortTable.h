// The ports of the process, numbered 1..kMaxPorts.
#ifndef STREVO_PORTTABLE_H
#define STREVO_PORTTABLE_H

#include "DecoderPort.h"

#include <memory>
#include <mutex>
#include <vector>

namespace strevo {

class PortTable {
public:
    static constexpr int kMaxPorts = 512;

    static PortTable& instance();
    // A new port, or 0 when every number is taken.
    int acquire();
    std::shared_ptr<DecoderPort> find(int port);
    // Removes the port from the table; the caller ends it.
    std::shared_ptr<DecoderPort> take(int port);
    std::vector<std::shared_ptr<DecoderPort>> takeAll();

private:
    PortTable();

    std::mutex m_mutex; // guards m_ports and m_next
    std::vector<std::shared_ptr<DecoderPort>> m_ports; // index port - 1
    int m_next = 0;
};

} // namespace strevo

#endif
