// The screen changed size: the window is placed again for the new screen and the
// picture laid out again. A minimised window is restored for that and minimised again.
#include "app/CMainFrame.h"
#include "view/CUSBView.h"

void CMainFrame::OnDisplayChange(std::intptr_t lParam) {
    const auto bits = static_cast<std::uint32_t>(lParam);
    screenWidth = static_cast<std::int32_t>(bits & 0xFFFF);
    screenHeight = static_cast<std::int32_t>((bits >> 16) & 0xFFFF);
    const bool minimised = isMinimized();
    if (minimised) showNormal();
    PlaceMainWindow();
    if (CUSBView* view = activeView()) view->CalcLayout();
    InvalidateAll();
    if (minimised) showMinimized();
}
