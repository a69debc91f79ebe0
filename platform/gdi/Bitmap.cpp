/*
 * Finds an embedded BMP by id and scale, unpacks it if the resource is compressed, and has
 * DecodeBmp turn the bytes into an image. A missing resource or undecodable data gives none; the
 * id and scale are recorded only once decoding has succeeded.
 */
#include "platform/gdi/Bitmap.h"

#include <QByteArray>
#include <QResource>
#include <QString>

#include "platform/gdi/BmpDecoder.h"

namespace zp::gdi {

std::optional<Bitmap> Bitmap::LoadResource(std::int32_t id) { return LoadResource(id, 1); }

std::optional<Bitmap> Bitmap::LoadResource(std::int32_t id, std::int32_t scale) {
    if (scale != 1 && scale != 2) return std::nullopt;
    // Read straight from the embedded data; a view's picture cache keeps what it decoded.
    const QResource resource(scale == 1 ? QStringLiteral(":/bitmaps/%1.bmp").arg(id)
                                        : QStringLiteral(":/bitmaps/%1@2x.bmp").arg(id));
    if (!resource.isValid()) return std::nullopt;
    // Declared outside the branch because bytes only points into it and must stay valid through
    // DecodeBmp.
    QByteArray unpacked;
    std::span<const std::uint8_t> bytes;
    if (resource.compressionAlgorithm() == QResource::NoCompression) {
        bytes = {resource.data(), std::size_t(resource.size())};
    } else {
        unpacked = resource.uncompressedData();
        bytes = {reinterpret_cast<const std::uint8_t*>(unpacked.constData()), std::size_t(unpacked.size())};
    }
    std::optional<DecodedBmp> decoded = DecodeBmp(bytes);
    if (!decoded) return std::nullopt;
    Bitmap bitmap(decoded->image, decoded->bitsPerPixel);
    bitmap.resourceId_ = id;
    bitmap.scale_ = scale;
    return bitmap;
}

// Converting here lets image() promise Format_RGB32 whatever came in.
Bitmap::Bitmap(const QImage& image, std::int32_t bitsPerPixel)
    : image_(image.convertToFormat(QImage::Format_RGB32)), bitsPerPixel_(bitsPerPixel) {}

}  // namespace zp::gdi
