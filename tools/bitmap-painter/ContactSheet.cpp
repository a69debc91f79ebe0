/*
 * Lays pictures out in pages of labelled cells, each with the picture at its own size and two
 * stretched views of it. PaintContactSheets cuts the map into pages, PaintPage places the cells,
 * and DrawAsShown replaces the key colour before stretching.
 */
#include "ContactSheet.h"

#include <QPainter>
#include <QString>

#include "PictureCatalogue.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/ColorRef.h"
#include "platform/gdi/DeviceContext.h"

namespace zp::tools {
namespace {

// A full page is 4 by 4 cells, or 1200 x 560 pixels.
constexpr int kCellWidth = 300, kCellHeight = 140, kColumns = 4, kPerPage = 16;

// As the view composes them: key colour to white, stretched with the box filter.
void DrawAsShown(zp::gdi::DeviceContext& dc, const QImage& picture, const zp::gdi::Rect& target) {
    // Works on a copy, so the caller's picture keeps its key colour. This format reads back with
    // full alpha, as KeyGreen().rgb() has, so the test for equality works.
    QImage keyed = picture.convertToFormat(QImage::Format_RGB32);
    const QRgb key = KeyGreen().rgb();
    for (int y = 0; y < keyed.height(); ++y)
        for (int x = 0; x < keyed.width(); ++x)
            if (keyed.pixel(x, y) == key) keyed.setPixel(x, y, qRgb(255, 255, 255));
    dc.StretchBlt(target.left, target.top, target.width(), target.height(), keyed, 0, 0, keyed.width(), keyed.height());
}

}  // namespace

namespace {

QImage PaintPage(const std::vector<std::pair<int, QImage>>& pictures) {
    // Rounds up: 5 pictures need (5 + 3) / 4 = 2 rows.
    const int rows = (int(pictures.size()) + kColumns - 1) / kColumns;
    QImage sheet(kColumns * kCellWidth, rows * kCellHeight, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    zp::gdi::DeviceContext dc(sheet);
    dc.SetStretchBltMode(zp::gdi::StretchMode::Halftone);
    dc.SelectFont(zp::gdi::Font::Bold("Arial", 12));
    int index = 0;
    for (const auto& [id, picture] : pictures) {
        const int x = (index % kColumns) * kCellWidth, y = (index / kColumns) * kCellHeight;
        ++index;
        dc.DrawText(QStringLiteral("%1  %2 x %3").arg(id).arg(picture.width()).arg(picture.height()).toStdString(),
                    zp::gdi::Rect{x + 6, y + 4, x + kCellWidth, y + 20}, zp::gdi::text::kLeft);
        // Copied unscaled, so a picture wider than 78 pixels runs into the first stretched view,
        // which is drawn over it.
        dc.BitBlt(x + 6, y + 24, picture.width(), picture.height(), picture, 0, 0);
        DrawAsShown(dc, picture, {x + 84, y + 24, x + 84 + 55, y + 24 + 55});
        DrawAsShown(dc, picture, {x + 150, y + 24, x + 150 + 110, y + 24 + 110});
        // Frame the cell lightly so sheets read as a grid.
        dc.FillRect({x, y + kCellHeight - 1, x + kCellWidth, y + kCellHeight}, zp::gdi::Rgb(230, 230, 230));
        dc.FillRect({x + kCellWidth - 1, y, x + kCellWidth, y + kCellHeight}, zp::gdi::Rgb(230, 230, 230));
    }
    return sheet;
}

}  // namespace

// The map yields its ids in ascending order, and so do the pages.
std::vector<QImage> PaintContactSheets(const std::map<int, QImage>& pictures) {
    std::vector<QImage> pages;
    std::vector<std::pair<int, QImage>> page;
    for (const auto& entry : pictures) {
        page.push_back(entry);
        if (int(page.size()) == kPerPage) {
            pages.push_back(PaintPage(page));
            page.clear();
        }
    }
    // The last page may be part full. With no pictures the result has no pages.
    if (!page.empty()) pages.push_back(PaintPage(page));
    return pages;
}

}  // namespace zp::tools
