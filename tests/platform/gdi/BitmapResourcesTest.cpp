/*
 * Checks the built-in pictures against a table of expected ids, sizes, depths and looks, then
 * against the pixels themselves. Device pictures rely on pure green as the key colour that is left
 * out when they are drawn, so much of the checking is about where green may appear.
 */
#include "platform/gdi/Bitmap.h"

#include <gtest/gtest.h>

#include <vector>

#include <QColor>

#include "ImageHelpers.h"
#include "tests/support/ExpectedKindsAndPictures.h"

namespace zp::gdi {
namespace {

using zp::expected::Look;
constexpr auto& kResources = zp::expected::kPictures;

// Counts exact matches only; blended edge pixels are left out. qRgb gives an opaque colour, which
// is also what pixel returns for these RGB32 images.
int CountOf(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == colour;
    return n;
}

// bitsPerPixel tells the depth of the stored picture, while the loaded image is RGB32 whatever
// that depth was.
TEST(BitmapResources, EveryIdLoadsWithItsSizeAndDepth) {
    for (const auto& r : kResources) {
        const auto bitmap = Bitmap::LoadResource(r.id);
        ASSERT_TRUE(bitmap.has_value()) << r.id;
        EXPECT_EQ(bitmap->width(), r.width) << r.id;
        EXPECT_EQ(bitmap->height(), r.height) << r.id;
        EXPECT_EQ(bitmap->bitsPerPixel(), r.bitsPerPixel) << r.id;
        EXPECT_EQ(bitmap->image().format(), QImage::Format_RGB32) << r.id;
    }
}

TEST(BitmapResources, UnknownIdsLoadNothing) {
    // Next to every picture, and around the whole range.
    std::vector<int> unknown = {0, -1, kResources[0].id - 1};
    for (const auto& r : kResources) {
        // Ids can follow one another directly, so a neighbour is added only if it is not a picture
        // itself.
        if (!zp::expected::IsPictureId(r.id + 1)) unknown.push_back(r.id + 1);
        if (!zp::expected::IsPictureId(r.id - 1)) unknown.push_back(r.id - 1);
    }
    for (int id : unknown) EXPECT_FALSE(Bitmap::LoadResource(id).has_value()) << id;
}

TEST(BitmapResources, DevicePicturesAreDiscsOnTheKeyGreenAndMonitorsHaveNone) {
    const QRgb green = qRgb(0, 255, 0);
    for (const auto& r : kResources) {
        if (r.look == Look::Backdrop) continue;
        // Held as a QImage of its own, because the optional it is taken from is gone after this
        // statement.
        const QImage image = Bitmap::LoadResource(r.id)->image();
        const int w = image.width(), h = image.height();
        if (r.look == Look::Monitor) {
            EXPECT_EQ(CountOf(image, green), 0) << r.id;
            EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255)) << r.id;
            continue;
        }
        for (QPoint corner : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1)})
            EXPECT_EQ(image.pixel(corner), green) << r.id;
        // Inside the disc there is no key colour at all: nothing of the picture goes see-through.
        const QPoint centre(w / 2, h / 2);
        // Two pixels are taken off so that the rim of the disc is not tested. A 32 x 32 picture
        // gives 32 / 2 - 2 = 14.
        const int radius = std::min(w, h) / 2 - 2;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const int dx = x - centre.x(), dy = y - centre.y();
                if (dx * dx + dy * dy <= radius * radius) {
                    // A failed assertion ends the test at the first green pixel instead of
                    // reporting each one.
                    ASSERT_NE(image.pixel(x, y), green) << r.id << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST(BitmapResources, DiscsAndMonitorsAreDrawnInTheSwitchColours) {
    struct ColourCase {
        int id;
        QRgb colour;
        // A lower bound, since other colours also take up part of the picture.
        int atLeast;  // pixels of exactly that colour
    };
    const ColourCase cases[] = {
        {134, qRgb(198, 195, 198), 1500}, {143, qRgb(99, 190, 231), 1500}, {159, qRgb(222, 36, 49), 900},
        {136, qRgb(222, 36, 49), 900},    {179, qRgb(198, 195, 198), 250},  {139, qRgb(35, 106, 168), 600},
        {130, qRgb(204, 204, 204), 600},
    };
    for (const auto& c : cases)
        EXPECT_GE(CountOf(Bitmap::LoadResource(c.id)->image(), c.colour), c.atLeast) << c.id;
}

TEST(BitmapResources, DuplicatesMatchTheirOriginalsAndTheBackdropIsWhite) {
    // QImage compares contents, so two separately loaded pictures can be equal.
    EXPECT_EQ(Bitmap::LoadResource(180)->image(), Bitmap::LoadResource(150)->image());
    EXPECT_EQ(Bitmap::LoadResource(189)->image(), Bitmap::LoadResource(152)->image());
    const QImage backdrop = Bitmap::LoadResource(kBitmapBackdrop)->image();
    // The count of white pixels must equal the area, so a single pixel of another colour fails.
    EXPECT_EQ(CountOf(backdrop, qRgb(255, 255, 255)), backdrop.width() * backdrop.height());
}

}  // namespace
}  // namespace zp::gdi
