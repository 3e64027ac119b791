// How many decoded pictures a second LiveControl::onDecodedFrame hands to
// renderers when many decoder threads deliver at once. The renderer lists
// are guarded by striped locks, each held while a renderer copies the
// picture; this shows what that costs against the 64 tiles x 25 pictures a
// second the live grid needs at most.
#include "device/DeviceRecord.h"
#include "device/FrameSink.h"
#include "device/LiveControl.h"

#include "strevo.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Copies like a renderer's picture pool does: one buffer under its own lock.
class CopySink : public FrameSink {
public:
    void inputFrame(const unsigned char* data, int len, int, int) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_buffer.size() < size_t(len))
            m_buffer.resize(size_t(len));
        std::memcpy(m_buffer.data(), data, size_t(len));
    }

private:
    std::mutex m_lock;
    std::vector<unsigned char> m_buffer;
};

double run(int threads, int width, int height, double seconds)
{
    const int len = 16 + width * height * 3 / 2;
    std::vector<std::unique_ptr<DeviceRecord>> records;
    std::vector<std::unique_ptr<CopySink>> sinks;
    for (int i = 0; i < threads; ++i) {
        records.push_back(std::make_unique<DeviceRecord>());
        sinks.push_back(std::make_unique<CopySink>());
        records.back()->streamSlots[0].playerPort = i + 1;
        records.back()->streamSlots[0].renderers.append(sinks.back().get());
    }
    std::atomic<bool> go{false};
    std::atomic<bool> stop{false};
    std::atomic<long> pictures{0};
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; ++i) {
        pool.emplace_back([&, i] {
            std::vector<unsigned char> picture(size_t(len), 0x40);
            DecodeFrameInfo info{};
            info.width = width;
            info.height = height;
            info.nIsVideo = 1;
            long n = 0;
            while (!go) {
            }
            while (!stop) {
                LiveControl::onDecodedFrame(i + 1, picture.data(), len, &info, records[size_t(i)].get());
                ++n;
            }
            pictures += n;
        });
    }
    const auto start = std::chrono::steady_clock::now();
    go = true;
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    stop = true;
    for (std::thread& t : pool)
        t.join();
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (auto& rec : records)
        rec->streamSlots[0].playerPort = 0;
    return double(pictures) / elapsed;
}

} // namespace

int main()
{
    struct Size {
        const char* name;
        int width;
        int height;
    };
    const Size sizes[] = {{"352x288", 352, 288}, {"1280x720", 1280, 720}};
    std::printf("%-9s %8s %14s %12s\n", "picture", "threads", "pictures/s", "per thread");
    for (const Size& size : sizes) {
        for (int threads : {1, 4, 16, 64}) {
            const double rate = run(threads, size.width, size.height, 1.0);
            std::printf("%-9s %8d %14.0f %12.0f\n", size.name, threads, rate, rate / threads);
        }
    }
    return 0;
}
