#include "platform/gdi/FontMapping.h"

#include <algorithm>
#include <cmath>

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QString>

namespace zp::gdi {
namespace {

constexpr int kReferencePixels = 256;
constexpr int kDefaultHeight = 16;
constexpr int kMaxPixels = 4096;  // also ends the search for a face that measures nothing

// Cell height per em of the face, measured at a size large enough to be exact.
double CellPerEm(const QFont& face) {
    QFont reference(face);
    reference.setPixelSize(kReferencePixels);
    const QFontMetricsF metrics(reference);
    const double cell = metrics.ascent() + metrics.descent();
    return cell > 0 ? cell / kReferencePixels : 1.0;
}

// The whole-pixel cell height (as text is measured) of the face at an em of pixels.
int CellAt(const QFont& face, int pixels) {
    QFont sized(face);
    sized.setPixelSize(pixels);
    return QFontMetrics(sized).height();
}

// The largest em whose cell is no taller than asked. Rounding the em from the ratio
// alone can overshoot by a pixel and give neighbouring heights (14 and 15) one size.
int EmForCell(const QFont& face, int cellHeight) {
    int pixels = std::clamp(int(std::lround(std::min(cellHeight, kMaxPixels) / CellPerEm(face))), 1, kMaxPixels);
    while (pixels > 1 && CellAt(face, pixels) > cellHeight) --pixels;
    while (pixels < kMaxPixels && CellAt(face, pixels + 1) <= cellHeight) ++pixels;
    return pixels;
}

}  // namespace

QFont ToQFont(const Font& font) {
    QFont q(QString::fromStdString(font.face));
    q.setStyleHint(QFont::SansSerif);
    q.setWeight(QFont::Weight(std::clamp(font.weight == 0 ? 400 : font.weight, 1, 1000)));
    q.setItalic(font.italic);
    q.setUnderline(font.underline);
    q.setStrikeOut(font.strikeOut);
    q.setKerning(false);  // widths add up glyph by glyph, as measured

    const int pixels = font.height < 0 ? -font.height : EmForCell(q, font.height == 0 ? kDefaultHeight : font.height);
    q.setPixelSize(std::max(1, pixels));
    return q;
}

}  // namespace zp::gdi
