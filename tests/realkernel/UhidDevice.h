// A HID device made through /dev/uhid and played by a SwitchControllerModel on a thread
// of its own: the kernel's HID core and hidraw sit between it and the code under test.
// Every feature report that reaches the device is logged (stdout) and kept for the checks.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/realkernel/SwitchControllerModel.h"

namespace zp::realkernel {

struct ReportRequest {
    enum class Kind { Get, Set };
    Kind kind = Kind::Get;
    std::uint8_t reportNumber = 0;         // rnum: the report id the kernel asked for
    std::vector<std::uint8_t> data;        // Set: what arrived; Get: what was answered
    int error = 0;                         // the errno the device answered with, 0 for none
};

class UhidDevice {
public:
    // productId tells this device's hidraw node from the others' (vendor 0x1209).
    UhidDevice(SwitchControllerModel model, std::string name, std::uint16_t productId);
    ~UhidDevice();
    UhidDevice(const UhidDevice&) = delete;
    UhidDevice& operator=(const UhidDevice&) = delete;

    // "" with a reason in error() when the device could not be made.
    const std::string& error() const { return error_; }
    // The /dev/hidrawN the kernel made for this device; "" after timeoutSeconds.
    std::string WaitForHidraw(double timeoutSeconds);

    // The requests seen since the last call.
    std::vector<ReportRequest> TakeRequests();
    // Runs f on the model while the device thread cannot.
    void WithModel(const std::function<void(SwitchControllerModel&)>& f);

private:
    void Serve();
    void HandleEvent();
    void Log(const char* what, const ReportRequest& r);

    SwitchControllerModel model_;
    std::string name_;
    std::uint16_t productId_;
    std::string error_;
    int fd_ = -1;
    std::mutex lock_;
    std::vector<ReportRequest> requests_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace zp::realkernel
