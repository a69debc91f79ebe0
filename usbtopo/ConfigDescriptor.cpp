/*
 * Reads a configuration descriptor into a single malloc-compatible block, a request header
 * followed directly by the descriptor bytes. ReadConfigDescriptor builds and sends two such
 * blocks, the first only to learn the total length. GetConfigDescriptor wraps it for C callers and
 * passes the finished block on to them.
 */
#include "usbtopo/ConfigDescriptor.h"

#include "usbtopo/HubPrimitives.h"

namespace zp::usbtopo {
namespace {

// DataOf and BlockData find the bytes right behind the header, so the structure must have no
// padding at its end.
static_assert(sizeof(UsbDescriptorRequest) == UsbDescriptorRequestHeaderSize);
constexpr std::size_t kHeader = UsbDescriptorRequestHeaderSize;
constexpr std::uint16_t kBareConfigurationLength = 9;

// Null when memory runs out. The data area starts zeroed and has room for exactly wLength bytes.
DescriptorBlock NewBlock(std::uint32_t port, std::uint16_t wValue, std::uint16_t wLength) {
    DescriptorBlock block(static_cast<UsbDescriptorRequest*>(std::calloc(1, kHeader + wLength)));
    if (!block) return block;
    block->connectionIndex = port;
    block->wValue = wValue;
    block->wIndex = 0;
    block->wLength = wLength;
    return block;
}

std::uint8_t* DataOf(UsbDescriptorRequest& block) { return reinterpret_cast<std::uint8_t*>(&block) + kHeader; }

// Sends the block's request; the byte count counts the 12-byte header, like the hub's.
std::size_t Send(usb::Hub& hub, UsbDescriptorRequest& block) {
    auto transferred = hub.DescriptorRequest(block.connectionIndex, block.wValue, block.wIndex,
                                             std::span<std::uint8_t>(DataOf(block), block.wLength));
    // A failure gives 0, which never equals the header plus an expected length, so one comparison
    // in the caller catches both failed and short transfers.
    return transferred ? kHeader + *transferred : 0;
}

// The length is stored low byte first: 0x2E, 0x01 gives 302.
std::uint16_t TotalLength(const std::uint8_t* configuration) {
    return static_cast<std::uint16_t>(configuration[2] | (configuration[3] << 8));
}

}  // namespace

std::span<const std::uint8_t> BlockData(const UsbDescriptorRequest& block) {
    return {reinterpret_cast<const std::uint8_t*>(&block) + kHeader, block.wLength};
}

DescriptorBlock ReadConfigDescriptor(usb::Hub& hub, std::uint32_t port, std::int32_t index) {
    if (index < 0 || index > 0xFF) return nullptr;  // the index has one byte of wValue
    // The high byte 2 is the configuration descriptor type, so index 1 is requested as 0x0201.
    const auto wValue = static_cast<std::uint16_t>(0x0200 | index);

    DescriptorBlock bare = NewBlock(port, wValue, kBareConfigurationLength);
    if (!bare || Send(hub, *bare) != kHeader + kBareConfigurationLength) return nullptr;
    const std::uint16_t total = TotalLength(DataOf(*bare));
    if (total < kBareConfigurationLength) return nullptr;

    DescriptorBlock full = NewBlock(port, wValue, total);
    if (!full || Send(hub, *full) != kHeader + total) return nullptr;
    // The device may have changed between the two requests.
    if (TotalLength(DataOf(*full)) != total) return nullptr;
    return full;
}

}  // namespace zp::usbtopo

// The caller owns the returned block. Exceptions must not cross the C boundary, so they become
// null like other failures. A negative port is refused before the cast would turn it into a huge
// number.
extern "C" UsbDescriptorRequest* GetConfigDescriptor(void* hub, int32_t port, int32_t index) {
    using namespace zp::usbtopo;
    try {
        zp::usb::Hub* h = HubForCall(hub);
        if (!h || port < 0) return nullptr;
        return ReadConfigDescriptor(*h, static_cast<std::uint32_t>(port), index).release();
    } catch (...) {
        return nullptr;
    }
}
