// A computer's picture: a monitor on white, its screen marked I, II, III or IIII.
#pragma once

#include <QImage>

#include "PictureCatalogue.h"

namespace zp::tools {

QImage PaintMonitorPicture(const PictureRecipe& recipe, int scale = 1);

}  // namespace zp::tools
