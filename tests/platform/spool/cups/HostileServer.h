// A print server that misbehaves on purpose, on 127.0.0.1 only: it never answers (as a
// stopped server), drips its answer a byte every two seconds, sends a header line every
// 0.1 s without end, asks for a password, or sends an answer far larger than any
// real one (announced, or without a length: printer groups without end, or one group of
// ever more 32,000-byte attributes, each well-formed). Every connection ends when the
// object goes; it serves a few connections at a time.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class HostileServer {
public:
    enum class Mode { Silent, Drip, HeaderDrip, Password, HugeAnnounced, HugeUnannounced, LargeAttributes };

    explicit HostileServer(Mode mode);
    ~HostileServer();
    HostileServer(const HostileServer&) = delete;
    HostileServer& operator=(const HostileServer&) = delete;

    bool listening() const { return listener_ >= 0; }
    // "127.0.0.1:PORT", as CUPS_SERVER takes it.
    std::string address() const;
    // Bytes of answers sent so far, over all connections.
    std::size_t sent() const { return sent_; }
    static bool ModeByName(const std::string& name, Mode& mode);

private:
    void Accept();
    void Serve(int fd);
    bool SendAll(int fd, const std::string& bytes);
    // Waits up to ms; false once the server is stopping.
    bool Pause(int ms);

    Mode mode_;
    int listener_ = -1;
    int port_ = 0;
    int stopFd_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<std::size_t> sent_{0};
    std::thread acceptor_;
    std::mutex lock_;
    std::vector<std::thread> connections_;
};
