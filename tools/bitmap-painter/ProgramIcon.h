// The program's icon: four computers sharing one switch, on a rounded blue tile.
#pragma once

#include <QImage>
#include <QString>

namespace zp::tools {

QImage PaintProgramIcon(int size);
// The same drawing as SVG text, for the desktop entry.
QString ProgramIconSvg();

}  // namespace zp::tools
