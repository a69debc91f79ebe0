/*
 * Decodes one descriptor item per call, checking that its bytes are present before reading them.
 * position_ moves only past a complete item, so after Malformed another call gives the same
 * answer.
 */
#include "platform/hid/ItemReader.h"

namespace zp::hid {

std::int32_t Item::signedData() const {
    switch (size) {
        case 1: return static_cast<std::int8_t>(data & 0xFFu);
        case 2: return static_cast<std::int16_t>(data & 0xFFFFu);
        case 4: return static_cast<std::int32_t>(data);
        // An item without data bytes reads as 0.
        default: return 0;
    }
}

ItemReader::Step ItemReader::Next(Item& item) {
    const std::size_t remaining = bytes_.size() - position_;
    if (remaining == 0) return Step::End;
    const std::uint8_t prefix = bytes_[position_];
    item = Item{};
    if (prefix == 0xFE) {
        // Long item: prefix, data size, tag, data.
        if (remaining < 3) return Step::Malformed;
        const std::size_t dataSize = bytes_[position_ + 1];
        if (remaining - 3 < dataSize) return Step::Malformed;
        item.isLong = true;
        item.type = ItemType::Reserved;
        item.tag = bytes_[position_ + 2];
        position_ += 3 + dataSize;
        return Step::Item;
    }
    const std::uint8_t sizeCode = prefix & 0x03u;
    // Size code 3 stands for four bytes. Prefix 0x26 splits into tag 2, type Global and two data
    // bytes; FF 00 after it gives 255.
    const std::uint8_t size = sizeCode == 3 ? 4 : sizeCode;
    if (remaining - 1 < size) return Step::Malformed;
    item.type = static_cast<ItemType>((prefix >> 2) & 0x03u);
    item.tag = static_cast<std::uint8_t>(prefix >> 4);
    item.size = size;
    for (std::uint8_t k = 0; k < size; ++k) {
        item.data |= std::uint32_t{bytes_[position_ + 1 + k]} << (8 * k);
    }
    position_ += 1 + size;
    return Step::Item;
}

}  // namespace zp::hid
