// Small builders for USB standard descriptors, so the presets read like the
// descriptor listings they come from.
#pragma once

#include <cstdint>
#include <vector>

namespace zp::sim {

struct DeviceFields {
    std::uint16_t bcdUSB = 0x0200;
    std::uint8_t deviceClass = 0, deviceSubClass = 0, deviceProtocol = 0;
    std::uint8_t maxPacketSize0 = 64;
    std::uint16_t vendorId = 0, productId = 0, bcdDevice = 0x0100;
    std::uint8_t iManufacturer = 0, iProduct = 0, iSerialNumber = 0;
    std::uint8_t numConfigurations = 1;
};

std::vector<std::uint8_t> BuildDeviceDescriptor(const DeviceFields& f);

// Collects interface, class and endpoint descriptors behind a configuration descriptor
// and fills in wTotalLength and bNumInterfaces.
class ConfigBuilder {
public:
    ConfigBuilder(std::uint8_t iConfiguration = 0, std::uint8_t attributes = 0x80,
                  std::uint8_t maxPower2mA = 50);
    ConfigBuilder& Interface(std::uint8_t number, std::uint8_t alternate, std::uint8_t endpoints,
                             std::uint8_t cls, std::uint8_t subClass, std::uint8_t protocol,
                             std::uint8_t iInterface = 0);
    ConfigBuilder& Hid(std::uint16_t reportDescriptorLength);
    ConfigBuilder& Endpoint(std::uint8_t address, std::uint8_t attributes, std::uint16_t maxPacket,
                            std::uint8_t interval);
    ConfigBuilder& Raw(const std::vector<std::uint8_t>& bytes);
    std::vector<std::uint8_t> Build() const;

private:
    std::vector<std::uint8_t> bytes_;
    std::uint8_t interfaces_ = 0;
};

}  // namespace zp::sim
