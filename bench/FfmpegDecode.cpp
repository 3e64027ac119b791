/*
 * Measures decoding by writing the stream to a file, running ffmpeg on it and reading the child's
 * resource usage when it is reaped. The marginal figure is the difference of two such runs, made
 * one after the other.
 */
#include "FfmpegDecode.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>

extern char** environ;

FfmpegRun FfmpegDecode::run(const std::vector<uint8_t>& annexB, double pictures, const std::string& dir)
{
    // Process id plus counter keep the file names apart between processes and between calls on
    // several threads.
    static std::atomic<int> serial{0};
    FfmpegRun r;
    const std::string path = dir + "/ffmpeg_decode_" + std::to_string(getpid()) + "_"
        + std::to_string(serial++) + ".h264";
    {
        // The block closes the file, and so flushes it, before the child opens it.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(annexB.data()), std::streamsize(annexB.size()));
    }
    const char* argv[] = {"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-threads",
                          "1", "-i", path.c_str(), "-f", "null", "-", nullptr};
    pid_t pid;
    const auto wall0 = std::chrono::steady_clock::now();
    if (posix_spawnp(&pid, "ffmpeg", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
        std::fprintf(stderr, "ffmpeg could not be started\n");
        std::remove(path.c_str());
        return r;
    }
    int status = 0;
    rusage usage{};
    // Reaps this child alone, so the usage holds no other child's time.
    wait4(pid, &status, 0, &usage);
    r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    r.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    r.pictures = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? pictures : 0;
    std::remove(path.c_str());
    return r;
}

FfmpegRun FfmpegDecode::marginal(const std::vector<uint8_t>& annexB, double pictures,
                                 const std::vector<uint8_t>& head, double headPictures,
                                 const std::string& dir)
{
    const FfmpegRun shortRun = run(head, headPictures, dir);
    FfmpegRun r = run(annexB, pictures, dir);
    // 1000 pictures in 5.0 s less a head of 50 in 0.3 s leave 950 in 4.7 s, about 202 per core.
    // The wall time stays that of the full run.
    if (r.pictures > 0 && shortRun.pictures > 0) {
        r.pictures -= shortRun.pictures;
        r.cpuSeconds -= shortRun.cpuSeconds;
    }
    return r;
}
