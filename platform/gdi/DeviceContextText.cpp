// Text measurement and drawing.
#include <algorithm>
#include <vector>

#include <QFontMetrics>
#include <QPainter>
#include <QString>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/QtConversions.h"

namespace zp::gdi {
namespace {

// The length is passed because a string_view need not end in a null character.
QString FromText(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Lines at '\n' (a "\r\n" counts as one break); a single-line layout keeps everything
// on one line and drops the break characters.
std::vector<QString> SplitLines(const QString& text, bool singleLine) {
    // Breaks vanish without a space in their place: "a\nb" becomes "ab".
    if (singleLine) {
        QString joined = text;
        joined.remove(QLatin1Char('\r'));
        joined.remove(QLatin1Char('\n'));
        return {joined};
    }
    std::vector<QString> lines;
    // A trailing '\n' yields a last empty line, which counts towards the height DrawText answers.
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

// The text is measured as one run with no splitting at '\n'; empty text still answers the cell
// height.
Size DeviceContext::GetTextExtent(std::string_view text) const {
    const QFontMetrics metrics(ResolvedFont(), surface_);
    return Size{metrics.horizontalAdvance(FromText(text)), metrics.height()};
}

std::int32_t DeviceContext::DrawText(std::string_view text, const Rect& rect, std::uint32_t format) {
    const bool singleLine = (format & text::kSingleLine) != 0;
    const QFontMetrics metrics(ResolvedFont(), surface_);
    const int lineHeight = metrics.height();
    const std::vector<QString> lines = SplitLines(FromText(text), singleLine);
    const int textHeight = lineHeight * int(lines.size());
    // Splitting empty text yields one empty line, so without this check the answer would be a
    // line's height instead of 0.
    if (text.empty()) return 0;
    if (surface_->isNull() || clip_.isEmpty()) return textHeight;

    // Vertical placement applies to single-line text only, and bottom wins over centre. With rect
    // from 10 to 40 and a line of 16, bottom gives y 24 and centre 17.
    int y = rect.top;
    if (singleLine && (format & text::kBottom) != 0)
        y = rect.bottom - lineHeight;
    else if (singleLine && (format & text::kVCentre) != 0)
        y = rect.top + (rect.height() - lineHeight) / 2;

    QPainter painter(surface_);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(ResolvedFont());
    painter.setPen(ToQColor(textColour_));
    const bool clip = (format & text::kNoClip) == 0;
    if (clip) {
        if (rect.empty()) return textHeight;
        painter.setClipRect(ToQRect(rect));
    }
    ClipPainter(painter);

    for (const QString& line : lines) {
        const int width = metrics.horizontalAdvance(line);
        int x = rect.left;
        // Centre wins over right. Text wider than the rect overhangs both sides when centred: 30
        // in 20 starts 5 left of it.
        if ((format & text::kCentre) != 0)
            x = rect.left + (rect.width() - width) / 2;
        else if ((format & text::kRight) != 0)
            x = rect.right - width;
        const Rect cell{x, y, x + width, y + lineHeight};
        // The background covers the line's own cell, not the whole rect.
        if (bkMode_ == BackgroundMode::Opaque && width > 0)
            painter.fillRect(QRect(x, y, width, lineHeight), ToQColor(bkColour_));
        // drawText takes the baseline, which lies the ascent below the cell's top.
        painter.drawText(QPoint(x, y + metrics.ascent()), line);
        if (clip)
            touch(Rect{std::max(cell.left, rect.left), std::max(cell.top, rect.top),
                       std::min(cell.right, rect.right), std::min(cell.bottom, rect.bottom)});
        else
            touch(cell);
        // Lines advance by the cell height without the font's leading, which keeps them in step
        // with textHeight.
        y += lineHeight;
    }
    return textHeight;
}

}  // namespace zp::gdi
