// How fast the window answers while its spooler misbehaves: every 200 ms it asks the
// running instance, on its single-instance socket, to raise its window, and times the
// answer, which the window's own thread gives. Prints the median, the 99th percentile
// and the longest, and the instance's resident memory at the start and the end.
//   raise_probe SOCKET PID SECONDS
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

long ResidentKiB(const std::string& pid) {
    std::ifstream status("/proc/" + pid + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

// One raise: connect, ask, wait for "ok". Milliseconds, or -1 when it failed.
double RaiseOnce(const char* path) {
    const auto start = Clock::now();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path, sizeof address.sun_path - 1);
    timeval limit{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
              ::write(fd, "raise\n", 6) == 6;
    char answer[8] = {};
    ok = ok && ::read(fd, answer, sizeof answer - 1) > 0 && std::strncmp(answer, "ok", 2) == 0;
    ::close(fd);
    return ok ? std::chrono::duration<double, std::milli>(Clock::now() - start).count() : -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || std::atoi(argv[3]) <= 0) {
        std::fprintf(stderr, "usage: raise_probe SOCKET PID SECONDS\n");
        return 2;
    }
    const long before = ResidentKiB(argv[2]);
    const auto end = Clock::now() + std::chrono::seconds(std::atoi(argv[3]));
    std::vector<double> times;
    int failed = 0;
    long peak = before;
    while (Clock::now() < end) {
        const double ms = RaiseOnce(argv[1]);
        if (ms < 0) ++failed; else times.push_back(ms);
        // Each slow answer, with when it came.
        if (ms > 100)
            std::printf("slow: %.0f ms at %.1f s\n", ms,
                        std::chrono::duration<double>(Clock::now() - (end - std::chrono::seconds(std::atoi(argv[3])))).count());
        peak = std::max(peak, ResidentKiB(argv[2]));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    if (times.empty()) {
        std::printf("no answer at all (%d failed)\n", failed);
        return 1;
    }
    std::sort(times.begin(), times.end());
    std::printf("raise answered %zu times, %d failed: median %.1f ms, p99 %.1f ms, longest %.1f ms; "
                "resident %ld KiB at start, %ld KiB at most, %ld KiB at end\n",
                times.size(), failed, times[times.size() / 2], times[times.size() * 99 / 100], times.back(), before,
                peak, ResidentKiB(argv[2]));
    return 0;
}
