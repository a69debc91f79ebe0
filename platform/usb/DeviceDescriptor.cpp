/*
 * Decodes a raw USB device descriptor into its struct by fixed byte offsets; type and length bytes
 * are copied without being checked.
 */
#include "platform/usb/Host.h"

namespace zp::usb {

bool ParseDeviceDescriptor(std::span<const std::uint8_t> b, DeviceDescriptor& d) {
    // Longer input passes and its extra bytes are ignored; d stays untouched on failure.
    if (b.size() < 18) return false;
    auto u16 = [&](std::size_t i) { return static_cast<std::uint16_t>(b[i] | (b[i + 1] << 8)); };
    d.bLength = b[0];
    d.bDescriptorType = b[1];
    d.bcdUSB = u16(2);
    d.bDeviceClass = b[4];
    d.bDeviceSubClass = b[5];
    d.bDeviceProtocol = b[6];
    d.bMaxPacketSize0 = b[7];
    d.idVendor = u16(8);
    d.idProduct = u16(10);
    d.bcdDevice = u16(12);
    d.iManufacturer = b[14];
    d.iProduct = b[15];
    d.iSerialNumber = b[16];
    d.bNumConfigurations = b[17];
    return true;
}

}  // namespace zp::usb
