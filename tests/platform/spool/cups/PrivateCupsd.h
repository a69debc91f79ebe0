// A CUPS scheduler of the test's own: configuration, spool, log, cache and state in a
// temporary folder, listening on a socket there and nowhere else, no browsing. This
// process's libcups and the lp tools it runs are pointed at it (CUPS_SERVER, a private
// CUPS_SERVERROOT and HOME), so neither the system's /etc/cups nor a system cupsd nor
// root's ~/.cups is touched. Where dbus-daemon is installed, a system bus of the test's
// own carries the scheduler's D-Bus notifier signals (DBUS_SYSTEM_BUS_ADDRESS, for this
// process and the notifiers). The scheduler and the bus are stopped when the object goes
// and die with the test process if that crashes.
//
// USB queues are served by a stand-in "usb" backend whose behaviour per serial number
// is set with SetUsbMode: "online" prints at once, "offline" keeps the job processing
// (as a printer switched to another computer does), "fail" stops the queue.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class PrivateCupsd {
public:
    PrivateCupsd();
    ~PrivateCupsd();
    PrivateCupsd(const PrivateCupsd&) = delete;
    PrivateCupsd& operator=(const PrivateCupsd&) = delete;

    // Starts the scheduler; false with the reason when it cannot run here.
    bool Start(std::string& why);
    void Stop();
    // After Stop: the scheduler again on the same folder, socket and queues (without a
    // system bus).
    bool Restart(std::string& why);

    // A queue with a PPD whose nickname is "maker model", enabled and accepting.
    bool AddQueue(const std::string& name, const std::string& deviceUri, const std::string& maker,
                  const std::string& model, std::string& why);
    void SetUsbMode(const std::string& serial, const std::string& mode);

    // Runs one of the CUPS tools (lp, lpadmin, cupsdisable ...) against this server.
    // Returns its exit status; output holds what it printed.
    int Tool(const std::vector<std::string>& argv, std::string* output = nullptr) const;

    const std::string& folder() const { return root_; }
    // A small document to print.
    std::string Document() const { return root_ + "/document.txt"; }
    // The client's HOME, where a user's lpoptions go.
    static std::string ClientHome();
    const std::string& socketPath() const { return socket_; }
    // The test's own system bus (where dbus-daemon is installed), which this process
    // and the scheduler's notifiers use; Stop ends it too, StopSystemBus alone.
    bool HasSystemBus() const { return busPid_ > 0; }
    std::string BusAddress() const;
    void StopSystemBus();
    pid_t pid() const { return pid_; }
    std::string ErrorLogTail() const;
    // How many requests of this operation (Get-Notifications ...) the server has served.
    int Served(const std::string& operation) const;

    // What a private scheduler must never change: the system's /etc/cups (names, sizes,
    // modes, times) and whether the real home has a .cups folder. (Other schedulers come
    // and go with other tests, and this one signals only its own.)
    std::string SystemSnapshot() const;

private:
    bool WriteFiles(std::string& why);
    // The scheduler on the files written, answering on its socket.
    bool Launch(std::string& why);
    bool WaitUntilAnswering();
    bool StartSystemBus();
    // A child that dies with this process, its output in out; environment: one more
    // NAME=value.
    static pid_t StartChild(const std::vector<std::string>& argv, const std::string& out,
                            const std::string& environment = {});

    std::string root_;
    std::string socket_;
    std::string realHome_;
    pid_t pid_ = -1;
    pid_t busPid_ = -1;
};
