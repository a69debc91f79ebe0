/*
 * Builds USB string descriptors from the text sysfs keeps, so a caller sees the same layout a
 * device would send. Index 0 yields the language list; other indexes are matched against the
 * device descriptor to choose an attribute, whose text is converted to UTF-16 and packed behind a
 * two-byte header. Both paths end in Answer, which cuts the result to the caller's buffer.
 */
#include "platform/usb/linux/AttributeStrings.h"

#include <algorithm>
#include <vector>

#include "platform/usb/TextEncoding.h"
#include "platform/usb/linux/SysfsFiles.h"
#include "platform/usb/linux/SysfsTree.h"

namespace zp::usb::sysfs {
namespace {

std::optional<std::size_t> Answer(const std::vector<std::uint8_t>& descriptor,
                                  std::span<std::uint8_t> data) {
    // A short buffer is no error: with two bytes the caller gets just the header, whose first byte
    // still tells the full length.
    std::size_t n = std::min(descriptor.size(), data.size());
    std::copy_n(descriptor.begin(), n, data.begin());
    return n;
}

// Index 0 must be handled before this call, since a descriptor uses 0 for a string it lacks and it
// would match here. If two fields share an index, the earlier test wins.
const char* AttributeFor(const DeviceDescriptor& d, std::uint8_t index) {
    if (index == d.iProduct) return "product";
    if (index == d.iManufacturer) return "manufacturer";
    if (index == d.iSerialNumber) return "serial";
    return nullptr;
}

}  // namespace

std::optional<std::size_t> AnswerStringFromAttributes(SysfsTree& tree, const std::string& deviceDir,
                                                      const DeviceDescriptor& device,
                                                      std::uint8_t index, std::uint16_t language,
                                                      std::span<std::uint8_t> data) {
    if (index == 0) {
        // Length 4, type 3 (string), then the one language, low byte first: 09 04.
        std::uint8_t kLanguages[] = {4, 3, kUsEnglish & 0xFF, kUsEnglish >> 8};
        return Answer(std::vector<std::uint8_t>(std::begin(kLanguages), std::end(kLanguages)), data);
    }
    if (language != kUsEnglish) return std::nullopt;
    const char* attribute = AttributeFor(device, index);
    if (!attribute) return std::nullopt;
    auto text = tree.Text(Join(deviceDir, attribute));
    if (!text) return std::nullopt;
    std::u16string units = Utf8ToUtf16(*text);
    // bLength is one byte and even: 126 UTF-16 units at most; never split a pair.
    std::size_t count = std::min<std::size_t>(units.size(), 126);
    if (count > 0 && count < units.size() && units[count - 1] >= 0xD800 && units[count - 1] <= 0xDBFF)
        --count;
    std::vector<std::uint8_t> descriptor;
    descriptor.reserve(2 + 2 * count);
    // At the limit of 126 units this is 254, which still fits the byte.
    descriptor.push_back(static_cast<std::uint8_t>(2 + 2 * count));
    descriptor.push_back(3);
    for (std::size_t i = 0; i < count; ++i) {
        descriptor.push_back(static_cast<std::uint8_t>(units[i] & 0xFF));
        descriptor.push_back(static_cast<std::uint8_t>(units[i] >> 8));
    }
    return Answer(descriptor, data);
}

}  // namespace zp::usb::sysfs
