// The one view of the switch document: lays the picture out, paints it into a
// persistent surface image, answers hit tests and shows the device tip box.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

#include "model/Rect.h"
#include "model/RepaintSink.h"
#include "platform/FixedString.h"
#include "platform/Handle.h"
#include "platform/gdi/PictureCache.h"
#include "view/DrawInputs.h"
#include "view/FrameLayer.h"
#include "view/ViewInputs.h"

class CMainFrame;
class QPainter;
class CNameEdit;
class CUSBDoc;
class CSlotRecord;
class CPortRecord;
struct SwitchAppState;
namespace zp::gdi { class DeviceContext; class Bitmap; }
namespace zp::view { class KeyboardPath; class ViewAccessible; }

class CUSBView : public QWidget, public RepaintSink {
public:
    explicit CUSBView(CMainFrame* mainFrame, CUSBDoc* document, QWidget* parent = nullptr);
    ~CUSBView() override;

    CUSBDoc* GetDocument() const { return document_; }
    CMainFrame* mainFrame() const { return mainFrame_; }
    Rect ClientRect() const;

    // Layout and paint.
    void CalcLayout();
    void OnDraw(zp::gdi::DeviceContext& dc);
    void OnInitialUpdate();
    void OnActivateView(bool activate, CUSBView* activated, CUSBView* deactivated);

    // The window surface: the paint and every "draw at once" go here; paintEvent copies
    // it to the screen.
    QImage& surface();

    // Repaint requests, without erasing: the next paint runs OnDraw and takes the
    // invalidated part of its result onto the surface.
    void InvalidateRect(const Rect& rect) override;
    void InvalidateAll() override;
    // Drawing at once, as on a device context of the view obtained for the purpose: draw
    // works on the surface, and what it touched is put on screen.
    void DrawNow(const std::function<void(zp::gdi::DeviceContext&)>& draw);
    // Runs the paint now on the whole surface (the monitor's immediate repaint).
    void RedrawNow();
    // Brings the surface up to date: the paint runs clipped to each invalidated
    // rectangle, straight into the surface, so a repaint costs its area. Every paint of
    // the screen does this first.
    void PaintInvalidated();
    // The surface's pixels that logical reaches into, at least partly.
    QRect DeviceArea(const QRect& logical) const;

    // Hit tests on the laid-out rectangles; outputs are written only on success.
    bool HitTestPC(QPoint point, int& pcIndex) const;
    bool HitTestHubBox(QPoint point) const;
    bool HitTestSlot(QPoint point, int& pcIndex, int& slotIndex) const;
    bool HitTestPort(QPoint point, int& portIndex) const;

    // Device tip box. Without redrawOnly exactly one of slot and port is given.
    void ShowDeviceTip(zp::gdi::DeviceContext& dc, const CSlotRecord* slot, const CPortRecord* port,
                       bool redrawOnly);
    void HideDeviceTip();

    // Composes a green-keyed picture over what the device context already shows.
    bool DrawTransparent(zp::gdi::DeviceContext& dc, const zp::gdi::Bitmap& bitmap, int x, int y,
                         int width, int height, std::uint32_t keyColour);

    // The main frame's fields the view reads; from the main frame when there is one,
    // otherwise the values set with setInputs (a view without a frame, in tests).
    zp::view::ViewInputs inputs() const;
    void setInputs(const zp::view::ViewInputs& inputs) { fallbackInputs_ = inputs; }
    // What the records' drawing members read, for callers that draw one element at once.
    zp::view::DrawInputs drawInputs() const;
    // The application's shared state through the main frame; none without one.
    SwitchAppState* appState() const;
    // A message box owned by the view, text from the string table; -1 without an application.
    std::int32_t ShowMessage(std::uint32_t stringId, std::uint32_t type);
    // The short refusal of a key the view or its name box will not take.
    void Beep();

    // Renaming: the box over computer index's label. Returns -1, or, only when chained
    // and index cannot be edited, the next index to try.
    std::int32_t OpenNameEdit(std::int32_t index, bool chained);
    // A left press outside the open box: finishes the rename. False when the click is
    // consumed (the box's window was already gone, or the name was refused).
    bool FinishRenameOnClick(QPoint point);

    // The gestures, as the window messages bring them (flags: the key state).
    void OnLButtonDown(std::uint32_t flags, QPoint point);
    void OnMouseMove(std::uint32_t flags, QPoint point);
    void OnLButtonUp(std::uint32_t flags, QPoint point);
    void OnKeyDown(std::uint32_t keyCode);
    void OnRButtonDown(std::uint32_t flags, QPoint point);
    void OnLButtonDblClk(std::uint32_t flags, QPoint point);

    // The interaction stops the monitor timer while a press or drag is under way; every
    // restart also forgets the grab offset.
    void StopMonitorTimer();
    void RestartMonitorTimer();

    // Parts of the gestures.
    void StartSlotDrag(std::int32_t pc, std::int32_t slotIndex, QPoint point);
    void StartPortDrag(std::int32_t portIndex, QPoint point);
    void DropSlotOnPC(std::int32_t pc);
    void DropPortOnPC(std::int32_t pc);
    void DropSlotInHubBox();
    void OnHover(QPoint point);
    void ArmDefaultPrinterTip(CPortRecord& port, std::int32_t portIndex);
    void ClaimDefaultPrinter(std::int32_t portIndex);
    // The R mark of computer pc's slot on or off (the right press, without a point).
    void ToggleRedMark(std::int32_t pc, std::int32_t slotIndex);
    // A device moved from a menu, as the mouse drags it: from the tile that shows port's
    // device (or from the hub box) onto computer pc's tile, or back into the hub box.
    void GiveDeviceTo(std::int32_t port, std::int32_t pc);
    void ReleaseDevice(std::int32_t port);
    // The middle of the square that shows port's device: a tile's slot, or the hub-box
    // port while it stands there unassigned. False when the device is shown nowhere.
    bool DeviceSquare(std::int32_t port, QPoint& at) const;

    // One frame of drag feedback at point: the saved client area back, then the
    // picture and its label.
    void DrawDragFeedback(QPoint point);

    // The keyboard's focus mark: drawn over the surface on screen while the view has the
    // focus, never into the surface, so the picture itself stays what the paint made it.
    void SetFocusMark(const Rect& rect);
    const Rect& focusMark() const { return focusMark_; }
    // The keyboard path that moves the mark, set by the gestures; none without them.
    zp::view::KeyboardPath* keyboard = nullptr;
    // Assistive technology's view of the picture, while one was asked for; none otherwise.
    zp::view::ViewAccessible* accessible = nullptr;
    // Called once the event loop turns after repaints were asked for: whatever the
    // picture will show anew, the accessibility tells too.
    std::function<void()> shownChanged;
    // Called from the view's destructor, while this part of it still stands: Qt deletes
    // the accessibility only once the widget part goes.
    std::function<void()> viewGone;

    // Paints from the frame layer and the picture cache (off: everything drawn afresh,
    // which must give the same pixels).
    bool reusePictures = true;
    // Switching operations on the dragged item's port (the handle is the caller's).
    // RecordOwner: 1 when the owner was written, 0 when the switch was not told.
    std::int32_t RecordOwner(zp::Handle controller, std::int32_t pc);
    void ClearOwner();
    static std::int32_t IsPrinterBusy(const CPortRecord& port, std::int32_t controlValue);
    // Asks the spooler thread to make the USB printer whose driver names text (a device's
    // name) the system's default printer, or the printer named text; text is left as it
    // is. 1 when it was asked, 0 for an empty text or without a spooler.
    std::int32_t SetSystemDefaultPrinter(const zp::FixedString<255>& text);

    // The item being dragged: a slot of a computer tile or a hub-box port, or none.
    CSlotRecord* dragSlot = nullptr;
    CPortRecord* dragPort = nullptr;

    // Rendering fields.
    std::unique_ptr<CNameEdit> renameEdit;  // the in-place name edit box, or none

    // Interaction fields.
    std::int32_t dragArmed = 0;
    std::int32_t dragging = 0;
    std::int32_t dragMissed = 0;
    std::int32_t dragSourcePC = -1;
    Rect dragSourceRect{};
    QPoint grabOffset;     // pointer minus the top-left of dragSourceRect at the start
    QPoint lastDragPoint;  // (0, 0) before the first picture is drawn
    std::int32_t dragPictureId = 0;
    QImage dragBitmap;  // the client area as it was when the drag began
    Rect dragDrawn{};   // what the last drag frame drew over it (all else still shows it)
    std::int32_t rightClickBusy = 0;
    std::int32_t doubleClickBusy = 0;

    Rect tipRect{};
    zp::FixedString<255> tipText;
    std::int32_t tipDefaultPrinter = 0;
    std::uint8_t tipShown = 0;
    std::int32_t tipArmed = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The window's activation and deactivation, and the first show, are the view's
    // activation: each one lays the picture out for the current client size.
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Asks Qt to put logical on screen, every device pixel it reaches included.
    void UpdateOnScreen(const QRect& logical);
    void DragDeviceTo(std::int32_t port, QPoint target);
    void DrawGround(zp::gdi::DeviceContext& dc, const zp::view::ViewInputs& in, zp::view::DrawLayer layer);
    void EnsureSurface();
    QRect SurfaceArea() const;  // the surface in logical pixels
    void NoteShownChange();
    static QRect FocusMarkArea(const QRect& element);
    static void DrawFocusMark(QPainter& painter, const QRect& element);

    CMainFrame* mainFrame_;
    CUSBDoc* document_;
    QImage surface_;
    QRegion invalid_;
    zp::view::ViewInputs fallbackInputs_;
    zp::gdi::PictureCache pictures_;
    zp::view::FrameLayer frameLayer_;
    bool shownOnce_ = false;
    Rect focusMark_{};
    bool shownChangeNoted_ = false;
};
