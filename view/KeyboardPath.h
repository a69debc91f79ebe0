// Every gesture from the keyboard. A focus mark walks over the tiles, their devices and
// the hub box's ports; the keys then drive the view's own mouse handlers at the
// element's centre (press, movement, release, right press, double click) or the Edit
// menu's rename command, so the keyboard writes exactly what the mouse would.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "view/ViewElement.h"

class CUSBView;
class QKeyEvent;

namespace zp::view {

// One thing that can be done with an element: the context menu's entries and the
// actions assistive technology offers.
struct ElementAction {
    QString name;
    std::function<void()> run;
};

class KeyboardPath {
public:
    // Where a carried device can be dropped: computers 0 to 3, or the hub box.
    static constexpr std::int32_t kHubBoxTarget = 4;

    explicit KeyboardPath(CUSBView* view);

    // A key pressed in the view; false for keys it leaves alone.
    bool OnKey(const QKeyEvent& event);
    void OnFocusChange();

    // The element the focus mark is on, kept valid against the model as it changes.
    ViewElement focused() const;
    void SetFocus(const ViewElement& element);
    void MoveFocus(int step);

    // A device picked up by the keyboard and not dropped yet.
    bool carrying() const;
    std::int32_t target() const { return target_; }
    const ViewElement& carriedElement() const { return carried_; }

    bool PickUp();
    void ChooseTarget(std::int32_t target);
    void Drop();
    void Cancel();
    void ToggleRedMark();
    // Enter on an element whose double click does something (the default-printer
    // candidate, a cascaded switch in this computer's tile).
    bool DoubleClickDoesSomething(const ViewElement& element) const;
    void DoubleClick();
    void Rename();
    void ShowContextMenu();

    // What can be done with element now, in the menu's order.
    std::vector<ElementAction> Actions(const ViewElement& element);
    // Picks element's device up and drops it at target in one go.
    void MoveTo(const ViewElement& element, std::int32_t target);

    // Called after the focus mark moved or the element under it changed.
    std::function<void(const ViewElement&)> focusMoved;

private:
    QPoint TargetPoint(std::int32_t target) const;
    Rect MarkRect() const;
    void ShowMark();

    CUSBView* view_;
    ViewElement focused_ = TileElement(0);
    bool carrying_ = false;
    ViewElement carried_{};
    std::int32_t target_ = 0;
};

}  // namespace zp::view
