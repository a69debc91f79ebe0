// The one child frame: always fills the main window and cannot be closed; it holds the
// view.
#pragma once

#include <QWidget>

class CMainFrame;
class CUSBDoc;
class CUSBView;
class QCloseEvent;

class CChildFrame : public QWidget {
public:
    CChildFrame(CMainFrame* mainFrame, CUSBDoc* document, QWidget* parent = nullptr);
    ~CChildFrame() override;

    CUSBView* view() const { return view_; }

protected:
    // The user cannot close the child.
    void closeEvent(QCloseEvent* event) override;

private:
    CUSBView* view_;  // owned as a child widget
};
