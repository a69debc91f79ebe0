// A drawing under a clip rectangle gives, inside it, the pixels of the same drawing
// without it, and leaves every pixel outside it as it was.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/PictureCache.h"

namespace zp::gdi {
namespace {

// A surface of logical size 120 x 80 at the density, every pixel different from its
// neighbours, so a drawing that reads what lies under it reads something.
QImage Patterned(double density) {
    // Adding 0.5 before the cut to int rounds to the nearest pixel; a density of 1.25 gives 150 x
    // 100.
    QImage image(int(120 * density + 0.5), int(80 * density + 0.5), QImage::Format_RGB32);
    image.setDevicePixelRatio(density);
    // The loops run over device pixels. 7 and 13 are odd and no surface here is 256 pixels wide or
    // high, so each pair of red and green occurs once in an image, and a pixel taken from the
    // wrong place shows up.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x + y) * 5 % 256));
    return image;
}

TEST(ClippedDrawing, EveryOperationGivesItsUnclippedPixelsInsideTheClipAndNothingOutside) {
    const std::optional<Bitmap> picture = Bitmap::LoadResource(158);
    ASSERT_TRUE(picture.has_value());
    const QImage source = Patterned(1.0).copy(0, 0, 40, 30);
    // Each operation runs on a new DeviceContext, so it must select its own pen, font and stretch
    // mode; nothing carries over from the one before. The lambdas hold source, picture and cache
    // by reference, so these have to outlive the table.
    struct Operation {
        const char* name;
        std::function<void(DeviceContext&)> draw;
    };
    // One cache serves all densities and clips, so a clipped drawing may get a picture kept from
    // an earlier one and must still match.
    PictureCache cache;
    const Operation operations[] = {
        {"FillRect", [](DeviceContext& dc) { dc.FillRect(Rect{13, 9, 71, 47}, Rgb(200, 10, 10)); }},
        {"Rectangle", [](DeviceContext& dc) {
             dc.SelectPen(Pen::Solid(2, Rgb(0, 0, 0)));
             dc.SelectBrush(Brush::Solid(Rgb(255, 255, 170)));
             dc.Rectangle(Rect{21, 7, 93, 61});
         }},
        {"RoundRect", [](DeviceContext& dc) {
             dc.SelectPen(Pen::Solid(2, Rgb(35, 106, 168)));
             dc.RoundRect(Rect{11, 5, 101, 71}, 30, 30);
         }},
        {"DrawFocusRect", [](DeviceContext& dc) { dc.DrawFocusRect(Rect{17, 11, 83, 53}); }},
        {"DrawText", [](DeviceContext& dc) {
             { Font f; f.height = 14; dc.SelectFont(f); }
             dc.DrawText("Clipped text\nline two", Rect{3, 9, 111, 70}, text::kCentre);
         }},
        {"DrawText without its own clip", [](DeviceContext& dc) {
             { Font f; f.height = 20; dc.SelectFont(f); }
             // The text is far larger than its 10 x 10 rectangle and kNoClip lets it run out, so
             // the clip of the context alone has to hold it.
             dc.DrawText("Wide unclipped", Rect{30, 30, 40, 40}, text::kNoClip);
         }},
        {"BitBlt", [&](DeviceContext& dc) { dc.BitBlt(9, 13, 40, 30, source, 0, 0); }},
        {"StretchBlt halftone", [&](DeviceContext& dc) {
             dc.SetStretchBltMode(StretchMode::Halftone);
             dc.StretchBlt(5, 3, 97, 63, source, 0, 0, 40, 30);
         }},
        {"StretchBlt nearest", [&](DeviceContext& dc) { dc.StretchBlt(5, 3, 97, 63, source, 0, 0, 40, 30); }},
        {"DrawKeyedBitmap afresh", [&](DeviceContext& dc) {
             dc.SetStretchBltMode(StretchMode::Halftone);
             dc.DrawKeyedBitmap(*picture, Rect{23, 7, 78, 62}, Rgb(0, 255, 0));
         }},
        {"DrawKeyedBitmap through the cache", [&](DeviceContext& dc) {
             dc.UsePictureCache(&cache);
             dc.SetStretchBltMode(StretchMode::Halftone);
             dc.DrawKeyedBitmap(*picture, Rect{23, 7, 78, 62}, Rgb(0, 255, 0));
         }},
        {"DrawTransparent", [&](DeviceContext& dc) { dc.DrawTransparent(*picture, 31, 11, 55, 55, Rgb(0, 255, 0)); }},
    };
    // The fixed seed gives the same sequence of numbers in each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (const double density : {1.0, 1.25, 1.5, 2.0}) {
        const QImage before = Patterned(density);
        for (const Operation& op : operations) {
            // copy() gives the drawing pixels of its own; before stays as the reference for
            // everything outside the clip.
            QImage whole = before.copy();
            {
                // The inner block ends the context before the pixels of its surface are read.
                DeviceContext dc(whole);
                op.draw(dc);
            }
            for (int i = 0; i < 25; ++i) {
                const int x = int(random() % unsigned(before.width())), y = int(random() % unsigned(before.height()));
                // The clip is in device pixels. Its corner lies on the surface but its size of 1
                // to 60 may reach past the edge: at density 1.0 a clip from x = 100 and 60 wide
                // has only 20 columns left.
                const QRect clip(x, y, 1 + int(random() % 60u), 1 + int(random() % 60u));
                QImage clipped = before.copy();
                {
                    DeviceContext dc(clipped);
                    dc.ClipTo(clip);
                    op.draw(dc);
                }
                // Cut to the surface, so that inside names only pixels that exist.
                const QRect inside = clip.intersected(before.rect());
                for (int py = 0; py < before.height(); ++py)
                    for (int px = 0; px < before.width(); ++px) {
                        const QRgb want = inside.contains(px, py) ? whole.pixel(px, py) : before.pixel(px, py);
                        // ASSERT stops at the first wrong pixel; EXPECT could print thousands of
                        // lines for one bad drawing.
                        ASSERT_EQ(clipped.pixel(px, py), want)
                            << op.name << " at ratio " << density << ", clip " << clip.x() << "," << clip.y() << " "
                            << clip.width() << "x" << clip.height() << ", pixel " << px << "," << py;
                    }
            }
        }
    }
}

TEST(ClippedDrawing, TouchedStaysInsideTheClip) {
    QImage surface = Patterned(1.5);
    DeviceContext dc(surface);
    dc.ClipTo(QRect(30, 15, 30, 30));  // logical 20..40 x 10..30
    dc.FillRect(Rect{0, 0, 120, 80}, Rgb(0, 0, 0));
    // Touched answers in logical pixels: the clip ends at device 60 and 45, and divided by 1.5
    // that is 40 and 30.
    EXPECT_EQ(dc.Touched(), (Rect{20, 10, 40, 30}));
    // Without the reset the rectangle of the first fill would still be reported. The next fill
    // starts at device pixel 90, well past the clip's end at 60.
    dc.ResetTouched();
    dc.FillRect(Rect{60, 60, 70, 70}, Rgb(0, 0, 0));
    EXPECT_TRUE(dc.Touched().empty()) << "a drawing wholly outside the clip touches nothing";
}

}  // namespace
}  // namespace zp::gdi
