/*
 * Measures what H.264 decoding costs without the rest of the program. run() fixes one time plan,
 * starts the threads on it and adds up their results after the joins. Each thread has its own
 * decoder, packets and ThreadRun, so the counting needs no lock.
 */
#include "BareDecoders.h"

#include "FfmpegOwners.h"

#include <pthread.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using ffmpegowners::CodecContextPtr;
using ffmpegowners::FramePtr;
using ffmpegowners::PacketPtr;

// Read by no one: only keeps the touch of each picture from being dropped.
std::atomic<unsigned> g_touched{0};

Clock::duration span(double seconds)
{
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// Counts the calling thread only, so it has to be called on the thread being measured; with
// thread_count 1 the decoding runs there too.
double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// As a port opens its decoder: one thread, the stream's size and its
// parameter sets when they come out of band.
CodecContextPtr openDecoder(const EncodedStream& stream)
{
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    CodecContextPtr ctx(codec ? avcodec_alloc_context3(codec) : nullptr);
    // Covers both a missing H.264 decoder and a failed allocation.
    if (!ctx)
        return nullptr;
    ctx->thread_count = 1;
    ctx->thread_type = 0;
    ctx->width = stream.width;
    ctx->height = stream.height;
    if (!stream.config.empty()) {
        const size_t n = stream.config.size();
        // FFmpeg's readers may run past the end of the data, so zeroed padding follows it. The
        // memory comes from FFmpeg's allocator because the context frees it.
        ctx->extradata = static_cast<uint8_t*>(av_mallocz(n + AV_INPUT_BUFFER_PADDING_SIZE));
        if (!ctx->extradata)
            return nullptr;
        std::memcpy(ctx->extradata, stream.config.data(), n);
        ctx->extradata_size = int(n);
    }
    if (avcodec_open2(ctx.get(), codec, nullptr) < 0)
        return nullptr;
    return ctx;
}

// The thread's own copy of the frames, each a packet of its own.
std::vector<PacketPtr> copyFrames(const EncodedStream& stream)
{
    std::vector<PacketPtr> packets;
    for (const EncodedFrame& f : stream.frames) {
        PacketPtr p(av_packet_alloc());
        // One failure drops the whole copy; decodePaced() takes the empty list as a reason to
        // stop.
        if (!p || av_new_packet(p.get(), int(f.data.size())) < 0)
            return {};
        std::memcpy(p->data, f.data.data(), f.data.size());
        p->flags = f.key ? AV_PKT_FLAG_KEY : 0;
        packets.push_back(std::move(p));
    }
    return packets;
}

// Stays at zero when a thread could not set up its decoder, packets or frame.
struct ThreadRun {
    long pictures = 0;
    double cpuSeconds = 0;
};

// Frame n is sent at first + n pictures' time; the pictures it gives are
// touched once and let go.
void decodePaced(const EncodedStream& stream, Clock::time_point first, Clock::time_point counting,
                 Clock::time_point end, Clock::duration interval, ThreadRun* out)
{
    pthread_setname_np(pthread_self(), "bare"); // told apart from the ports' "decoder" threads
    CodecContextPtr ctx = openDecoder(stream);
    std::vector<PacketPtr> packets = copyFrames(stream);
    FramePtr frame(av_frame_alloc());
    if (!ctx || packets.empty() || !frame)
        return;
    bool measuring = false;
    double cpu0 = 0;
    for (long n = 0;; ++n) {
        // Reckoned from first, not from the last wake, so delays do not add up: at 40 ms a
        // picture, frame 50 is due at first + 2 s however late frame 49 was. A late thread does
        // not sleep until it has caught up.
        const Clock::time_point due = first + n * interval;
        if (due >= end)
            break;
        std::this_thread::sleep_until(due);
        // The processor time is read before this frame is sent, so its own decoding counts and the
        // warm-up's does not.
        if (!measuring && due >= counting) {
            measuring = true;
            cpu0 = threadCpuSeconds();
        }
        // The frames repeat: with 100 packets, n = 250 sends packet 50 again, while pts keeps
        // rising. Sending leaves the packet with its owner, so it can be reused.
        AVPacket* p = packets[size_t(n) % packets.size()].get();
        p->pts = n;
        avcodec_send_packet(ctx.get(), p);
        // A packet may give no picture or several, so the decoder is emptied before the next one
        // is sent.
        while (avcodec_receive_frame(ctx.get(), frame.get()) == 0) {
            g_touched.fetch_add(frame->data[0][0] + frame->data[1][0] + frame->data[2][0],
                                std::memory_order_relaxed);
            out->pictures += measuring ? 1 : 0;
            av_frame_unref(frame.get());
        }
    }
    if (measuring)
        out->cpuSeconds = threadCpuSeconds() - cpu0;
}

} // namespace

BareRun BareDecoders::run(const std::vector<EncodedStream>& streams, int threads, int picturesPerSecond,
                          double seconds, double warmUpSeconds)
{
    BareRun r;
    if (streams.empty() || threads <= 0 || picturesPerSecond <= 0)
        return r;
    const Clock::duration interval = span(1.0 / picturesPerSecond);
    // The threads are up before the first is due.
    const Clock::time_point start = Clock::now() + span(0.1);
    // With 2 s of warm-up and 10 s to measure, counting begins at start + 2 s and the end is at
    // start + 12 s.
    const Clock::time_point counting = start + span(warmUpSeconds);
    const Clock::time_point end = counting + span(seconds);
    std::vector<ThreadRun> runs(static_cast<size_t>(threads));
    std::vector<std::thread> workers;
    // The starts are spread over one interval: 4 threads at 40 ms begin at 0, 10, 20 and 30 ms
    // rather than together. The pointers into runs hold because it has its full size already.
    for (int i = 0; i < threads; ++i)
        workers.emplace_back(decodePaced, std::cref(streams[size_t(i) % streams.size()]),
                             start + interval * i / threads, counting, end, interval, &runs[size_t(i)]);
    for (std::thread& w : workers)
        w.join();
    // The planned length, not a measured one.
    r.wallSeconds = seconds;
    for (const ThreadRun& t : runs) {
        r.pictures += t.pictures;
        r.cpuSeconds += t.cpuSeconds;
    }
    return r;
}
