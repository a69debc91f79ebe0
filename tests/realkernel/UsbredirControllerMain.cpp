// zellport-usbredir-controller SOCKET: listens on the Unix socket SOCKET, takes QEMU's
// usb-redir connection and plays the switch controller (the simulator's reports and
// firmware, read by computer 1) until QEMU goes. Exits 0 when it served to the end.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "sim/World.h"
#include "tests/realkernel/UsbredirController.h"

namespace {

// Every downstream port holds a device switched to computer 1, which reads through
// upstream port 0; all four computers are on.
zp::sim::World ControllerWorld() {
    zp::sim::World world = zp::sim::NewWorld(4);
    const char* presets[] = {"keyboard", "mouse", "tablet", "storage"};
    for (int i = 0; i < 4; ++i) {
        world.switches[0].ports[i].preset = presets[i];
        world.switches[0].ports[i].switchedTo = 1;
    }
    return world;
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (argc != 2) {
        std::fprintf(stderr, "usage: zellport-usbredir-controller SOCKET\n");
        return 2;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (std::strlen(argv[1]) >= sizeof address.sun_path) {
        std::fprintf(stderr, "zellport-usbredir-controller: socket path too long: %s\n", argv[1]);
        return 2;
    }
    std::strcpy(address.sun_path, argv[1]);
    ::unlink(argv[1]);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 1) != 0) {
        std::perror("zellport-usbredir-controller: listen");
        return 1;
    }
    pollfd p{listener, POLLIN, 0};
    const int fd = ::poll(&p, 1, 60000) > 0 ? ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK) : -1;
    ::close(listener);
    ::unlink(argv[1]);
    if (fd < 0) {
        std::fprintf(stderr, "zellport-usbredir-controller: QEMU did not connect within 60 s\n");
        return 1;
    }
    bool served;
    {
        zp::realkernel::UsbredirController controller(
            zp::realkernel::SwitchControllerModel(zp::realkernel::SwitchControllerModel::Layout::Simulator,
                                                  ControllerWorld(), 0),
            0x0409, 0x55ab, fd);
        served = controller.Run();
    }
    ::close(fd);
    std::printf("[usb-controller] QEMU went; %s\n", served ? "served to the end" : "FAILED");
    return served ? 0 : 1;
}
