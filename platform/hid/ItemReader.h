// Walks the items of a report descriptor without ever reading past its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace zp::hid {

enum class ItemType : std::uint8_t { Main = 0, Global = 1, Local = 2, Reserved = 3 };

struct Item {
    ItemType type = ItemType::Main;
    std::uint8_t tag = 0;
    std::uint8_t size = 0;   // data bytes: 0, 1, 2 or 4
    std::uint32_t data = 0;  // little-endian, zero-extended
    bool isLong = false;     // long items carry no meaning for the parser

    // The data sign-extended from its own size, as logical and physical limits are read.
    std::int32_t signedData() const;
};

class ItemReader {
public:
    enum class Step { Item, End, Malformed };

    explicit ItemReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // Malformed when an item's data runs past the end of the descriptor.
    Step Next(Item& item);

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

}  // namespace zp::hid
