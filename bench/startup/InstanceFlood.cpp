// What another process of the user can throw at the single-instance socket while
// scripts/bench flood times the window's answer to a raise: HOLD connections kept open
// with half a line sent (each made again as soon as the instance closes it), and one
// client that sends raise requests without end and never reads an answer (connecting
// again whenever it is cut off). Prints what it made and sent.
//   instance_flood SOCKET HOLD SECONDS
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

int Connect(const char* path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path, sizeof address.sun_path - 1);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
    if (fd >= 0) ::close(fd);
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || std::atoi(argv[2]) <= 0 || std::atoi(argv[3]) <= 0) {
        std::fprintf(stderr, "usage: instance_flood SOCKET HOLD SECONDS\n");
        return 2;
    }
    const char* path = argv[1];
    const std::size_t hold = static_cast<std::size_t>(std::atoi(argv[2]));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[3]));
    std::vector<pollfd> held;
    long connections = 0, requests = 0, cutOff = 0;
    int flooder = -1;
    while (std::chrono::steady_clock::now() < end) {
        while (held.size() < hold) {
            const int fd = Connect(path);
            if (fd < 0) break;  // the instance's backlog is full for now
            ::send(fd, "rai", 3, MSG_NOSIGNAL);
            held.push_back({fd, POLLIN, 0});
            ++connections;
        }
        if (flooder < 0) flooder = Connect(path);
        for (int burst = 0; flooder >= 0 && burst < 64; ++burst) {
            if (::send(flooder, "raise\nraise\nraise\nraise\n", 24, MSG_NOSIGNAL) == 24) {
                requests += 4;
            } else if (errno != EAGAIN) {
                ::close(flooder);
                flooder = -1;
                ++cutOff;
            } else {
                break;
            }
        }
        ::poll(held.data(), held.size(), 5);
        for (std::size_t i = 0; i < held.size();) {
            if (held[i].revents != 0) {
                ::close(held[i].fd);
                held[i] = held.back();
                held.pop_back();
            } else {
                ++i;
            }
        }
    }
    std::printf("flood: %ld connections with half a line (%zu held at the end), %ld requests never read, "
                "the requesting client cut off %ld times\n",
                connections, held.size(), requests, cutOff);
    return 0;
}
