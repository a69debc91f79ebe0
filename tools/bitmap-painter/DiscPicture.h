// A device picture: a disc with its symbol on a square of the key colour.
#pragma once

#include <QImage>

#include "PictureCatalogue.h"

namespace zp::tools {

// Drawn eight times larger and averaged down. The disc's edge is blended against white,
// the backdrop every picture is composed on, and only pixels the disc does not touch at
// all become the key colour, so no green fringe survives the composition.
// At scale 2 the same drawing comes out at twice the size, for screens of twice the density.
QImage PaintDiscPicture(const PictureRecipe& recipe, int scale = 1);

// Scale of the supersampled drawing.
inline constexpr int kSupersample = 8;

// Averages an image kSupersample times larger down to width x height.
QImage Downsample(const QImage& big, int width, int height);

}  // namespace zp::tools
