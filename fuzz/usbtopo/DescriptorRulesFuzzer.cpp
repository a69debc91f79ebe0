// Feeds arbitrary bytes to the class-bytes walk, the string descriptor rules and the
// descriptors-file layout. The first byte chooses the device's string indexes and the
// configuration index; the rest is the descriptor data.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/usb/linux/DescriptorsFile.h"
#include "usbtopo/ClassBytes.h"
#include "usbtopo/StringDescriptors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t control = data[0];
    std::span<const std::uint8_t> bytes(data + 1, size - 1);

    zp::usb::DeviceDescriptor device;
    device.iProduct = control & 1;
    std::uint8_t classBytes[3] = {};
    zp::usbtopo::DeriveClassBytes(device, bytes, classBytes);

    if (zp::usbtopo::IsValidStringDescriptor(bytes, bytes.size() > 255 ? 255 : bytes.size())) {
        (void)zp::usbtopo::LanguageIds(bytes);
        (void)zp::usbtopo::StringDescriptorText(bytes);
    }
    // Reading past what a descriptor claims must be impossible also for invalid ones.
    (void)zp::usbtopo::StringDescriptorText(bytes);

    if (auto configuration = zp::usb::sysfs::ConfigurationInDescriptors(bytes, control >> 1)) {
        zp::usbtopo::DeriveClassBytes(device, *configuration, classBytes);
    }
    return 0;
}
