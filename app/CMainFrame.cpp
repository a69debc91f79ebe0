/*
 * Builds the main window around its one child frame and passes menu commands, shortcuts and close
 * requests on to the application and the view. OnCreate has to run before activeView can return a
 * view; until then it returns null, which the callers here test for. A repeating timer drives
 * OnTimer and a separate one-shot timer drives OnMonitorWake. Closing the window for good stops
 * both, while a close that only hides it leaves them as they are.
 */
#include "app/CMainFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

#include "app/CChildFrame.h"
#include "app/CSwitchApp.h"
#include "app/MenuResources.h"
#include "app/ProgramIcon.h"
#include "view/CUSBView.h"
#include "view/ViewGestures.h"

CMainFrame::CMainFrame(CSwitchApp* app, QWidget* parent)
    : QMainWindow(parent,
                  // An overlapped window without the maximise box; its size is fixed below.
                  Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                      Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      app_(app) {
    // The two timers are only set up here; neither runs until StartTimer or ArmMonitorWake is
    // called.
    monitorTimer_.setInterval(kMonitorTimerPeriodMs);
    monitorTimer_.setSingleShot(false);
    QObject::connect(&monitorTimer_, &QTimer::timeout, this, [this] { OnTimer(kMonitorTimerId); });
    monitorWake_.setInterval(kMonitorWakeMs);
    monitorWake_.setSingleShot(true);
    QObject::connect(&monitorWake_, &QTimer::timeout, this, [this] { OnMonitorWake(); });
    setWindowIcon(ProgramIcon());
}


CMainFrame::~CMainFrame() = default;

// A null document fails before anything is built. The child frame must exist before activeView is
// asked, and the view gets its focus and first update only once the window has been placed.
// Monitor events are connected last, when the view has been through its first update.
bool CMainFrame::OnCreate(CUSBDoc* document) {
    if (document == nullptr) return false;
    BuildMenus();
    childFrame_ = new CChildFrame(this, document, this);
    setCentralWidget(childFrame_);
    PlaceMainWindow();
    if (CUSBView* view = activeView()) {
        new ViewGestures(view);  // owned by the view
        view->setFocus();        // the keys work from the start, without a click first
        view->OnInitialUpdate();
        view->OnActivateView(true, view, nullptr);
    }
    ConnectMonitorEvents();
    return true;
}

CUSBView* CMainFrame::activeView() const { return childFrame_ ? childFrame_->view() : nullptr; }

CUSBDoc* CMainFrame::document() const { return app_ ? app_->document() : nullptr; }

void CMainFrame::BuildMenus() {
    for (const MenuResource& menu : DocumentMenu()) {
        QMenu* popup = menuBar()->addMenu(QString::fromLatin1(menu.title));
        for (const MenuItemResource& item : menu.items) {
            QAction* action = popup->addAction(QString::fromLatin1(item.text));
            action->setData(item.command);
            const std::uint32_t command = item.command;
            QObject::connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
            if (command == kCommandHelpContents) helpContents_ = action;
        }
        // Enabled states are worked out afresh at each opening, from the command id stored in the
        // action, because they depend on notConnected, which can change in between.
        QObject::connect(popup, &QMenu::aboutToShow, this, [this, popup] {
            for (QAction* action : popup->actions()) action->setEnabled(CommandEnabled(action->data().toUInt()));
        });
    }
    // The help key works wherever the focus is in the window.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::WindowShortcut);
    QObject::connect(help, &QShortcut::activated, this, [this] { OnHelpRequest(); });
    // Ctrl+Q, the desktop's quit key, closes the window as its close button does.
    auto* quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
    quit->setContext(Qt::WindowShortcut);
    QObject::connect(quit, &QShortcut::activated, this, [this] { close(); });
}

namespace {

// Four consecutive ids, 32773 to 32776; subtracting the first gives the computer's index, so 32775
// means index 2.
bool IsComputerNameCommand(std::uint32_t commandId) {
    return commandId >= CMainFrame::kCommandComputerName1 && commandId < CMainFrame::kCommandComputerName1 + 4;
}

}  // namespace

bool CMainFrame::CommandEnabled(std::uint32_t commandId) const {
    // Names can be given only to computers that are shown.
    if (IsComputerNameCommand(commandId)) return notConnected == 0;
    return true;
}

// Asks CommandEnabled again, since the menu's state dates from its last opening and notConnected
// may have changed.
void CMainFrame::OnCommand(std::uint32_t commandId) {
    if (app_ == nullptr || !CommandEnabled(commandId)) return;
    if (IsComputerNameCommand(commandId)) {
        if (CUSBView* view = activeView()) view->OpenNameEdit(std::int32_t(commandId - kCommandComputerName1), false);
        return;
    }
    switch (commandId) {
        case kCommandAbout: app_->OnAppAbout(); break;
        case kCommandHelpContents: ShowHelpContents(); break;
        case kCommandExit: close(); break;
        default: break;
    }
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // Kept running in the tray: the window only hides, and print take-over goes on.
    if (app_ && app_->StaysInTray()) {
        app_->SaveNames();
        hide();
        event->ignore();
        return;
    }
    if (app_) app_->SaveNames();
    StopTimer();
    monitorWake_.stop();
    if (app_) {
        // From here on ResumeParkedTimer leaves the timer stopped and the application's spooler()
        // starts no thread.
        app_->words().appClosing = 1;
        // Woken now; joined when the app goes.
        app_->spoolerThread().RequestStop();
    }
    event->accept();
}

void CMainFrame::StartTimer() { monitorTimer_.start(); }

void CMainFrame::StopTimer() { monitorTimer_.stop(); }

void CMainFrame::ArmMonitorWake() {
    // A wait already running is left alone, because start() on an active QTimer begins its
    // interval again and repeated calls could put the wake off without end.
    if (!monitorWake_.isActive()) monitorWake_.start();
}

void CMainFrame::ResumeParkedTimer() {
    if (TimerRunning() || timerHeld_ || app_ == nullptr || app_->words().appClosing != 0) return;
    StartTimer();
}
