/*
 * Creates the view as a child widget, stretches it over the whole frame with a layout without
 * margins, and ignores close events so the frame stays.
 */
#include "app/CChildFrame.h"

#include <QCloseEvent>
#include <QVBoxLayout>

#include "view/CUSBView.h"

CChildFrame::CChildFrame(CMainFrame* mainFrame, CUSBDoc* document, QWidget* parent)
    : QWidget(parent), view_(new CUSBView(mainFrame, document, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view_);
}

CChildFrame::~CChildFrame() = default;

void CChildFrame::closeEvent(QCloseEvent* event) { event->ignore(); }
