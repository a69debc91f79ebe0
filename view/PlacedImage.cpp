/*
 * Allocates page-aligned buffers, starts each image's pixels a chosen number of bytes in, and
 * wraps them in a QImage that frees its buffer through FreeBuffer. CopyPlaced reuses the target's
 * buffer through KeepPlaced and turns to PlacedCopy for a null source or another format; every new
 * placed buffer comes from PlacedImage.
 */
#include "view/PlacedImage.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace zp::view {
namespace {

void FreeBuffer(void* buffer) { std::free(buffer); }

}  // namespace

QImage PlacedImage(QSize device, double density, Placement placement) {
    const QSize size = device.expandedTo(QSize(1, 1));
    const std::size_t offset = static_cast<std::size_t>(placement);
    const std::size_t rowBytes = static_cast<std::size_t>(size.width()) * 4;
    const std::size_t bytes = rowBytes * static_cast<std::size_t>(size.height()) + offset;
    // aligned_alloc wants a multiple of the alignment: 1920 x 1080 at offset 1024 needs 8,295,424
    // bytes, rounded up to 2,026 pages.
    void* buffer = std::aligned_alloc(kPageBytes, (bytes + kPageBytes - 1) / kPageBytes * kPageBytes);
    if (buffer == nullptr) throw std::bad_alloc();
    // The cleanup gets the buffer itself; the image's first pixel is offset bytes in.
    QImage image(static_cast<uchar*>(buffer) + offset, size.width(), size.height(), qsizetype(rowBytes),
                 QImage::Format_RGB32, FreeBuffer, buffer);
    image.setDevicePixelRatio(density);
    return image;
}

QImage PlacedCopy(const QImage& image, Placement placement) {
    if (image.isNull()) return QImage();
    const QImage source = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    QImage copy = PlacedImage(source.size(), source.devicePixelRatio(), placement);
    const std::size_t rowBytes = static_cast<std::size_t>(copy.width()) * 4;
    // Row by row, since the source's rows may have a different stride.
    for (int y = 0; y < copy.height(); ++y) std::memcpy(copy.scanLine(y), source.constScanLine(y), rowBytes);
    return copy;
}

bool IsPlaced(const QImage& image, Placement placement) {
    return reinterpret_cast<std::uintptr_t>(image.constBits()) % kPageBytes == static_cast<std::size_t>(placement);
}

void KeepPlaced(QImage& image, QSize device, double density, Placement placement) {
    // Clamped as in PlacedImage, or an empty device would never match the 1 x 1 image and would
    // reallocate on every call.
    const QSize size = device.expandedTo(QSize(1, 1));
    // A shared image can't be kept: the first scanLine on it would detach into a buffer Qt
    // allocates, losing the placement.
    if (!image.isNull() && image.isDetached() && image.size() == size && image.format() == QImage::Format_RGB32 &&
        IsPlaced(image, placement)) {
        if (image.devicePixelRatio() != density) image.setDevicePixelRatio(density);
        return;
    }
    image = PlacedImage(size, density, placement);
}

void CopyPlaced(QImage& target, const QImage& source, Placement placement) {
    if (source.isNull() || source.format() != QImage::Format_RGB32) {
        // A null source leaves target null.
        target = PlacedCopy(source, placement);
        return;
    }
    KeepPlaced(target, source.size(), source.devicePixelRatio(), placement);
    const std::size_t rowBytes = static_cast<std::size_t>(target.width()) * 4;
    for (int y = 0; y < target.height(); ++y) std::memcpy(target.scanLine(y), source.constScanLine(y), rowBytes);
}

}  // namespace zp::view
