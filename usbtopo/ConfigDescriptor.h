// Reading a whole configuration descriptor in the two requests a hub needs: the bare
// 9 bytes for wTotalLength, then all of it.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "platform/usb/Host.h"
#include "usbtopo/USBZellport.h"

namespace zp::usbtopo {

struct FreeBlock {
    void operator()(UsbDescriptorRequest* block) const { std::free(block); }
};
// Allocated with malloc, because the caller of the export releases it with free().
using DescriptorBlock = std::unique_ptr<UsbDescriptorRequest, FreeBlock>;

// The block holding configuration index of the device on port, or null.
DescriptorBlock ReadConfigDescriptor(usb::Hub& hub, std::uint32_t port, std::int32_t index);

// The descriptor bytes inside a block from ReadConfigDescriptor (wLength of them).
std::span<const std::uint8_t> BlockData(const UsbDescriptorRequest& block);

}  // namespace zp::usbtopo
