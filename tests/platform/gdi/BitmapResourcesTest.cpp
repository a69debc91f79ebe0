#include "platform/gdi/Bitmap.h"

#include <gtest/gtest.h>

#include <QColor>

#include "ImageHelpers.h"

namespace zp::gdi {
namespace {

struct ResourceCase {
    int id;
    int width;
    int height;
    int bitsPerPixel;
};

constexpr ResourceCase kResources[] = {
    {130, 72, 72, 24}, {131, 72, 72, 24}, {132, 72, 72, 24}, {133, 72, 72, 24}, {134, 56, 55, 24},
    {135, 53, 53, 24}, {136, 53, 52, 24}, {137, 56, 55, 24}, {138, 53, 53, 24}, {139, 72, 72, 24},
    {140, 72, 72, 24}, {141, 72, 72, 24}, {142, 72, 72, 24}, {143, 56, 54, 24}, {144, 56, 54, 24},
    {145, 53, 52, 24}, {146, 56, 55, 24}, {147, 53, 52, 24}, {148, 56, 55, 24}, {149, 53, 52, 24},
    {150, 51, 52, 24}, {151, 53, 52, 24}, {152, 54, 54, 24}, {153, 53, 53, 24}, {154, 54, 53, 24},
    {155, 53, 54, 24}, {156, 55, 56, 24}, {157, 53, 52, 24}, {158, 52, 52, 24}, {159, 53, 53, 24},
    {160, 54, 53, 24}, {161, 53, 54, 24}, {179, 32, 32, 8},  {180, 51, 52, 24}, {189, 54, 54, 24},
    {191, 71, 72, 4},
};

bool IsMonitor(int id) { return (id >= 130 && id <= 133) || (id >= 139 && id <= 142); }

int CountOf(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == colour;
    return n;
}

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
    for (int id : {0, 129, 162, 178, 190, 192, -1}) EXPECT_FALSE(Bitmap::LoadResource(id).has_value()) << id;
}

TEST(BitmapResources, DevicePicturesAreDiscsOnTheKeyGreenAndMonitorsHaveNone) {
    const QRgb green = qRgb(0, 255, 0);
    for (const auto& r : kResources) {
        if (r.id == kBitmapBackdrop) continue;
        const QImage image = Bitmap::LoadResource(r.id)->image();
        const int w = image.width(), h = image.height();
        if (IsMonitor(r.id)) {
            EXPECT_EQ(CountOf(image, green), 0) << r.id;
            EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255)) << r.id;
            continue;
        }
        for (QPoint corner : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1)})
            EXPECT_EQ(image.pixel(corner), green) << r.id;
        // Inside the disc there is no key colour at all: nothing of the picture goes see-through.
        const QPoint centre(w / 2, h / 2);
        const int radius = std::min(w, h) / 2 - 2;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const int dx = x - centre.x(), dy = y - centre.y();
                if (dx * dx + dy * dy <= radius * radius) {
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
    EXPECT_EQ(Bitmap::LoadResource(180)->image(), Bitmap::LoadResource(150)->image());
    EXPECT_EQ(Bitmap::LoadResource(189)->image(), Bitmap::LoadResource(152)->image());
    const QImage backdrop = Bitmap::LoadResource(kBitmapBackdrop)->image();
    EXPECT_EQ(CountOf(backdrop, qRgb(255, 255, 255)), backdrop.width() * backdrop.height());
}

}  // namespace
}  // namespace zp::gdi
