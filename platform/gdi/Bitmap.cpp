#include "platform/gdi/Bitmap.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace zp::gdi {
namespace {

// biBitCount of a BMP file with a BITMAPINFOHEADER (or a later header); 0 if the bytes
// are not such a file.
std::int32_t StoredBitsPerPixel(const QByteArray& file) {
    if (file.size() < 30 || file[0] != 'B' || file[1] != 'M') return 0;
    const auto byte = [&](int i) { return std::int32_t(static_cast<unsigned char>(file[i])); };
    return byte(28) | (byte(29) << 8);
}

}  // namespace

std::optional<Bitmap> Bitmap::LoadResource(std::int32_t id) {
    QFile file(QStringLiteral(":/bitmaps/%1.bmp").arg(id));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    const std::int32_t depth = StoredBitsPerPixel(bytes);
    if (depth == 0) return std::nullopt;
    QImage image;
    if (!image.loadFromData(bytes, "BMP") || image.isNull()) return std::nullopt;
    return Bitmap(image, depth);
}

Bitmap::Bitmap(const QImage& image, std::int32_t bitsPerPixel)
    : image_(image.convertToFormat(QImage::Format_RGB32)), bitsPerPixel_(bitsPerPixel) {}

}  // namespace zp::gdi
