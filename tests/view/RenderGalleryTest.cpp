// Writes the whole view as PNG files into the build folder's renders/, for people to
// look at: no switch, and a busy switch with the default printer's tip box.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QString>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DeviceContext.h"
#include "tests/view/PixelProbe.h"
#include "tests/view/ViewScenes.h"
#include "view/CUSBView.h"

namespace {

using namespace zp::view::testing;

struct Size {
    int width, height, screenWidth;
};

QImage RenderScene(void (*setUp)(Scene&), const Size& size, bool withTip) {
    Scene scene;
    setUp(scene);
    scene.inputs.screenWidth = size.screenWidth;
    CUSBView view(nullptr, &scene.document);
    view.setInputs(scene.inputs);
    view.resize(size.width, size.height);
    view.OnActivateView(true, &view, nullptr);
    view.RedrawNow();
    if (withTip) {
        // What the hover shows when the pointer rests on the default printer.
        view.tipText = "Office Printer 2400";
        view.tipDefaultPrinter = 1;
        view.tipArmed = 1;
        view.DrawNow([&](zp::gdi::DeviceContext& dc) {
            view.ShowDeviceTip(dc, nullptr, &scene.document.hubBox.ports[0], false);
        });
        EXPECT_GT(Share(view.surface(), view.tipRect, QColor(255, 255, 170), 0), 0.4);
    }
    return view.surface().copy();
}

TEST(RenderGallery, WritesTheViewAtBothSizes) {
    ASSERT_TRUE(zp::gdi::Bitmap::LoadResource(143).has_value()) << "the program's bitmaps are not embedded";
    const QString folder = QStringLiteral(ZELLPORT_RENDER_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));

    // The main window takes 0.55 of the screen, so these views sit on wider screens.
    const Size sizes[] = {{800, 500, 1440}, {1024, 768, 1920}};
    for (const Size& size : sizes) {
        const QString suffix = QStringLiteral("-%1x%2.png").arg(size.width).arg(size.height);
        const QImage none = RenderScene(NoSwitch, size, false);
        const QImage busy = RenderScene(BusySwitch, size, true);
        EXPECT_NE(none, busy);
        EXPECT_TRUE(none.save(folder + QStringLiteral("/view-no-switch") + suffix));
        EXPECT_TRUE(busy.save(folder + QStringLiteral("/view-busy-switch") + suffix));
    }
}

}  // namespace
