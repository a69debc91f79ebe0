// A USB host that answers as another does, except that while `hiding` is set every hub
// reports nothing on one port: a device the switch has attached that this computer's
// tree does not show yet (still being enumerated).
#pragma once

#include <memory>

#include "platform/Handle.h"
#include "platform/usb/Host.h"

class HidingHost : public zp::usb::Host {
public:
    HidingHost(zp::usb::Host& inner, std::uint32_t hiddenPort) : inner_(inner), hiddenPort_(hiddenPort) {}

    // Public so that a test can clear it while hubs are open. Each wrapped hub reads it through
    // its host at every port query, so a change shows at the next GetConnectionInformation.
    bool hiding = true;

    zp::Handle OpenHostController(int index) override { return inner_.OpenHostController(index); }
    zp::Handle OpenHub(std::string_view name) override {
        zp::Handle hub = inner_.OpenHub(name);
        if (hub == nullptr) return nullptr;
        // The wrapper takes over the handle just opened: the caller gets a handle to the wrapper,
        // whose destructor closes the inner one.
        return zp::RegisterHandle(std::make_unique<HidingHub>(*this, hub));
    }
    void Refresh() override { inner_.Refresh(); }

private:
    class HidingHub : public zp::usb::Hub {
    public:
        HidingHub(const HidingHost& host, zp::Handle inner) : host_(host), inner_(inner) {}
        ~HidingHub() override { zp::CloseHandle(inner_); }
        // A copy would close the same inner handle a second time.
        HidingHub(const HidingHub&) = delete;
        HidingHub& operator=(const HidingHub&) = delete;

        std::optional<std::uint8_t> NumberOfPorts() override { return hub().NumberOfPorts(); }
        std::optional<zp::usb::ConnectionInformation> GetConnectionInformation(std::uint32_t port) override {
            auto info = hub().GetConnectionInformation(port);
            // A hub on the hidden port keeps its status, so the tree below it can still be walked.
            // With hiddenPort 3, a plain device on port 3 gets status 0 while its other fields
            // stay as read.
            if (info && host_.hiding && port == host_.hiddenPort_ && !info->deviceIsHub) info->connectionStatus = 0;
            return info;
        }
        std::optional<std::string> ConnectionName(std::uint32_t port) override { return hub().ConnectionName(port); }
        std::optional<std::string> DriverKeyName(std::uint32_t port) override { return hub().DriverKeyName(port); }
        std::optional<std::size_t> DescriptorRequest(std::uint32_t port, std::uint16_t wValue, std::uint16_t wIndex,
                                                     std::span<std::uint8_t> data) override {
            return hub().DescriptorRequest(port, wValue, wIndex, data);
        }

    private:
        zp::usb::Hub& hub() { return *zp::LookupHandleAs<zp::usb::Hub>(inner_); }
        // A reference, so the host must outlive the hubs opened through it.
        const HidingHost& host_;
        zp::Handle inner_;
    };

    zp::usb::Host& inner_;
    std::uint32_t hiddenPort_;
};
