// A private CUPS scheduler for the figures that need a real print server: one USB queue
// for the simulator's printer (driver "Tessaly Laser 1220", its stand-in backend keeps
// jobs waiting), with a system bus of its own for the scheduler's push. Prints the lines
// a client's environment needs and the scheduler's pid, then serves for the given seconds.
//   private_print_server SECONDS
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "tests/platform/spool/cups/PrivateCupsd.h"

int main(int argc, char** argv) {
    const int seconds = argc == 2 ? std::atoi(argv[1]) : 0;
    if (seconds <= 0 || seconds > 3600) {
        std::fprintf(stderr, "usage: private_print_server SECONDS (1..3600)\n");
        return 2;
    }
    PrivateCupsd cupsd;
    std::string why;
    if (!cupsd.Start(why) ||
        !cupsd.AddQueue("Tessaly_Laser_1220", "usb://Tessaly/Laser%201220?serial=TL1", "Tessaly", "Laser 1220", why)) {
        std::fprintf(stderr, "private_print_server: %s\n", why.c_str());
        return 1;
    }
    cupsd.SetUsbMode("TL1", "offline");
    std::printf("CUPS_SERVER=%s\nHOME=%s\nCUPS_SERVERROOT=%s\nDBUS_SYSTEM_BUS_ADDRESS=%s\nPID=%d\n",
                cupsd.socketPath().c_str(), std::getenv("HOME"), std::getenv("CUPS_SERVERROOT"),
                std::getenv("DBUS_SYSTEM_BUS_ADDRESS"), static_cast<int>(cupsd.pid()));
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    return 0;
}
