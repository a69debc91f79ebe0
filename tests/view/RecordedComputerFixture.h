// Computer 1 of four, started on a simulated world with a scanner on the switch's first
// port; what it writes to the switch from then on is recorded.
#pragma once

#include <functional>
#include <memory>

#include "app/SimAppFixture.h"
#include "tests/view/RecordingHid.h"

class RecordedComputerFixture : public SimAppFixture {
protected:
    // setUp changes the world before the computer starts.
    void StartRecordedComputerOne(const std::function<void()>& setUp = {}) {
        Plug("1", "scanner");
        if (setUp) setUp();
        StartOn(1);
        ASSERT_TRUE(started);
        recorder = std::make_unique<RecordingHidAccess>(Computer(1).backends().hidAccess);
        app->backends.hidAccess = recorder.get();
        view = app->activeView();
        view->CalcLayout();
        doc = app->document();
    }

    std::unique_ptr<RecordingHidAccess> recorder;
    CUSBView* view = nullptr;
    CUSBDoc* doc = nullptr;
};
