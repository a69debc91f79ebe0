// The one view of the switch document: lays the picture out, paints it into a
// persistent surface image, answers hit tests and shows the device tip box.
#pragma once

#include <QImage>
#include <QLineEdit>
#include <QPoint>
#include <QWidget>

#include <cstdint>
#include <memory>

#include "model/Rect.h"
#include "platform/FixedString.h"
#include "view/DrawInputs.h"
#include "view/ViewInputs.h"

class CMainFrame;
class CUSBDoc;
class CSlotRecord;
class CPortRecord;
namespace zp::gdi { class DeviceContext; }

class CUSBView : public QWidget {
public:
    explicit CUSBView(CMainFrame* mainFrame, CUSBDoc* document, QWidget* parent = nullptr);
    ~CUSBView() override;

    CUSBDoc* GetDocument() const { return document_; }
    CMainFrame* mainFrame() const { return mainFrame_; }

    // Layout and paint.
    void CalcLayout();
    void OnDraw(zp::gdi::DeviceContext& dc);
    void OnInitialUpdate();
    void OnActivateView(bool activate, CUSBView* activated, CUSBView* deactivated);

    // The window surface: OnDraw and every "draw at once" go here; paintEvent copies it.
    QImage& surface() { return surface_; }
    // Paints the whole view into the surface now and schedules the copy to the screen.
    void RedrawNow();

    // Hit tests on the laid-out rectangles; outputs are written only on success.
    bool HitTestPC(QPoint point, int& pcIndex) const;
    bool HitTestHubBox(QPoint point) const;
    bool HitTestSlot(QPoint point, int& pcIndex, int& slotIndex) const;
    bool HitTestPort(QPoint point, int& portIndex) const;

    // Device tip box. Without redrawOnly exactly one of slot and port is given.
    void ShowDeviceTip(zp::gdi::DeviceContext& dc, const CSlotRecord* slot, const CPortRecord* port,
                       bool redrawOnly);
    void HideDeviceTip();

    // Composes a green-keyed picture over what the surface already shows.
    bool DrawTransparent(zp::gdi::DeviceContext& dc, const QImage& bitmap, int x, int y, int width,
                         int height, std::uint32_t keyColour);

    // The main frame's fields the view reads; from the main frame when there is one.
    zp::view::ViewInputs inputs() const;
    void setInputs(const zp::view::ViewInputs& inputs) { fallbackInputs_ = inputs; }
    // What the records' drawing members read, for callers that draw one element at once.
    zp::view::DrawInputs drawInputs() const;

    // Rendering fields.
    std::unique_ptr<QLineEdit> renameEdit;  // the in-place name edit box, or none

    Rect tipRect{};
    zp::FixedString<255> tipText;
    std::int32_t tipDefaultPrinter = 0;
    std::uint8_t tipShown = 0;
    std::int32_t tipArmed = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CMainFrame* mainFrame_;
    CUSBDoc* document_;
    QImage surface_;
    zp::view::ViewInputs fallbackInputs_;
};
