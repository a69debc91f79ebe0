// All pictures on one sheet: as stored (key colour visible), and as the view shows them,
// composed on white and stretched into 55 x 55 and 110 x 110 squares.
#pragma once

#include <map>
#include <vector>

#include <QImage>

namespace zp::tools {

// Pages of at most 16 pictures, so each page can be looked at without being scaled.
std::vector<QImage> PaintContactSheets(const std::map<int, QImage>& pictures);

}  // namespace zp::tools
