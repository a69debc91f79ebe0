// A document, the application state and a sink that records every repaint request.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "model/DeviceKind.h"
#include "model/ModelOperations.h"

class RecordingRepaintSink : public RepaintSink {
public:
    void InvalidateRect(const Rect& rect) override { rects.push_back(rect); }
    void InvalidateAll() override { ++wholeView; }

    std::vector<Rect> rects;
    int wholeView = 0;
};

class ModelTest : public ::testing::Test {
protected:
    ModelTest() {
        // Distinct rectangles so a test can tell which element was invalidated.
        for (int i = 0; i < 4; ++i) {
            doc.pcs[i].frameRect = {100 * i, 0, 100 * i + 90, 90};
            doc.hubBox.ports[i].portRect = {100 * i, 200, 100 * i + 50, 250};
            for (int j = 0; j < 4; ++j) doc.pcs[i].slots[j].slotRect = {100 * i + 20 * j, 50, 100 * i + 20 * j + 15, 65};
        }
    }

    CUSBDoc doc;
    SwitchAppState app;
    RecordingRepaintSink repaint;
    ModelOperations ops{doc, app, repaint};
};
