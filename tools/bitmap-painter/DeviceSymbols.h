// The white symbols on the device discs, drawn in a unit space: the disc's centre at
// (0, 0), y down, the symbol within about [-1, 1] on both axes.
#pragma once

#include <QColor>
#include <QPainter>

#include "PictureCatalogue.h"

namespace zp::tools {

// Draws the symbol of subject in white, with its details cut out in the disc colour.
void DrawSymbol(QPainter& painter, Subject subject, const QColor& disc);

}  // namespace zp::tools
