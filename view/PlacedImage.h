// Client-sized images the view copies between, each given a buffer at its own offset
// within a page. Some processors copy between two buffers whose starts are exactly 16
// bytes apart within a page many times slower than at any other distance, and two images
// allocated one after the other can land there by chance. Rows of equal width keep the
// distance of the starts, so fixed offsets keep every copy between these images clear of
// it, whole or in part.
#pragma once

#include <QImage>
#include <QSize>

#include <cstddef>

namespace zp::view {

inline constexpr std::size_t kPageBytes = 4096;

// Where in its page each kind of image starts; pairwise at least 1,024 bytes apart.
enum class Placement : std::size_t {
    Surface = 0,
    DragPicture = 1024,
    FrameLayer = 2048,
};

// An RGB32 image of device size (its pixels not yet drawn), its first pixel at the placement.
QImage PlacedImage(QSize device, double density, Placement placement);
// A copy of image's pixels (and pixel density) at the placement.
QImage PlacedCopy(const QImage& image, Placement placement);
// Whether image's buffer is still where placement puts it (a detached copy is not).
bool IsPlaced(const QImage& image, Placement placement);
// Makes image an RGB32 image of device size at the placement, keeping its buffer (and
// pixels) when it already is one that nobody shares: a fresh buffer costs the page faults
// of its first touch, at 1920 x 1080 several times the copy it is for.
void KeepPlaced(QImage& image, QSize device, double density, Placement placement);
// Puts a copy of source's pixels into target, at the placement, reusing target's buffer
// where it can.
void CopyPlaced(QImage& target, const QImage& source, Placement placement);

}  // namespace zp::view
