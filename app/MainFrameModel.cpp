// The model-update operations of the main frame act on the document and repaint through
// the view.
#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "model/ModelOperations.h"
#include "view/CUSBView.h"


// Forwards the frame's model changes to a ModelOperations built anew for each call, so every
// change repaints through the view active at that moment. With no active view noRepaint_ takes the
// repaints and the model still changes. The document and app_ are dereferenced here, so both must
// be set.
ModelOperations CMainFrame::Model() {
    RepaintSink* sink = activeView();
    if (sink == nullptr) sink = &noRepaint_;
    return ModelOperations(*document(), *app_, *sink);
}

// With no active view the request is dropped, not kept for later.
void CMainFrame::InvalidateRect(const Rect& rect) {
    if (CUSBView* view = activeView()) view->InvalidateRect(rect);
}

void CMainFrame::InvalidateAll() {
    if (CUSBView* view = activeView()) view->InvalidateAll();
}

void CMainFrame::SetPortDevice(std::int32_t kind, std::int32_t port, std::string_view deviceName,
                               std::string_view pictureKey, std::int32_t state, std::int32_t statusCode) {
    Model().SetPortDevice(kind, port, deviceName, pictureKey, state, statusCode);
}
std::int32_t CMainFrame::PlaceDevice(std::int32_t pc, const CPortRecord& port) { return Model().PlaceDevice(pc, port); }
// The slot comes by reference, so PlaceSyncedPorts passes a copy taken before it clears the
// original.
std::int32_t CMainFrame::CopySlot(std::int32_t pc, const CSlotRecord& slot, std::int32_t keepMark) {
    return Model().CopySlot(pc, slot, keepMark);
}
void CMainFrame::AssignPortToPC(std::int32_t port, std::int32_t ownerBits) { Model().AssignPortToPC(port, ownerBits); }
void CMainFrame::RemoveFromSlots(const CPortRecord& port) { Model().RemoveFromSlots(port); }
std::int32_t CMainFrame::IsShownInSlot(const CPortRecord& port) { return Model().IsShownInSlot(port); }
void CMainFrame::ClearSlotsOfPort(std::int32_t portIndex) { Model().ClearSlotsOfPort(portIndex); }
void CMainFrame::ShowUnassigned(std::int32_t portIndex) { Model().ShowUnassigned(portIndex); }
// Both arguments carry results: PlaceSyncedPorts passes a port in index, and on 1 reads
// pcs[index].slots[slot], otherwise an index of 0 to 3 as a hub box port.
std::int32_t CMainFrame::FindDevice(std::int32_t& index, std::int32_t& slot) { return Model().FindDevice(index, slot); }
// Called on the class, without Model(), so only the record is handed over and no repaint sink.
void CMainFrame::ClearSlot(CSlotRecord& slot) { ModelOperations::ClearSlot(slot); }
void CMainFrame::ClearPort(CPortRecord& port) { ModelOperations::ClearPort(port); }
void CMainFrame::ResetModel() { Model().ResetModel(); }
void CMainFrame::MarkHubUpstream(std::int32_t pc) { Model().MarkHubUpstream(pc); }
