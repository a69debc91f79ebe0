/*
 * Assembles USB descriptors byte by byte in their wire layout. BuildDeviceDescriptor makes the
 * device descriptor in one go, while ConfigBuilder appends in call order and Build fills in the
 * totals last.
 */
#include "sim/DescriptorBuilder.h"

namespace zp::sim {
namespace {
// USB sends words low byte first: 0x1209 becomes 09 12.
void Put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
}  // namespace

// The order of the fields is the wire format; Preset reads the vendor id back from offset 8 and
// the product id from offset 10.
std::vector<std::uint8_t> BuildDeviceDescriptor(const DeviceFields& f) {
    std::vector<std::uint8_t> b{18, 1};
    Put16(b, f.bcdUSB);
    b.insert(b.end(), {f.deviceClass, f.deviceSubClass, f.deviceProtocol, f.maxPacketSize0});
    Put16(b, f.vendorId);
    Put16(b, f.productId);
    Put16(b, f.bcdDevice);
    b.insert(b.end(), {f.iManufacturer, f.iProduct, f.iSerialNumber, f.numConfigurations});
    return b;
}

// Bytes 2 to 4 are placeholders for the total length and interface count, which are known only in
// Build.
ConfigBuilder::ConfigBuilder(std::uint8_t iConfiguration, std::uint8_t attributes,
                             std::uint8_t maxPower2mA)
    : bytes_{9, 2, 0, 0, 0, 1, iConfiguration, attributes, maxPower2mA} {}

ConfigBuilder& ConfigBuilder::Interface(std::uint8_t number, std::uint8_t alternate,
                                        std::uint8_t endpoints, std::uint8_t cls,
                                        std::uint8_t subClass, std::uint8_t protocol,
                                        std::uint8_t iInterface) {
    bytes_.insert(bytes_.end(), {9, 4, number, alternate, endpoints, cls, subClass, protocol, iInterface});
    // Alternate settings belong to the same interface, so interface 1 with alternates 0 and 1
    // counts once.
    if (alternate == 0) ++interfaces_;
    return *this;
}

// Call it right after the Interface it describes; the length must be that of the report descriptor
// the device returns.
ConfigBuilder& ConfigBuilder::Hid(std::uint16_t reportDescriptorLength) {
    bytes_.insert(bytes_.end(), {9, 0x21, 0x11, 0x01, 0, 1, 0x22});
    Put16(bytes_, reportDescriptorLength);
    return *this;
}

ConfigBuilder& ConfigBuilder::Endpoint(std::uint8_t address, std::uint8_t attributes,
                                       std::uint16_t maxPacket, std::uint8_t interval) {
    bytes_.insert(bytes_.end(), {7, 5, address, attributes});
    Put16(bytes_, maxPacket);
    bytes_.push_back(interval);
    return *this;
}

// Appended unchecked, so the bytes must carry their own length and type.
ConfigBuilder& ConfigBuilder::Raw(const std::vector<std::uint8_t>& bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

// Patches a copy, so the builder can be extended and built again. One interface with two endpoints
// gives 9 + 9 + 7 + 7 = 32 bytes, stored as 32, 0.
std::vector<std::uint8_t> ConfigBuilder::Build() const {
    std::vector<std::uint8_t> b = bytes_;
    b[2] = static_cast<std::uint8_t>(b.size() & 0xFF);
    b[3] = static_cast<std::uint8_t>(b.size() >> 8);
    b[4] = interfaces_;
    return b;
}

}  // namespace zp::sim
