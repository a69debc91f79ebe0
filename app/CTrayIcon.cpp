/*
 * Keeps a tray icon whose context menu is rebuilt from the model each time it is about to open, so
 * no entry has to be updated while the menu is closed. FillMenu puts the device submenus first,
 * then the window, keep-running and quit entries. Device actions capture port and computer indexes
 * rather than a pointer to the view; they look the view up again when triggered and do nothing
 * without one.
 */
#include "app/CTrayIcon.h"

#include <QMenu>
#include <QSystemTrayIcon>

#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "app/ProgramIcon.h"
#include "model/CUSBDoc.h"
#include "res/strings/StringTable.h"
#include "view/CUSBView.h"

namespace {

QString Text(const std::string& s) { return QString::fromLocal8Bit(s.c_str()); }

// What the device is called in the menu: its own name, else its kind's.
std::string DeviceLabel(const CPortRecord& port) {
    std::string name = port.deviceName.str();
    if (!name.empty()) return name;
    // The first character of the picture key is dropped: a key "xhub" would give "USB hub", while
    // an empty or one-character key gives "USB device".
    std::string key(port.pictureKey.view());
    return key.size() > 1 ? "USB " + key.substr(1) : "USB device";
}

// The computer whose tile shows port i's device; -1 in the hub box.
int Holder(const CUSBDoc& doc, int i) {
    // The first match wins. Slots flagged as default printer are passed over, so a device shown
    // only in such slots counts as held by nobody.
    for (int p = 0; p < 4; ++p)
        for (const CSlotRecord& slot : doc.pcs[p].slots)
            if (slot.state != 0 && slot.portIndex == i && slot.defaultPrinter == 0) return p;
    return -1;
}

}  // namespace

CTrayIcon::CTrayIcon(CSwitchApp& app) : app_(app), menu_(std::make_unique<QMenu>()) {
    icon_ = std::make_unique<QSystemTrayIcon>(ProgramIcon());
    icon_->setToolTip(Text(zp::res::LoadString(zp::res::kIdsAppName)));
    // setContextMenu does not take ownership, so menu_ stays responsible for the menu's lifetime.
    icon_->setContextMenu(menu_.get());
    QObject::connect(menu_.get(), &QMenu::aboutToShow, this, [this] { FillMenu(); });
    QObject::connect(icon_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
        if (why != QSystemTrayIcon::Trigger) return;
        if (CMainFrame* frame = app_.mainFrame()) frame->setVisible(!frame->isVisible());
    });
    FillMenu();
}

CTrayIcon::~CTrayIcon() = default;

void CTrayIcon::Show() { icon_->show(); }

QMenu& CTrayIcon::menu() { return *menu_; }

void CTrayIcon::ShowMessage(const std::string& title, const std::string& text) {
    icon_->showMessage(Text(title), Text(text), QSystemTrayIcon::Information, 5000);
}

void CTrayIcon::FillMenu() {
    menu_->clear();
    AddDeviceEntries();
    menu_->addSeparator();
    CMainFrame* frame = app_.mainFrame();
    const bool shown = frame != nullptr && frame->isVisible();
    QAction* window = menu_->addAction(shown ? "Hide window" : "Show window");
    // Uses the visibility the label was made from, so the click does what the entry said even if
    // the window changed meanwhile.
    QObject::connect(window, &QAction::triggered, this, [this, shown] {
        CMainFrame* f = app_.mainFrame();
        if (f == nullptr) return;
        if (shown) {
            f->hide();
        } else {
            f->show();
            f->raise();
            f->activateWindow();
        }
    });
    QAction* keep = menu_->addAction(kKeepRunningText);
    keep->setCheckable(true);
    // Set before the signal is connected; otherwise filling the menu with the option on would call
    // SetKeepRunning.
    keep->setChecked(app_.keepRunning);
    QObject::connect(keep, &QAction::toggled, this, [this](bool on) { app_.SetKeepRunning(on); });
    menu_->addSeparator();
    QObject::connect(menu_->addAction("Quit"), &QAction::triggered, this, [this] { app_.Quit(); });
}

void CTrayIcon::AddDeviceEntries() {
    CUSBDoc* doc = app_.document();
    CUSBView* view = app_.activeView();
    bool any = false;
    // Without a document or a view the loop body does not run, and the menu shows the no-device
    // entry.
    for (int i = 0; doc != nullptr && view != nullptr && i < 4; ++i) {
        const CPortRecord& port = doc->hubBox.ports[i];
        if (port.state == 0 || port.pictureKey.empty()) continue;
        any = true;
        const int holder = Holder(*doc, i);
        std::string title = "Port " + std::to_string(i + 1) + ": " + DeviceLabel(port);
        if (holder >= 0) title += " (" + doc->pcs[holder].name.str() + ")";
        if (port.defaultPrinter != 0) title += " (default printer)";
        QMenu* device = menu_->addMenu(Text(title));
        // Only DeviceSquare's result counts here; the position it may write is not used.
        QPoint square;
        // The default printer serves every computer and is not moved.
        const bool movable = port.defaultPrinter == 0 && view->DeviceSquare(i, square);
        QMenu* give = device->addMenu("Give to");
        give->setEnabled(movable);
        for (int pc = 0; pc < 4; ++pc) {
            QAction* to = give->addAction(Text(doc->pcs[pc].name.str()));
            // The computer that already shows the device cannot be chosen; a holder of -1 rules
            // out none of the four.
            to->setEnabled(doc->pcs[pc].connected != 0 && pc != holder);
            QObject::connect(to, &QAction::triggered, this, [this, i, pc] {
                if (CUSBView* v = app_.activeView()) v->GiveDeviceTo(i, pc);
            });
        }
        QAction* release = device->addAction("Release");
        release->setEnabled(movable && holder >= 0);
        QObject::connect(release, &QAction::triggered, this, [this, i] {
            if (CUSBView* v = app_.activeView()) v->ReleaseDevice(i);
        });
    }
    if (!any) menu_->addAction("No device on the switch")->setEnabled(false);
}
