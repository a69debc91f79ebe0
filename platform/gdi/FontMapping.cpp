#include "platform/gdi/FontMapping.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QString>

namespace zp::gdi {
namespace {

constexpr int kReferencePixels = 256;
constexpr int kDefaultHeight = 16;

// Cell height per em of the face, measured at a size large enough to be exact.
double CellPerEm(const QFont& face) {
    QFont reference(face);
    reference.setPixelSize(kReferencePixels);
    const QFontMetricsF metrics(reference);
    const double cell = metrics.ascent() + metrics.descent();
    return cell > 0 ? cell / kReferencePixels : 1.0;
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

    int pixels;
    if (font.height < 0)
        pixels = -font.height;
    else
        pixels = int(std::lround((font.height == 0 ? kDefaultHeight : font.height) / CellPerEm(q)));
    q.setPixelSize(std::max(1, pixels));
    return q;
}

}  // namespace zp::gdi
