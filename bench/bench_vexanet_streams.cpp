// What the simulated recorder itself costs: N live streams at once, counted
// by a callback that only counts, the process's CPU time measured with
// getrusage. Run by hand:
//   bench_vexanet_streams [streams=64] [stream=1 (0 main, 1 sub)] [seconds=5]
#include "vexanet.h"

#include "coravel_defaults.h"

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

// Measures the process's CPU time while many simulated streams play at once. main writes a profile
// with enough channels, logs in and starts the streams, while the callbacks report back only
// through these atomics, which main polls. The time until every stream has delivered video is
// reported apart from the steady interval that follows, so start-up cost does not blur the running
// cost.
std::atomic<long> g_frames{0};
std::atomic<long> g_bytes{0};
std::atomic<int> g_loggedIn{0};
// One flag per stream, indexed by the number passed as the request's user pointer. The size
// matches the upper limit main accepts for streams; raise both together.
std::vector<std::atomic<int>> g_started(128);

int onStatus(int, int status, const void*, void*)
{
    if (status == VX_STATUS_CHANNEL_STATES)
        g_loggedIn = 1;
    return 0;
}

int onData(int, int type, const unsigned char*, int len, RealFrameInfo* info)
{
    if (type == VX_DATA_VIDEO) {
        g_frames++;
        g_bytes += len;
        g_started[reinterpret_cast<intptr_t>(info->user)] = 1;
    }
    return 0;
}

// User plus system time summed over all threads of the process, so a difference can exceed the
// wall time.
double cpuSeconds()
{
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6;
}

double now()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

int main(int argc, char** argv)
{
    const int streams = argc > 1 ? std::atoi(argv[1]) : 64;
    const int stream = argc > 2 ? std::atoi(argv[2]) : 1;
    const double seconds = argc > 3 ? std::atof(argv[3]) : 5.0;
    if (streams < 1 || streams > 128 || (stream != 0 && stream != 1)) {
        std::fprintf(stderr, "usage: %s [streams 1..128] [0 main | 1 sub] [seconds]\n", argv[0]);
        return 2;
    }
    // The profile must offer as many channels as streams are asked for.
    char profile[] = "/tmp/bench_vexanet_XXXXXX";
    int fd = mkstemp(profile);
    if (fd < 0)
        return 1;
    FILE* f = fdopen(fd, "w");
    // At least 16 channels are written: 8 streams give 16, 64 give 64.
    std::fprintf(f, "{\"channels\": %d}", streams < 16 ? 16 : streams);
    std::fclose(f);
    // Set before VX_Init so that the path is in the environment from the first library call on.
    setenv("VEXANET_SIM_PROFILE", profile, 1);

    VX_Init();
    VX_SetStatusCallback(onStatus, nullptr);
    int login = VX_Login(CORAVEL_DEFAULT_RECORDER_IP, 555, "admin", CORAVEL_DEFAULT_PASSWORD, 0);
    while (!g_loggedIn)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));

    const double warmStart = now(), warmCpu = cpuSeconds();
    std::vector<int> handles;
    for (int i = 0; i < streams; ++i) {
        // The index travels as a pointer-sized integer, not an address; onData casts it back to
        // find the flag.
        RealPlayRequest req{554, 1, VX_SELECTOR(stream, i), reinterpret_cast<void*>(intptr_t(i))};
        handles.push_back(VX_RealPlay(login, onData, &req));
    }
    for (int i = 0; i < streams; ++i)
        while (!g_started[i])
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const double warmWall = now() - warmStart, warmCpuUsed = cpuSeconds() - warmCpu;

    // The counters keep running, so the interval is taken as a difference from these snapshots.
    const long frames0 = g_frames, bytes0 = g_bytes;
    const double t0 = now(), c0 = cpuSeconds();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double wall = now() - t0, cpu = cpuSeconds() - c0;
    const long frames = g_frames - frames0, bytes = g_bytes - bytes0;

    for (int h : handles)
        VX_StopRealPlay(h);
    VX_Logout(login);
    VX_Cleanup();
    std::remove(profile);

    std::printf("streams: %d %s\n", streams, stream ? "sub (352x288)" : "main (1280x720)");
    std::printf("first play (encoding the loops): %.2f s wall, %.2f s CPU\n", warmWall, warmCpuUsed);
    std::printf("steady: %.1f frames/s (%.1f per stream), %.2f MB/s\n", frames / wall,
                frames / wall / streams, bytes / wall / 1e6);
    // With 0.5 s of CPU over 5 s of wall time this prints 10 %.
    std::printf("steady CPU: %.2f %% of one core (%.3f %% per stream)\n", 100.0 * cpu / wall,
                100.0 * cpu / wall / streams);
    return 0;
}
