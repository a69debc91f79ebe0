// The drawing surface of the view: GDI-like state (stretch mode, pen, brush, font, text
// colours) and operations over a QImage that the caller owns and keeps alive. Every
// operation opens its own short-lived QPainter, so the image may be read between calls.
// Coordinates are logical pixels, right and bottom exclusive: the image's pixels divided
// by its device pixel ratio (1 for a plain image), so that on a dense screen the same
// layout is drawn with more pixels: edges at the nearest device pixel, outlines and text
// rasterised at the device's resolution, pictures from their twice-as-large drawing.
// Everything is clipped to the image, and to the clip rectangle where one was given: a
// drawing gives the same pixels inside it as without it and leaves the rest as it was,
// so a repaint of part of the picture costs that part. Operations that answer bool answer false when they drew nothing because of bad
// arguments (an empty source, a non-positive size) and then leave the image untouched.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <QFont>
#include <QImage>
#include <QRect>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/ColorRef.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/Rect.h"
#include "platform/gdi/Size.h"
#include "platform/gdi/StretchMode.h"
#include "platform/gdi/TextFormat.h"

class QPainter;

namespace zp::gdi {

class PictureCache;

class DeviceContext {
public:
    // Draws into surface (converted to Format_RGB32 in place if it is in another format).
    explicit DeviceContext(QImage& surface);
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    QImage& surface() { return *surface_; }
    // Pictures are taken from cache (owned by the caller) instead of being decoded and
    // composed afresh; null goes back to that.
    void UsePictureCache(PictureCache* cache) { pictures_ = cache; }
    // The resource's picture, through the picture cache when there is one.
    std::optional<Bitmap> LoadBitmap(std::int32_t id) const;
    Rect ClientRect() const;
    // Device pixels per logical pixel: the surface's device pixel ratio.
    double scale() const { return scale_; }
    // rect in the surface's own pixels (the identity at scale 1).
    QRect DeviceRect(const Rect& rect) const;
    // From now on only the surface's own pixels inside area are written; the whole
    // surface until then.
    void ClipTo(const QRect& area);
    const QRect& clip() const { return clip_; }
    // Whether anything drawn into rect could reach a pixel inside the clip: every device
    // pixel rect covers even in part counts, since anti-aliased edges ink those too.
    bool Reaches(const Rect& rect) const;
    // Bounding box of every pixel written since construction or the last ResetTouched:
    // what a caller drawing "at once" has to update on screen.
    Rect Touched() const { return touched_; }
    void ResetTouched() { touched_ = Rect{}; }

    // State; each setter answers the previous value, to be restored by the caller.
    StretchMode SetStretchBltMode(StretchMode mode);
    StretchMode GetStretchBltMode() const { return stretchMode_; }
    ColorRef SetTextColor(ColorRef colour);
    ColorRef SetBkColor(ColorRef colour);
    BackgroundMode SetBkMode(BackgroundMode mode);
    Pen SelectPen(const Pen& pen);
    Brush SelectBrush(const Brush& brush);
    Font SelectFont(const Font& font);
    const Font& CurrentFont() const { return font_; }

    // Fills rect with a solid colour (no pen).
    void FillRect(const Rect& rect, ColorRef colour);
    // Outline with the current pen inside rect, interior with the current brush.
    void Rectangle(const Rect& rect);
    // The same with corners rounded by an ellipse of ellipseWidth x ellipseHeight;
    // anti-aliased.
    void RoundRect(const Rect& rect, std::int32_t ellipseWidth, std::int32_t ellipseHeight);
    // Dotted frame of alternate inverted pixels just inside rect; drawing it twice
    // restores what was there.
    void DrawFocusRect(const Rect& rect);

    // Width of text and cell height of the current font (UTF-8 text).
    Size GetTextExtent(std::string_view text) const;
    // Draws text in rect per the text:: flags with the current font, text colour and
    // background; without kSingleLine each '\n' starts a line (there is no word wrap).
    // Answers the height of the text drawn.
    std::int32_t DrawText(std::string_view text, const Rect& rect, std::uint32_t format);

    // Plain copy of source's (sx, sy, w, h) to (x, y).
    bool BitBlt(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                const QImage& source, std::int32_t sx, std::int32_t sy);
    // Copy of source's (sx, sy, sw, sh) stretched to (x, y, w, h) with the stretch mode.
    bool StretchBlt(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                    const QImage& source, std::int32_t sx, std::int32_t sy,
                    std::int32_t sw, std::int32_t sh);
    // A copy of the surface (the drag background).
    QImage Snapshot() const { return surface_->copy(); }

    // source with every key-coloured pixel replaced by the white backdrop (resource 191,
    // white beyond its 71 x 72 pixels too), stretched into target with the current stretch
    // mode. False, and nothing drawn, when the backdrop cannot be loaded or target is
    // empty.
    bool DrawKeyedBitmap(const Bitmap& source, const Rect& target, ColorRef key);
    // source drawn over what the surface shows at (x, y, width, height): halftone stretch
    // of that area down to source's size, key-coloured pixels take it, the result
    // stretched back with a plain copy. Restores the stretch mode afterwards.
    bool DrawTransparent(const Bitmap& source, std::int32_t x, std::int32_t y,
                         std::int32_t width, std::int32_t height, ColorRef key);

private:
    void touch(const Rect& rect);
    std::int32_t ToDevice(std::int32_t v) const;
    // Device-pixel copy and stretch, with the touched area taken back to logical pixels.
    bool CopyPixels(const QRect& to, const QImage& source, QPoint from);
    void touchDevice(const QRect& area);
    // A painter's clip to the clip rectangle, when there is one.
    void ClipPainter(QPainter& painter) const;
    // The twice-as-large drawing of a resource picture on a dense surface; else source.
    std::optional<Bitmap> DensePicture(const Bitmap& source) const;

    QImage* surface_;
    double scale_ = 1.0;
    QRect clip_;         // device pixels, inside the surface
    Rect clipLogical_;   // the logical pixels that reach into clip_
    PictureCache* pictures_ = nullptr;
    StretchMode stretchMode_ = StretchMode::BlackOnWhite;
    ColorRef textColour_ = Rgb(0, 0, 0);
    ColorRef bkColour_ = Rgb(255, 255, 255);
    BackgroundMode bkMode_ = BackgroundMode::Opaque;
    Pen pen_;
    Brush brush_;
    Font font_;
    // font_ resolved, which measures the face: done when text is first measured or drawn,
    // so drawings without text (most partial repaints) never pay for it.
    const QFont& ResolvedFont() const;
    mutable std::optional<QFont> qfont_;
    Rect touched_;
};

}  // namespace zp::gdi
