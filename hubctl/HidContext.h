// Everything one call of the control library takes from the device: made when the call
// starts, released (by destruction) on every path before it returns.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "hubctl/FeatureItem.h"
#include "platform/Handle.h"
#include "platform/hid/Access.h"
#include "platform/hid/PreparsedData.h"

namespace zp::hubctl {

class HidContext {
public:
    // Null for an unusable handle, a handle that is no HID device, a descriptor that
    // cannot be read or parsed, failed attributes, or a failed allocation.
    static std::unique_ptr<HidContext> Open(Handle handle);

    Handle handle() const { return handle_; }
    hid::Device& device() { return *device_; }
    const hid::PreparsedData& preparsed() const { return *preparsed_; }
    std::vector<std::uint8_t>& report() { return report_; }
    std::vector<FeatureItem>& items() { return items_; }

private:
    HidContext(Handle handle, hid::Device& device) : handle_(handle), device_(&device) {}
    // False when the items would not fit the 16-bit count the protocol keeps.
    bool BuildFeatureItems();

    Handle handle_;  // borrowed from the caller
    hid::Device* device_;
    std::shared_ptr<const hid::PreparsedData> preparsed_;  // the device's own, kept while it is open
    hid::Caps caps_;
    hid::Attributes attributes_;
    std::vector<std::uint8_t> report_;
    std::vector<hid::ReportCap> valueCaps_;
    std::vector<FeatureItem> items_;
};

}  // namespace zp::hubctl
