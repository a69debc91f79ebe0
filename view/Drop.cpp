// Left release: the end of a press, and of a drag if one was under way.
#include "view/CUSBView.h"

void CUSBView::OnLButtonUp(std::uint32_t, QPoint) {
    dragArmed = 0;
    // Whatever the outcome, the source is forgotten.
    dragSlot = nullptr;
    dragPort = nullptr;
    dragMissed = 0;
    RestartMonitorTimer();
}
