// Where the view's inputs come from: the main frame and its application, or, for a
// view without a frame, the values set on the view.
#include "view/CUSBView.h"

#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"

zp::view::ViewInputs CUSBView::inputs() const {
    if (mainFrame_ == nullptr) return fallbackInputs_;
    zp::view::ViewInputs in;
    in.screenWidth = mainFrame_->screenWidth;
    in.notConnected = mainFrame_->notConnected;
    in.defaultPrinterPortActive = mainFrame_->defaultPrinterPortActive;
    in.pictureList = mainFrame_->app() != nullptr ? &mainFrame_->app()->pictureList : nullptr;
    return in;
}
