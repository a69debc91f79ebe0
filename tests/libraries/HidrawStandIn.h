// A folder whose one file, hidraw0, answers the hidraw ioctls a HID device's node
// answers: a FUSE file system served by a thread of the test. The kernel carries each
// ioctl of a client process to the device given here, so the client's own calls
// (open, ioctl, close) are the real ones; only the device behind them is the test's.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "platform/hid/Access.h"

struct fuse_session;

namespace zp::testing {

class HidrawStandIn {
public:
    // Mounts over folder (which must exist); mounted() says whether that worked, and
    // why() why not (no /dev/fuse, no right to mount).
    HidrawStandIn(const std::filesystem::path& folder, hid::Device& device);
    ~HidrawStandIn();  // unmounts and stops the thread
    HidrawStandIn(const HidrawStandIn&) = delete;
    HidrawStandIn& operator=(const HidrawStandIn&) = delete;

    bool mounted() const { return session_ != nullptr; }
    const std::string& why() const { return why_; }
    std::filesystem::path node() const { return folder_ / "hidraw0"; }

    // The ioctls served so far, the node's opens and its closes.
    int ioctls() const;
    int opens() const;
    int closes() const;

    struct State;

private:
    std::filesystem::path folder_;
    std::unique_ptr<State> state_;
    fuse_session* session_ = nullptr;
    std::thread loop_;
    std::string why_;
};

}  // namespace zp::testing
