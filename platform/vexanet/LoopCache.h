// The encoded loops of the process, made on the first play of a channel and
// stream and kept until the process ends.
#ifndef VEXANET_LOOPCACHE_H
#define VEXANET_LOOPCACHE_H

#include "EncodedLoop.h"
#include "SimProfile.h"

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>

namespace vexanet {

class LoopCache {
public:
    static LoopCache& instance();

    // Waits while another thread encodes the same loop; null when abort()
    // turned true first or the encoder failed (error says why).
    std::shared_ptr<const EncodedLoop> get(int channel, int stream, SimPictures pictures,
                                           const std::function<bool()>& abort,
                                           std::string* error);

private:
    struct Entry {
        std::mutex mutex; // held while the loop is encoded; guards loop
        std::shared_ptr<const EncodedLoop> loop;
    };

    bool acquireEncoder(const std::function<bool()>& abort);
    void releaseEncoder();

    std::mutex m_mutex; // guards m_entries and m_encoding
    std::condition_variable m_encoderFree;
    std::map<std::tuple<int, int, SimPictures>, std::shared_ptr<Entry>> m_entries;
    int m_encoding = 0;
};

} // namespace vexanet

#endif
