// Where the view's inputs come from: the main frame and its application, or, for a
// view without a frame, the values set on the view.
#include "view/CUSBView.h"

#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "platform/ui/MessageBox.h"

zp::view::ViewInputs CUSBView::inputs() const {
    if (mainFrame_ == nullptr) return fallbackInputs_;
    zp::view::ViewInputs in;
    in.screenWidth = mainFrame_->screenWidth;
    in.notConnected = mainFrame_->notConnected;
    in.defaultPrinterPortActive = mainFrame_->defaultPrinterPortActive;
    in.pictureList = mainFrame_->app() != nullptr ? &mainFrame_->app()->pictureList : nullptr;
    return in;
}

SwitchAppState* CUSBView::appState() const { return mainFrame_ != nullptr ? mainFrame_->app() : nullptr; }

std::int32_t CUSBView::ShowMessage(std::uint32_t stringId, std::uint32_t type) {
    CSwitchApp* app = mainFrame_ != nullptr ? mainFrame_->app() : nullptr;
    if (app == nullptr) return -1;
    return zp::ui::ShowMessage(app->messageBox, this, stringId, type);
}

void CUSBView::Beep() {
    CSwitchApp* app = mainFrame_ != nullptr ? mainFrame_->app() : nullptr;
    if (app != nullptr && app->beep) app->beep();
}
