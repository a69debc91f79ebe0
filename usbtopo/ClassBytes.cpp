/*
 * Walks a configuration descriptor set, where each descriptor starts with its length and type, and
 * copies the class, subclass and protocol of one interface.
 */
#include "usbtopo/ClassBytes.h"

namespace zp::usbtopo {
namespace {

constexpr std::uint8_t kConfigurationType = 2;
constexpr std::uint8_t kInterfaceType = 4;

bool IsInterfaceLength(std::size_t length) { return length == 9 || length == 11; }

}  // namespace

void DeriveClassBytes(const usb::DeviceDescriptor& device, std::span<const std::uint8_t> c,
                      std::uint8_t classBytes[3]) {
    const bool hasStrings = device.iManufacturer != 0 || device.iProduct != 0 || device.iSerialNumber != 0;
    std::size_t pos = 0;
    // Two bytes must remain for length and type. The subtraction cannot wrap, because pos only
    // advances by lengths that fit in the rest.
    while (c.size() - pos >= 2) {
        std::size_t length = c[pos];
        std::uint8_t type = c[pos + 1];
        // A length below 2 would never move on; one past the end is cut off.
        if (length < 2 || length > c.size() - pos) return;
        const bool isInterface = type == kInterfaceType && IsInterfaceLength(length);
        if (hasStrings) {
            if (isInterface) {
                classBytes[0] = c[pos + 5], classBytes[1] = c[pos + 6], classBytes[2] = c[pos + 7];
                return;
            }
        } else {
            // Byte 6 of a configuration and byte 8 of an interface are their string indexes.
            // Stopping here keeps the bytes of the last interface accepted: if the third interface
            // has a string index, the second one's are reported.
            if (type == kConfigurationType && (length != 9 || c[pos + 6] != 0)) return;
            if (type == kInterfaceType && (!isInterface || c[pos + 8] != 0)) return;
            if (isInterface)
                classBytes[0] = c[pos + 5], classBytes[1] = c[pos + 6], classBytes[2] = c[pos + 7];
        }
        pos += length;
    }
}

}  // namespace zp::usbtopo
