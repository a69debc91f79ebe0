// Writes Windows BMP files (BITMAPINFOHEADER, bottom-up, uncompressed) at 24 bits per
// pixel or with a 256- or 16-colour palette.
#pragma once

#include <cstdint>

#include <QByteArray>
#include <QColor>
#include <QImage>

namespace zp::tools {

// The file bytes of image at bitsPerPixel (24, 8 or 4). Palettes hold the most frequent
// colours; other pixels take the nearest entry, never the key colour unless they are it.
QByteArray EncodeBmp(const QImage& image, std::int32_t bitsPerPixel, QColor key);

}  // namespace zp::tools
