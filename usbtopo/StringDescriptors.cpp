/*
 * Fetches USB string descriptors through a hub and decodes them to UTF-8. ProductString first
 * reads descriptor 0 for the language list, then asks for the product string in one language after
 * another. ReadStringDescriptor passes on only checked answers, cut to bLength, and the two
 * decoders still limit themselves to the bytes they are given.
 */
#include "usbtopo/StringDescriptors.h"

#include <array>

#include "platform/usb/TextEncoding.h"

namespace zp::usbtopo {
namespace {
constexpr std::uint8_t kStringType = 3;
constexpr std::size_t kStringRequestLength = 255;
}  // namespace

bool IsValidStringDescriptor(std::span<const std::uint8_t> data, std::size_t transferred) {
    // The size tests come first, so data[0] and data[1] are read only when both exist.
    return transferred >= 2 && transferred <= data.size() && data[1] == kStringType &&
           data[0] == transferred && data[0] % 2 == 0;
}

std::vector<std::uint16_t> LanguageIds(std::span<const std::uint8_t> d) {
    std::vector<std::uint16_t> ids;
    if (d.empty()) return ids;
    std::size_t length = std::min<std::size_t>(d[0], d.size());
    // Units are little-endian after the 2-byte header: 04 03 09 04 gives the single id 0x0409. An
    // odd last byte is dropped.
    for (std::size_t i = 2; i + 1 < length; i += 2) ids.push_back(static_cast<std::uint16_t>(d[i] | (d[i + 1] << 8)));
    return ids;
}

std::string StringDescriptorText(std::span<const std::uint8_t> d) {
    std::u16string units;
    if (d.empty()) return {};
    std::size_t length = std::min<std::size_t>(d[0], d.size());
    for (std::size_t i = 2; i + 1 < length; i += 2) units += static_cast<char16_t>(d[i] | (d[i + 1] << 8));
    return usb::Utf16ToUtf8(units);
}

std::optional<std::vector<std::uint8_t>> ReadStringDescriptor(usb::Hub& hub, std::uint32_t port,
                                                              std::uint8_t index,
                                                              std::uint16_t language) {
    std::array<std::uint8_t, kStringRequestLength> data{};
    // The high byte is the descriptor type and the low byte the index, so index 2 asks for 0x0302.
    auto transferred = hub.DescriptorRequest(port, static_cast<std::uint16_t>(0x0300 | index), language, data);
    if (!transferred || !IsValidStringDescriptor(data, *transferred)) return std::nullopt;
    return std::vector<std::uint8_t>(data.begin(), data.begin() + data[0]);
}

std::optional<std::string> ProductString(usb::Hub& hub, std::uint32_t port, std::uint8_t iProduct) {
    auto languages = ReadStringDescriptor(hub, port, 0, 0);
    if (!languages) return std::nullopt;
    for (std::uint16_t language : LanguageIds(*languages)) {
        // A valid but empty string (bLength 2) also ends the search; only a failed read moves on
        // to the next language.
        if (auto product = ReadStringDescriptor(hub, port, iProduct, language))
            return StringDescriptorText(*product);
    }
    return std::nullopt;
}

}  // namespace zp::usbtopo
