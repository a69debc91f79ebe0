/*
 * Translates key events into mouse gestures on the view and keeps the focus mark in step. OnKey
 * has two modes, split by carrying(): with nothing in hand the keys walk the focus or act on the
 * focused element, and with a device in hand they only choose a target, drop or cancel. A carry
 * runs PickUp, ChooseTarget, then Drop or Cancel, sharing the carried element and the target
 * between them. The context menu's actions go through the same methods, so they follow the same
 * order.
 */
#include "view/KeyboardPath.h"

#include <QKeyEvent>
#include <QMenu>

#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "model/CUSBDoc.h"
#include "usbtopo/USBZellport.h"
#include "view/CUSBView.h"
#include "view/KeyState.h"
#include "view/PictureKeys.h"
#include "model/DeviceKind.h"

namespace zp::view {

KeyboardPath::KeyboardPath(CUSBView* view) : view_(view) {}

// Both flags are needed: the view's drag may end without Drop or Cancel, and a drag made with the
// mouse alone is not a keyboard carry.
bool KeyboardPath::carrying() const { return carrying_ && view_->dragging != 0; }

// The correction is worked out on each call and not stored, so the focus returns to the slot if
// its device comes back.
ViewElement KeyboardPath::focused() const {
    const CUSBDoc* doc = view_->GetDocument();
    if (doc == nullptr) return focused_;
    // A device that left its tile leaves the focus on the tile.
    if (focused_.kind == ViewElement::Kind::Slot && !ShowsDevice(*doc, focused_)) return TileElement(focused_.pc);
    return focused_;
}

void KeyboardPath::SetFocus(const ViewElement& element) {
    focused_ = element;
    ShowMark();
}

// The position is looked up from the corrected focus; an element that is not in the order counts
// as the first one.
void KeyboardPath::MoveFocus(int step) {
    const CUSBDoc* doc = view_->GetDocument();
    if (doc == nullptr) return;
    const std::vector<ViewElement> order = FocusOrder(*doc);
    const ViewElement now = focused();
    std::size_t at = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i] == now) at = i;
    }
    // Signed arithmetic and the second modulo make a step back wrap: with 6 elements, at 0 and
    // step -1, (-1 % 6 + 6) % 6 gives 5. The order must not be empty, since n is the divisor.
    const auto n = static_cast<std::ptrdiff_t>(order.size());
    SetFocus(order[static_cast<std::size_t>(((static_cast<std::ptrdiff_t>(at) + step) % n + n) % n)]);
}

// Callers must have a document and a target from 0 to 4, as neither is checked here.
QPoint KeyboardPath::TargetPoint(std::int32_t target) const {
    const CUSBDoc& doc = *view_->GetDocument();
    const Rect r = target == kHubBoxTarget ? doc.hubBox.boxRect : doc.pcs[target].frameRect;
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// During a carry the mark frames the drop target instead of the focused element.
Rect KeyboardPath::MarkRect() const {
    const CUSBDoc* doc = view_->GetDocument();
    if (doc == nullptr) return Rect{};
    if (carrying()) return target_ == kHubBoxTarget ? doc->hubBox.boxRect : doc->pcs[target_].frameRect;
    return ElementRect(*doc, focused());
}

// The listener is told the focused element even while the mark frames a drop target.
void KeyboardPath::ShowMark() {
    view_->SetFocusMark(MarkRect());
    if (focusMoved) focusMoved(focused());
}

// Only places the mark again; focusMoved is not called, because the focus stayed within the view's
// elements.
void KeyboardPath::OnFocusChange() { view_->SetFocusMark(MarkRect()); }

// The press and the first movement on the device, as the mouse starts a drag; a device
// that cannot be dragged ends in the release the mouse would give.
bool KeyboardPath::PickUp() {
    if (carrying()) return true;
    const CUSBDoc* doc = view_->GetDocument();
    if (doc == nullptr) return false;
    const ViewElement element = focused();
    if (!ShowsDevice(*doc, element)) return false;
    const QPoint at = ElementPoint(*doc, element);
    view_->OnLButtonDown(kMkLButton, at);
    if (view_->dragArmed != 0) view_->OnMouseMove(kMkLButton, at);
    if (view_->dragging == 0) {
        view_->OnLButtonUp(0, at);
        return false;
    }
    // Must be set before ChooseTarget, which returns at once unless carrying() holds.
    carrying_ = true;
    carried_ = element;
    // The carry starts over the place the device came from, so dropping at once aims back at its
    // own computer or the hub box.
    ChooseTarget(element.kind == ViewElement::Kind::Slot ? element.pc : kHubBoxTarget);
    return true;
}

// Targets outside 0 to 4 are ignored and the previous one stays. The movement sent to the view
// keeps its drag at the centre of the chosen target.
void KeyboardPath::ChooseTarget(std::int32_t target) {
    if (!carrying() || target < 0 || target > kHubBoxTarget) return;
    target_ = target;
    view_->OnMouseMove(kMkLButton, TargetPoint(target_));
    ShowMark();
}

// The release over the chosen target; the focus follows the device to where it went.
void KeyboardPath::Drop() {
    if (!carrying()) return;
    // Cleared before the release, so whatever asks during it finds no device in hand.
    carrying_ = false;
    // One index serves as both slot and port number: a device from slot 2 of computer 0 is looked
    // for in slot 2 of the target computer, or at port 2 of the hub box.
    const std::int32_t port = carried_.index;
    view_->OnLButtonUp(0, TargetPoint(target_));
    const CUSBDoc& doc = *view_->GetDocument();
    // The model is read after the release. If the device did not arrive at the target, the focus
    // goes back to where it was picked up.
    ViewElement next = carried_;
    if (target_ == kHubBoxTarget && ShowsDevice(doc, PortElement(port))) {
        next = PortElement(port);
    } else if (target_ < kHubBoxTarget && ShowsDevice(doc, SlotElement(target_, port))) {
        next = SlotElement(target_, port);
    }
    SetFocus(next);
}

void KeyboardPath::Cancel() {
    carrying_ = false;
    view_->OnKeyDown(kVkEscape);
    SetFocus(carried_);
}

void KeyboardPath::ToggleRedMark() {
    const CUSBDoc* doc = view_->GetDocument();
    const ViewElement element = focused();
    if (doc == nullptr || element.kind != ViewElement::Kind::Slot) return;
    view_->OnRButtonDown(kMkRButton, ElementPoint(*doc, element));
    ShowMark();
}

bool KeyboardPath::DoubleClickDoesSomething(const ViewElement& element) const {
    const CUSBDoc* doc = view_->GetDocument();
    const CMainFrame* frame = view_->mainFrame();
    if (doc == nullptr || frame == nullptr || frame->app() == nullptr || !ShowsDevice(*doc, element)) return false;
    if (element.kind == ViewElement::Kind::Port) {
        const CPortRecord& port = doc->hubBox.ports[element.index];
        return IsPrinterKey(port.pictureKey.view()) && frame->defaultPrinterPortActive == 0;
    }
    if (element.kind != ViewElement::Kind::Slot) return false;
    const CSlotRecord& slot = doc->pcs[element.pc].slots[element.index];
    // The range test must come before the port lookup below, which uses this value as an index.
    const std::int32_t i = slot.portIndex;
    return IsHubKey(slot.pictureKey.view()) && i >= 0 && i < 4 &&
           doc->hubBox.ports[i].statusCode == PortSwitchHub && element.pc == frame->app()->localPort;
}

// Sends the double click without asking whether it has an effect; OnKey and Actions check that
// first.
void KeyboardPath::DoubleClick() {
    const CUSBDoc* doc = view_->GetDocument();
    if (doc == nullptr) return;
    view_->OnLButtonDblClk(kMkLButton, ElementPoint(*doc, focused()));
    ShowMark();
}

// As the Edit menu's "Computer Name" command for the focused computer.
void KeyboardPath::Rename() {
    CMainFrame* frame = view_->mainFrame();
    const ViewElement element = focused();
    if (frame == nullptr || element.kind == ViewElement::Kind::Port) return;
    // The four rename commands have consecutive ids, so computer 2 gives the first id plus 2. A
    // focused slot renames the computer it belongs to.
    frame->OnCommand(CMainFrame::kCommandComputerName1 + std::uint32_t(element.pc));
}

// The focus is set first because PickUp takes the focused element. If the pick-up fails, the focus
// stays there and nothing is dropped.
void KeyboardPath::MoveTo(const ViewElement& element, std::int32_t target) {
    if (carrying()) return;
    SetFocus(element);
    if (!PickUp()) return;
    ChooseTarget(target);
    Drop();
}

// Each action holds a copy of the element and a plain pointer to this object, so it must not be
// run after this object is gone. The list reflects the model at the time of the call and is empty
// during a carry.
std::vector<ElementAction> KeyboardPath::Actions(const ViewElement& element) {
    std::vector<ElementAction> actions;
    const CUSBDoc* doc = view_->GetDocument();
    const CMainFrame* frame = view_->mainFrame();
    if (doc == nullptr || carrying()) return actions;
    auto nameOf = [&](std::int32_t pc) { return QString::fromUtf8(std::string(doc->pcs[pc].name.view()).c_str()); };
    if (ShowsDevice(*doc, element)) {
        for (std::int32_t pc = 0; pc < 4; ++pc) {
            // Leaves out computers that are not connected and, for a slot, the computer that
            // already has the device.
            if (doc->pcs[pc].connected == 0 || (element.kind == ViewElement::Kind::Slot && pc == element.pc)) continue;
            actions.push_back({QStringLiteral("Move to %1").arg(nameOf(pc)), [this, element, pc] { MoveTo(element, pc); }});
        }
        if (element.kind == ViewElement::Kind::Slot) {
            actions.push_back({QStringLiteral("Move to the hub box"), [this, element] { MoveTo(element, kHubBoxTarget); }});
            const CSlotRecord& slot = doc->pcs[element.pc].slots[element.index];
            if (!(slot.pictureKey.view() == BlueKey(KindPrinter) && slot.defaultPrinter != 0)) {
                actions.push_back({slot.redMark != 0 ? QStringLiteral("Clear R mark") : QStringLiteral("Set R mark"),
                                   [this, element] { SetFocus(element); ToggleRedMark(); }});
            }
        }
        if (DoubleClickDoesSomething(element)) {
            actions.push_back({element.kind == ViewElement::Kind::Port ? QStringLiteral("Make default printer")
                                                                       : QStringLiteral("Open cascaded switch"),
                               [this, element] { SetFocus(element); DoubleClick(); }});
        }
    }
    // A slot whose device has left gets no rename entry; the tile itself does.
    const bool computer = element.kind == ViewElement::Kind::Tile || ShowsDevice(*doc, element);
    if (element.kind != ViewElement::Kind::Port && computer && frame != nullptr &&
        frame->CommandEnabled(CMainFrame::kCommandComputerName1 + std::uint32_t(element.pc))) {
        actions.push_back({QStringLiteral("Rename %1").arg(nameOf(element.pc)), [this, element] { SetFocus(element); Rename(); }});
    }
    return actions;
}

void KeyboardPath::ShowContextMenu() {
    const CUSBDoc* doc = view_->GetDocument();
    if (doc == nullptr || carrying()) return;
    const ViewElement element = focused();
    std::vector<ElementAction> actions = Actions(element);
    if (actions.empty()) return;
    QMenu menu(view_);
    // Each entry carries its position in the list, which leads back to the action once the menu
    // closes. A dismissed menu gives null and runs nothing.
    for (std::size_t i = 0; i < actions.size(); ++i) menu.addAction(actions[i].name)->setData(int(i));
    const Rect r = ElementRect(*doc, element);
    QAction* chosen = menu.exec(view_->mapToGlobal(QPoint(r.left, r.bottom)));
    if (chosen != nullptr) actions[std::size_t(chosen->data().toInt())].run();
}

bool KeyboardPath::OnKey(const QKeyEvent& event) {
    const int key = event.key();
    const bool shift = (event.modifiers() & Qt::ShiftModifier) != 0;
    if (carrying()) {
        switch (key) {
            case Qt::Key_Left: case Qt::Key_Up: case Qt::Key_Backtab:
                // Adding 4 modulo 5 steps back one target: 3 becomes 2, and 0 wraps to 4, the hub
                // box.
                ChooseTarget((target_ + kHubBoxTarget) % (kHubBoxTarget + 1));
                return true;
            case Qt::Key_Right: case Qt::Key_Down: case Qt::Key_Tab:
                ChooseTarget((target_ + 1) % (kHubBoxTarget + 1));
                return true;
            case Qt::Key_1: case Qt::Key_2: case Qt::Key_3: case Qt::Key_4:
                // The digit key codes are consecutive, so key 3 gives computer 2.
                ChooseTarget(key - Qt::Key_1);
                return true;
            case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Space:
                Drop();
                return true;
            case Qt::Key_Escape:
                Cancel();
                return true;
            default:
                return true;  // nothing else happens with a device in hand
        }
    }
    // Drops a flag left over from a drag that ended elsewhere; otherwise the next mouse drag would
    // pass for a keyboard carry.
    carrying_ = false;
    switch (key) {
        case Qt::Key_Tab: case Qt::Key_Right: case Qt::Key_Down:
            MoveFocus(1);
            return true;
        case Qt::Key_Backtab: case Qt::Key_Left: case Qt::Key_Up:
            MoveFocus(-1);
            return true;
        case Qt::Key_Space:
            PickUp();
            return true;
        case Qt::Key_Return: case Qt::Key_Enter:
            if (DoubleClickDoesSomething(focused())) {
                DoubleClick();
            } else {
                PickUp();
            }
            return true;
        case Qt::Key_R:
            ToggleRedMark();
            return true;
        case Qt::Key_F2:
            Rename();
            return true;
        case Qt::Key_Menu:
            ShowContextMenu();
            return true;
        case Qt::Key_F10:
            // Only Shift+F10 opens the menu; plain F10 is left to the caller.
            if (!shift) return false;
            ShowContextMenu();
            return true;
        default:
            return false;
    }
}

}  // namespace zp::view
