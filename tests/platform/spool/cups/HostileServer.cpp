/*
 * Listens on a loopback port and answers each HTTP request with an answer broken in the way the
 * mode asks for. One thread accepts connections, and each accepted connection runs Serve on a
 * thread of its own. Serve reads a request, discards its body and writes the answer through
 * SendAll, taking the IPP bytes from the helper functions at the top. The threads share stopping_
 * and the stopFd_ event descriptor: their polls include stopFd_, so one write by the destructor
 * wakes them and lets it join them.
 */
#include "tests/platform/spool/cups/HostileServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr int kMaxConnections = 16;

// The start of a well-formed IPP answer: version 2.0, successful-ok, the operation
// attributes and a first printer group.
std::string IppHead() {
    // The explicit length of 9 keeps the zero bytes; without it the string would end after the
    // first byte.
    std::string b("\x02\x00\x00\x00\x00\x00\x00\x01\x01", 9);
    // IPP's attribute layout: a tag, a two-byte length with the high byte first, the name, then
    // the value's length and the value. "utf-8" is thus preceded by 00 05.
    const auto attribute = [&](char tag, const std::string& name, const std::string& value) {
        b += tag;
        b += static_cast<char>(name.size() >> 8);
        b += static_cast<char>(name.size() & 0xFF);
        b += name;
        b += static_cast<char>(value.size() >> 8);
        b += static_cast<char>(value.size() & 0xFF);
        b += value;
    };
    attribute('\x47', "attributes-charset", "utf-8");
    attribute('\x48', "attributes-natural-language", "en");
    // Opens the printer group. No end-of-attributes tag is ever appended, so a parser keeps
    // expecting more and callers can add further groups or attributes.
    b += '\x04';
    attribute('\x42', "printer-name", "A");
    return b;
}

// One more printer group after another: a list of queues without end.
std::string MoreValues() {
    std::string b;
    for (int i = 0; i < 64; ++i) {
        // 18 bytes: group tag, value tag, name length 0x000c (12), the name, and value length
        // 0x0040, which must match the 64 characters appended next. One call yields 64 * 82 = 5248
        // bytes.
        b += std::string("\x04\x42\x00\x0cprinter-name\x00\x40", 18);
        b += std::string(64, 'x');
    }
    return b;
}

// One more large attribute of the group, a name of its own each time.
std::string LargeAttribute(std::size_t index) {
    const std::string name = "x-large-" + std::to_string(index);
    // Must fit the two-byte length field below: 32000 is 0x7D00, sent as 7D 00.
    const std::size_t size = 32000;
    std::string b;
    b += '\x41';  // textWithoutLanguage
    b += static_cast<char>(name.size() >> 8);
    b += static_cast<char>(name.size() & 0xFF);
    b += name;
    b += static_cast<char>(size >> 8);
    b += static_cast<char>(size & 0xFF);
    b += std::string(size, 'x');
    return b;
}

}  // namespace

HostileServer::HostileServer(Mode mode) : mode_(mode) {
    stopFd_ = ::eventfd(0, EFD_CLOEXEC);
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port is left at 0, so the system picks a free one and getsockname reads it back into
    // address. On failure listener_ becomes -1, which listening() reports, and no thread is
    // started.
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 8) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (listener_ >= 0) ::close(listener_);
        listener_ = -1;
        return;
    }
    port_ = ntohs(address.sin_port);
    // Started last, since Accept uses both descriptors as soon as it runs.
    acceptor_ = std::thread([this] { Accept(); });
}

HostileServer::~HostileServer() {
    // The event descriptor is never read, so a single write leaves it readable for every thread,
    // including one that polls later.
    stopping_ = true;
    const std::uint64_t one = 1;
    if (stopFd_ >= 0) [[maybe_unused]] ssize_t ignored = ::write(stopFd_, &one, sizeof one);
    // The acceptor goes first: once it has ended, connections_ can no longer grow while the loop
    // joins its threads. The descriptors are closed only when no thread polls them any more.
    if (acceptor_.joinable()) acceptor_.join();
    for (std::thread& t : connections_) t.join();
    if (listener_ >= 0) ::close(listener_);
    if (stopFd_ >= 0) ::close(stopFd_);
}

std::string HostileServer::address() const { return "127.0.0.1:" + std::to_string(port_); }

bool HostileServer::ModeByName(const std::string& name, Mode& mode) {
    const std::pair<const char*, Mode> names[] = {{"silent", Mode::Silent},
                                                  {"drip", Mode::Drip},
                                                  {"header-drip", Mode::HeaderDrip},
                                                  {"large-attributes", Mode::LargeAttributes},
                                                  {"password", Mode::Password},
                                                  {"huge", Mode::HugeAnnounced},
                                                  {"endless", Mode::HugeUnannounced}};
    // An unknown name returns false and leaves mode as it was.
    for (const auto& [n, m] : names) {
        if (name == n) {
            mode = m;
            return true;
        }
    }
    return false;
}

bool HostileServer::Pause(int ms) {
    pollfd p{stopFd_, POLLIN, 0};
    // True only when the whole time passed undisturbed; a stop signal or a poll error gives false,
    // and callers then end the connection.
    return ::poll(&p, 1, ms) == 0 && !stopping_;
}

void HostileServer::Accept() {
    for (;;) {
        pollfd p[2] = {{listener_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
        if (::poll(p, 2, -1) < 0 || (p[1].revents & POLLIN) || stopping_) return;
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard guard(lock_);
        // Ended threads stay in connections_ until the destructor joins them, so the limit counts
        // all connections accepted during the object's life: the 17th is closed at once.
        if (connections_.size() >= kMaxConnections) {
            ::close(fd);
            continue;
        }
        connections_.emplace_back([this, fd] {
            Serve(fd);
            ::close(fd);
        });
    }
}

bool HostileServer::SendAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        pollfd p[2] = {{fd, POLLOUT, 0}, {stopFd_, POLLIN, 0}};
        // The one-second timeout only repeats the loop, so a client that stops reading stalls the
        // answer without ending it.
        if (::poll(p, 2, 1000) < 0 || (p[1].revents & POLLIN) || stopping_) return false;
        if (!(p[0].revents & POLLOUT)) {
            // An error or hang-up without room to write: the client is gone.
            if (p[0].revents) return false;
            continue;
        }
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE
        // that would end the test process. Partial writes are normal, so done and sent_ advance by
        // what was really taken.
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
        sent_ += static_cast<std::size_t>(n);
    }
    return true;
}

void HostileServer::Serve(int fd) {
    for (;;) {
        // A request's headers, then whatever body came with them.
        std::string request;
        while (request.find("\r\n\r\n") == std::string::npos) {
            pollfd p[2] = {{fd, POLLIN, 0}, {stopFd_, POLLIN, 0}};
            if (::poll(p, 2, -1) < 0 || (p[1].revents & POLLIN)) return;
            char buffer[4096];
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            // Ends the connection when the client closes it, or when headers pass 64 KB without a
            // blank line.
            if (n <= 0 || request.size() > 65536) return;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        if (!Pause(20)) return;  // the body, if it follows
        char drain[65536];
        // MSG_DONTWAIT stops the drain as soon as nothing is waiting, so a request without a body
        // doesn't block here.
        while (::recv(fd, drain, sizeof drain, MSG_DONTWAIT) > 0) {
        }
        switch (mode_) {
            case Mode::Silent:
                while (Pause(1000)) {
                }
                return;
            case Mode::Password:
                if (!SendAll(fd, "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"CUPS\"\r\n"
                                 "Content-Length: 0\r\n\r\n"))
                    return;
                // Continues the outer loop, not the switch: the connection stays open, and a retry
                // with credentials gets the same 401 again.
                continue;
            case Mode::Drip: {
                const std::string answer =
                    "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: 4096\r\n\r\n" + IppHead();
                // The answer is 162 bytes (72 of headers, 90 of IPP), so dripping it takes about
                // 324 seconds and still falls far short of the 4096 announced.
                for (char c : answer)
                    if (!SendAll(fd, std::string(1, c)) || !Pause(2000)) return;
                return;
            }
            case Mode::HeaderDrip: {
                // Headers that never end, never quiet for as long as a wait slice.
                if (!SendAll(fd, "HTTP/1.1 200 OK\r\n")) return;
                for (;;)
                    if (!SendAll(fd, "Server: x\r\n") || !Pause(100)) return;
            }
            case Mode::LargeAttributes: {
                // Chunked, so no length is announced (libcups reads an answer without
                // one as empty); one attribute a chunk, up to 1.6 GB.
                const auto chunk = [](const std::string& data) {
                    // A chunk's size is written in hexadecimal: the 90 bytes of IppHead() go out
                    // as "5a", the 32014 of LargeAttribute(0) as "7d0e".
                    char size[16];
                    std::snprintf(size, sizeof size, "%zx\r\n", data.size());
                    return size + data + "\r\n";
                };
                if (!SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\n"
                                 "Transfer-Encoding: chunked\r\n\r\n" + chunk(IppHead())))
                    return;
                for (std::size_t i = 0; i < 50000; ++i)
                    if (!SendAll(fd, chunk(LargeAttribute(i)))) return;
                return;
            }
            case Mode::HugeAnnounced:
            case Mode::HugeUnannounced: {
                // Announced as 1.5 GB, or no length at all: the answer ends when the
                // connection does.
                std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\n";
                // 1610612736 is 3 * 2^29, the same bound as the sending loop below.
                head += mode_ == Mode::HugeAnnounced ? "Content-Length: 1610612736\r\n\r\n"
                                                     : "Connection: close\r\n\r\n";
                if (!SendAll(fd, head + IppHead())) return;
                const std::string more = MoreValues();
                // Until the client gives up, or 1.5 GB.
                for (std::size_t total = 0; total < (std::size_t{3} << 29); total += more.size())
                    if (!SendAll(fd, more)) return;
                return;
            }
        }
    }
}
