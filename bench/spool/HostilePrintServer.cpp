// A misbehaving print server for the window's responsiveness figures: prints its
// address (for CUPS_SERVER) and serves for the given seconds, on 127.0.0.1 only.
//   hostile_print_server silent|drip|password|huge|endless SECONDS
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "tests/platform/spool/cups/HostileServer.h"

int main(int argc, char** argv) {
    HostileServer::Mode mode{};
    const int seconds = argc == 3 ? std::atoi(argv[2]) : 0;
    if (argc != 3 || !HostileServer::ModeByName(argv[1], mode) || seconds <= 0 || seconds > 3600) {
        std::fprintf(stderr, "usage: hostile_print_server silent|drip|password|huge|endless SECONDS (1..3600)\n");
        return 2;
    }
    HostileServer server(mode);
    if (!server.listening()) {
        std::fprintf(stderr, "hostile_print_server: cannot listen on 127.0.0.1\n");
        return 1;
    }
    std::printf("%s\n", server.address().c_str());
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    std::fprintf(stderr, "hostile_print_server: %zu bytes sent\n", server.sent());
    return 0;
}
