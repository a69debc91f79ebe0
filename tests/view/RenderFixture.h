// A view of a scene at a client size, laid out and painted into its surface.
#pragma once

#include <gtest/gtest.h>

#include <QImage>

#include "platform/gdi/Bitmap.h"
#include "tests/view/ViewScenes.h"
#include "view/CUSBView.h"

namespace zp::view::testing {

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(zp::gdi::Bitmap::LoadResource(143).has_value()) << "the program's bitmaps are not embedded";
    }
    // Lays out at width x height and paints; the screen width picks the font size.
    const QImage& Render(int width = 800, int height = 500, int screenWidth = 1024) {
        scene.inputs.screenWidth = screenWidth;
        view.setInputs(scene.inputs);
        view.resize(width, height);
        view.CalcLayout();
        view.RedrawNow();
        return view.surface();
    }
    CUSBDoc& doc() { return scene.document; }

    Scene scene;
    CUSBView view{nullptr, &scene.document};
};

}  // namespace zp::view::testing
