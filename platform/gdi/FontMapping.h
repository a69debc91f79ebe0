// Turns a font request into the QFont that draws it.
#pragma once

#include <QFont>

#include "platform/gdi/Font.h"

namespace zp::gdi {

// "Arial" and other faces resolve through fontconfig (Arial -> Liberation Sans). A positive
// height is the cell height: the em size is chosen so that ascent + descent comes to it.
QFont ToQFont(const Font& font);

}  // namespace zp::gdi
