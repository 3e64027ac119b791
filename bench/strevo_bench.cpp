// Decoding cost of strevo against the bare decoder.
//
// Decodes the same H.264 streams (a CIF sub stream and a 720p main stream)
// through 1 to 64 strevo ports at once, through a bare libavcodec loop on
// one thread, and through the ffmpeg command-line decoder on one thread
// (ffmpeg -threads 1 -i x.h264 -f null -). Prints pictures per second per
// core of CPU time for each and their ratios, the allocations per decoded
// picture on the decoding threads (strevo and bare; their difference is the
// layer's own), the allocations per input call, and the peak memory at 64
// ports.
//
// The streams are taken from the simulated recorder through the VX_* calls
// (--sim-frames N frames of channel 1's sub and main stream); when it does
// not answer, or with --encode, streams of the same sizes are encoded here
// (--frames N).
//
// Usage: strevo_bench [--sim-frames N] [--encode] [--frames N] [--ports 1,4,16,64]
//                     [--pictures SUB MAIN] [--runs 3] [--no-720p]
// --pictures: pictures per port and run of the sub and the main stream.
// Each figure is the best of --runs runs.
#include "FfmpegDecode.h"
#include "SimulatorCapture.h"
#include "StreamFixture.h"
#include "strevo.h"
#include "vexanet.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/log.h>
}

// ---- allocation counting: every allocation of the process goes through
// these, so that a thread can read how many it made.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define BENCH_COUNTS_ALLOCATIONS 0
#else
#define BENCH_COUNTS_ALLOCATIONS 1
#endif

namespace {
thread_local uint64_t t_allocations = 0;
}

#if BENCH_COUNTS_ALLOCATIONS
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);

void* malloc(size_t n)
{
    ++t_allocations;
    return __libc_malloc(n);
}
void* calloc(size_t a, size_t b)
{
    ++t_allocations;
    return __libc_calloc(a, b);
}
void* realloc(void* p, size_t n)
{
    ++t_allocations;
    return __libc_realloc(p, n);
}
void free(void* p)
{
    __libc_free(p);
}
int posix_memalign(void** out, size_t align, size_t n)
{
    ++t_allocations;
    *out = __libc_memalign(align, n);
    return *out ? 0 : ENOMEM;
}
void* aligned_alloc(size_t align, size_t n)
{
    ++t_allocations;
    return __libc_memalign(align, n);
}
void* memalign(size_t align, size_t n)
{
    ++t_allocations;
    return __libc_memalign(align, n);
}
}
#endif

namespace {

using Clock = std::chrono::steady_clock;

double cpuSeconds(int who)
{
    rusage u{};
    getrusage(who, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec)
        + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

long statusKb(const char* key)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(key);
    while (std::getline(in, line)) {
        if (line.compare(0, n, key) == 0)
            return std::atol(line.c_str() + n + 1);
    }
    return -1;
}

// One port's view from its callback.
struct PortStats {
    std::atomic<int> pictures{0};
    uint64_t lastAllocations = 0; // decoding thread's count at the previous picture
    uint64_t warmAllocations = 0; // allocations between pictures after warm-up
    int warmPictures = 0;
};

constexpr int kWarmPictures = 100;

void onPicture(int, const unsigned char*, int, DecodeFrameInfo* info, void* user)
{
    if (!info->nIsVideo)
        return;
    auto* s = static_cast<PortStats*>(user);
    const uint64_t now = t_allocations;
    const int n = s->pictures.load(std::memory_order_relaxed) + 1;
    if (n > kWarmPictures) {
        s->warmAllocations += now - s->lastAllocations;
        ++s->warmPictures;
    }
    s->lastAllocations = now;
    s->pictures.store(n, std::memory_order_release);
}

// What strevo is fed (the header and frames as the client receives them)
// and the same stream as the bare decoders get it (no trailers).
struct BenchInput {
    const char* source = "";
    std::vector<uint8_t> header;
    std::vector<EncodedFrame> fed;
    EncodedStream elementary;
};

struct Result {
    double pictures = 0;
    double wallSeconds = 0;
    double cpuSeconds = 0;
    double allocationsPerPicture = -1;
    double allocationsPerInput = -1;
    double feederSeconds = 0; // of cpuSeconds, the input calls' thread
    double perCore() const { return cpuSeconds > 0 ? pictures / cpuSeconds : 0; }
};

Result runStrevo(const BenchInput& in, int ports, int repeat)
{
    const std::vector<uint8_t>& header = in.header;
    const std::vector<EncodedFrame>& frames = in.fed;
    std::vector<std::unique_ptr<PortStats>> stats;
    std::vector<int> numbers;
    for (int i = 0; i < ports; ++i) {
        stats.push_back(std::make_unique<PortStats>());
        const int port = SV_GetPort();
        SV_OpenStream(port, header.data() + VX_HEADER_VIDEO_PART, VX_HEADER_VIDEO_PART_SIZE,
                      SV_STREAM_VIDEO, 40);
        SV_SetDecodeCallback(port, onPicture, stats.back().get());
        SV_SetSpeed(port, 1);
        SV_Play(port, 0);
        numbers.push_back(port);
    }
    const int perPort = int(frames.size()) * repeat;
    std::vector<int> next(ports, 0);
    uint64_t inputAllocations = 0;
    int warmInputs = 0;

    const double cpu0 = cpuSeconds(RUSAGE_SELF);
    const double feeder0 = cpuSeconds(RUSAGE_THREAD);
    const auto wall0 = Clock::now();
    int done = 0;
    while (done < ports) {
        bool progressed = false;
        done = 0;
        for (int i = 0; i < ports; ++i) {
            if (next[i] >= perPort) {
                ++done;
                continue;
            }
            const EncodedFrame& f = frames[next[i] % frames.size()];
            const uint64_t before = t_allocations;
            const int rc = SV_InputVideoData(numbers[i], f.data.data(), int(f.data.size()),
                                             f.key ? VX_FRAME_KEY : VX_FRAME_P, int64_t(next[i]) * 40);
            if (rc == SV_OK) {
                if (next[i] >= kWarmPictures) {
                    inputAllocations += t_allocations - before;
                    ++warmInputs;
                }
                ++next[i];
                progressed = true;
            }
        }
        // A device library delivers frames as they come; a full queue here
        // only means the feeder is ahead.
        if (!progressed)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (auto& st : stats) {
        while (st->pictures.load(std::memory_order_acquire) < perPort)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    Result r;
    r.wallSeconds = std::chrono::duration<double>(Clock::now() - wall0).count();
    r.cpuSeconds = cpuSeconds(RUSAGE_SELF) - cpu0;
    r.feederSeconds = cpuSeconds(RUSAGE_THREAD) - feeder0;
    uint64_t warmAllocations = 0;
    int warmPictures = 0;
    for (auto& st : stats) {
        r.pictures += st->pictures.load();
        warmAllocations += st->warmAllocations;
        warmPictures += st->warmPictures;
    }
    for (int port : numbers) {
        SV_SetDecodeCallback(port, nullptr, nullptr);
        SV_Stop(port);
        SV_FreePort(port);
    }
    if (BENCH_COUNTS_ALLOCATIONS) {
        r.allocationsPerPicture = warmPictures ? double(warmAllocations) / warmPictures : 0;
        r.allocationsPerInput = warmInputs ? double(inputAllocations) / warmInputs : 0;
    }
    return r;
}

// The decoder alone: the same packets, no queue, no copy; on as many
// threads at once as strevo has ports, so that both meet the same contention
// for caches and memory.
void bareDecode(const EncodedStream& s, int repeat, const std::vector<AVBufferRef*>& buffers,
                Result* r)
{
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    ctx->thread_count = 1;
    avcodec_open2(ctx, codec, nullptr);
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    uint64_t warmAllocations = 0;
    int warmPictures = 0;
    uint64_t last = t_allocations;
    for (int i = 0; i < int(s.frames.size()) * repeat; ++i) {
        const size_t k = size_t(i) % s.frames.size();
        packet->buf = buffers[k];
        packet->data = buffers[k]->data;
        packet->size = int(s.frames[k].data.size());
        packet->pts = i * 40;
        avcodec_send_packet(ctx, packet);
        packet->buf = nullptr;
        while (avcodec_receive_frame(ctx, frame) == 0) {
            ++r->pictures;
            if (r->pictures > kWarmPictures) {
                warmAllocations += t_allocations - last;
                ++warmPictures;
            }
            last = t_allocations;
            av_frame_unref(frame);
        }
    }
    if (BENCH_COUNTS_ALLOCATIONS)
        r->allocationsPerPicture = warmPictures ? double(warmAllocations) / warmPictures : 0;
    packet->data = nullptr;
    packet->size = 0;
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&ctx);
}

Result runBare(const EncodedStream& s, int repeat, int threads)
{
    std::vector<AVBufferRef*> buffers;
    for (const auto& f : s.frames) {
        AVBufferRef* b = av_buffer_alloc(f.data.size() + AV_INPUT_BUFFER_PADDING_SIZE);
        std::memcpy(b->data, f.data.data(), f.data.size());
        std::memset(b->data + f.data.size(), 0, AV_INPUT_BUFFER_PADDING_SIZE);
        buffers.push_back(b);
    }
    std::vector<Result> parts(threads);
    std::vector<std::thread> workers;
    const double cpu0 = cpuSeconds(RUSAGE_SELF);
    const auto wall0 = Clock::now();
    for (int t = 0; t < threads; ++t)
        workers.emplace_back(bareDecode, std::cref(s), repeat, std::cref(buffers), &parts[t]);
    for (auto& w : workers)
        w.join();
    Result r;
    r.cpuSeconds = cpuSeconds(RUSAGE_SELF) - cpu0;
    r.wallSeconds = std::chrono::duration<double>(Clock::now() - wall0).count();
    r.allocationsPerPicture = parts[0].allocationsPerPicture;
    for (const auto& part : parts)
        r.pictures += part.pictures;
    for (AVBufferRef* b : buffers)
        av_buffer_unref(&b);
    return r;
}

// The machine is shared: of several runs the one with the least CPU time
// is the one least disturbed.
int g_runs = 3;

template <typename F>
Result bestOf(F run)
{
    Result best = run();
    for (int i = 1; i < g_runs; ++i) {
        const Result r = run();
        if (r.pictures > 0 && (best.pictures == 0 || r.perCore() > best.perCore()))
            best = r;
    }
    return best;
}

std::vector<int> parseList(const char* text)
{
    std::vector<int> out;
    for (const char* p = text; *p;) {
        out.push_back(std::atoi(p));
        while (*p && *p != ',')
            ++p;
        if (*p == ',')
            ++p;
    }
    return out;
}

void printAllocations(const char* label, double value)
{
    if (value < 0)
        std::printf("%s n/a (sanitizer build)", label);
    else
        std::printf("%s %.2f", label, value);
}

// The command line's start-up is taken out: the cost of a short run of the
// first group of pictures is subtracted from a long one.
Result runFfmpegMarginal(const EncodedStream& s, int repeat, const std::string& tmp)
{
    EncodedStream head = s;
    head.frames.resize(std::min<size_t>(s.frames.size(), 50));
    const FfmpegRun f = FfmpegDecode::marginal(StreamFixture::elementaryStream(s, repeat),
                                               double(s.frames.size()) * repeat,
                                               StreamFixture::elementaryStream(head, 1),
                                               double(head.frames.size()), tmp);
    Result r;
    r.pictures = f.pictures;
    r.cpuSeconds = f.cpuSeconds;
    r.wallSeconds = f.wallSeconds;
    return r;
}

void benchStream(const char* name, const BenchInput& in, const std::vector<int>& portCounts,
                 int repeat, const std::string& tmp)
{
    const EncodedStream& s = in.elementary;
    const Result ffmpeg = bestOf([&] { return runFfmpegMarginal(s, repeat, tmp); });
    const Result bare = bestOf([&] { return runBare(s, repeat, 1); });
    std::printf("\n%s %dx%d from %s, %zu frames x %d (%.1f kB/frame)\n", name, s.width,
                s.height, in.source, s.frames.size(), repeat, [&] {
                    double bytes = 0;
                    for (const auto& f : s.frames)
                        bytes += double(f.data.size());
                    return bytes / double(s.frames.size()) / 1024;
                }());
    std::printf("  ffmpeg -threads 1   : %8.0f pictures/s per core (%.0f pictures, %.2f s CPU, start-up taken out)\n",
                ffmpeg.perCore(), ffmpeg.pictures, ffmpeg.cpuSeconds);
    std::printf("  bare libavcodec     : %8.0f pictures/s per core (%.2f s CPU); ", bare.perCore(),
                bare.cpuSeconds);
    printAllocations("allocations/picture", bare.allocationsPerPicture);
    std::printf("\n");
    for (int ports : portCounts) {
        const Result bareN = ports == 1 ? bare : bestOf([&] { return runBare(s, repeat, ports); });
        const Result r = bestOf([&] { return runStrevo(in, ports, repeat); });
        std::printf("  strevo %2d port%s     : %8.0f pictures/s per core (%.0f pictures, %.2f s wall, "
                    "%.2f s CPU, %.2f s of it feeding); vs ffmpeg %.2f; bare on %d thread%s %.0f, strevo/bare %.2f; ",
                    ports, ports == 1 ? " " : "s", r.perCore(), r.pictures, r.wallSeconds,
                    r.cpuSeconds, r.feederSeconds, ffmpeg.perCore() > 0 ? r.perCore() / ffmpeg.perCore() : 0, ports,
                    ports == 1 ? "" : "s", bareN.perCore(),
                    bareN.perCore() > 0 ? r.perCore() / bareN.perCore() : 0);
        printAllocations("allocations/picture", r.allocationsPerPicture);
        if (r.allocationsPerPicture >= 0 && bare.allocationsPerPicture >= 0)
            std::printf(" (layer's own %.2f)", r.allocationsPerPicture - bare.allocationsPerPicture);
        printAllocations(", per input", r.allocationsPerInput);
        std::printf("\n");
        if (ports == 64)
            std::printf("  peak memory after 64 ports: VmHWM %ld kB\n", statusKb("VmHWM:"));
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char** argv)
{
    int frames = 250;
    int simFrames = 100; // the simulator's loop
    // Pictures per port and run: enough for the CPU times to stand out of
    // the noise of a shared machine.
    int subPictures = 4000;
    int mainPictures = 1500;
    bool encodeOnly = false;
    std::vector<int> portCounts{1, 4, 16, 64};
    bool main720 = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--frames" && i + 1 < argc)
            frames = std::atoi(argv[++i]);
        else if (a == "--ports" && i + 1 < argc)
            portCounts = parseList(argv[++i]);
        else if (a == "--runs" && i + 1 < argc)
            g_runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--sim-frames" && i + 1 < argc)
            simFrames = std::max(1, std::atoi(argv[++i]));
        else if (a == "--pictures" && i + 2 < argc) {
            subPictures = std::max(1, std::atoi(argv[++i]));
            mainPictures = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--encode")
            encodeOnly = true;
        else if (a == "--no-720p")
            main720 = false;
    }
    av_log_set_level(AV_LOG_ERROR);
    const char* tmpEnv = std::getenv("TMPDIR");
    const std::string tmp = tmpEnv && *tmpEnv ? tmpEnv : "/tmp";
    SV_Init();
    std::printf("strevo bench: %u cores; memory before streams: VmRSS %ld kB\n",
                std::thread::hardware_concurrency(), statusKb("VmRSS:"));

    for (const int stream : {1, 0}) {
        if (stream == 0 && !main720)
            continue;
        const bool sub = stream == 1;
        BenchInput in;
        CapturedStream captured;
        if (!encodeOnly && SimulatorCapture::capture(stream, simFrames, &captured)) {
            in.source = "the simulated recorder";
            in.header = captured.header;
            for (size_t i = 0; i < captured.delivered.size(); ++i)
                in.fed.push_back(EncodedFrame{captured.delivered[i], captured.key[i]});
            in.elementary = std::move(captured.elementary);
        } else {
            in.source = "encoded here";
            in.elementary = StreamFixture::encodeH264(sub ? 352 : 1280, sub ? 288 : 720, frames, false,
                                                      AV_PIX_FMT_YUV420P, 50, true);
            in.header = StreamFixture::streamHeader(&in.elementary, 0);
            in.fed = in.elementary.frames;
        }
        const int target = sub ? subPictures : mainPictures;
        const int count = std::max<int>(1, int(in.fed.size()));
        const int repeat = std::max(1, (target + count - 1) / count);
        benchStream(sub ? "sub stream (CIF)" : "main stream (720p)", in, portCounts, repeat, tmp);
    }
    SV_Cleanup();
    return 0;
}
