// Reads the uncompressed Windows BMP files the pictures are stored in: 24 or 32 bits per
// pixel, or 1, 4 or 8 with a palette; bottom-up or top-down. Every offset is checked
// against the data, so a damaged file yields none rather than a read past its end.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include <QImage>

namespace zp::gdi {

struct DecodedBmp {
    QImage image;  // Format_RGB32
    std::int32_t bitsPerPixel;
};

std::optional<DecodedBmp> DecodeBmp(std::span<const std::uint8_t> file);

}  // namespace zp::gdi
