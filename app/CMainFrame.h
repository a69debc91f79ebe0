// The program's main window: a fixed-size frame around the one child frame and view,
// its menus and help, the monitor timer, the monitor's state, and the model-update
// operations that the start-up pass, the monitor and the interaction call.
#pragma once

#include <QMainWindow>
#include <QRect>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "model/DeviceKind.h"
#include "model/Rect.h"
#include "model/RepaintSink.h"
#include "platform/FixedString.h"
#include "platform/Handle.h"

class CSwitchApp;
namespace zp::spool { class Printer; }
class CChildFrame;
class CUSBView;
class CUSBDoc;
class CPortRecord;
class CSlotRecord;
class ModelOperations;
class QAction;
class QCloseEvent;
struct SwitchAppState;
struct HubFeatures;
class TickState;
struct PortIdentity;

class CMainFrame : public QMainWindow {
public:
    static constexpr int kMonitorTimerId = 1000;
    static constexpr int kMonitorTimerPeriodMs = 2000;
    // How long the monitor waits before it looks for its switch again by itself, after it
    // found the switch but could not open or admit it.
    static constexpr int kMonitorWakeMs = 5 * kMonitorTimerPeriodMs;

    // Command ids of the menus.
    static constexpr std::uint32_t kCommandExit = 57665;
    static constexpr std::uint32_t kCommandAbout = 57664;
    static constexpr std::uint32_t kCommandHelpContents = 32771;
    static constexpr std::uint32_t kCommandComputerName1 = 32773;  // ... 32776 for computer 4

    // app may be null (a frame on its own, in tests): nothing is then saved or opened.
    explicit CMainFrame(CSwitchApp* app, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Creates the window contents (menus, the child frame around a view of document) and
    // places the window. False when the window cannot be created.
    bool OnCreate(CUSBDoc* document);

    // The chain every part reaches the model through.
    CSwitchApp* app() const { return app_; }
    CChildFrame* childFrame() const { return childFrame_; }
    CUSBView* activeView() const;
    CUSBDoc* document() const;

    // Window placement: 0.55 of the primary screen, centred, cascaded levels moved by
    // 20 pixels per level.
    void PlaceMainWindow();
    static QRect MainWindowGeometry(const QRect& screen, std::int32_t hubLevel);

    void ShowHelpContents();
    bool OnHelpRequest();
    void StartTimer();
    void StopTimer();
    bool TimerRunning() const { return monitorTimer_.isActive(); }
    // The interaction's hold on the timer (a press or a drag): nothing but the
    // interaction starts it again meanwhile.
    void HoldTimer(bool held) { timerHeld_ = held; }
    // The monitor's own look for the switch after a bounded time: what a device change
    // of this computer does.
    void OnMonitorWake();
    bool MonitorWakeArmed() const { return monitorWake_.isActive(); }
    int MonitorWakeIntervalMs() const { return monitorWake_.interval(); }
    // Runs a menu command as the menus send it; a disabled command does nothing.
    void OnCommand(std::uint32_t commandId);
    // Whether a command is enabled now (the menus ask when they open).
    bool CommandEnabled(std::uint32_t commandId) const;

    // The monitor (its own folder): the timer handler and the window-message hook.
    void OnTimer(std::int32_t timerId);
    std::intptr_t WindowProc(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
    // record: zeroed by the caller, receives the values read.
    void OnSwitchArrived(zp::Handle controller, HubFeatures& record);
    void OnSwitchRemoved();
    // Device and screen changes enter through WindowProc.
    void ConnectMonitorEvents();

    // The port passes of a tick, and the device recording they share with the first
    // filling of the model.
    void PresencePass(TickState& tick);
    // The model's half of a device going away from a port: the port and every slot that
    // shows it emptied, its shadows reset. True when it was a printer.
    bool ForgetPortDevice(std::int32_t port);
    // The same for a device gone from its port or replaced there by another, which takes a
    // default printer followed on that port with it.
    bool ForgetGoneDevice(std::int32_t port);
    void OwnerPass(TickState& tick);
    void SelectionPass(TickState& tick);
    // Whether computer index pc is given a device that follows a press to it.
    bool TakesFollowedDevice(std::int32_t pc) const;
    void MarkPass(TickState& tick);
    // Tells the desktop of devices that arrived on or left this computer since the last
    // tick; devicesHere holds what the last tick saw (-1 before the first).
    void NoticeDevicesHere(const TickState& tick);
    std::int32_t devicesHere[4] = {-1, -1, -1, -1};
    // keepOwner: the owner pass's variant for a device generic here and in the switch;
    // false then means the port is skipped.
    bool IdentifyPort(std::int32_t port, TickState& tick, PortIdentity& found, std::int32_t* keepOwner = nullptr);
    // A device identified here as another specific kind than the one the switch holds
    // (the kind of a device that left while nobody could see it) publishes its own.
    void PublishOtherKind(std::int32_t port, TickState& tick, const PortIdentity& found);
    std::int32_t IdentifyNewDevice(std::int32_t port, TickState& tick);
    DeviceKind IdentifyKind(std::int32_t port, zp::FixedString<21>& key, zp::Handle hub);
    void RefreshPortDevices(zp::Handle controller, zp::Handle hub, const HubFeatures& values);
    // values: the tick's, which take the owners the placement erases.
    void RefreshPortPlacement(zp::Handle controller, HubFeatures& values);

    // Model-update operations; they act on the document and repaint through the view.
    void SetPortDevice(std::int32_t kind, std::int32_t port, std::string_view deviceName,
                       std::string_view pictureKey, std::int32_t state, std::int32_t statusCode);
    std::int32_t PlaceDevice(std::int32_t pc, const CPortRecord& port);
    std::int32_t CopySlot(std::int32_t pc, const CSlotRecord& slot, std::int32_t keepMark);
    void AssignPortToPC(std::int32_t port, std::int32_t ownerBits);
    void RemoveFromSlots(const CPortRecord& port);
    std::int32_t IsShownInSlot(const CPortRecord& port);
    void ClearSlotsOfPort(std::int32_t portIndex);
    void ShowUnassigned(std::int32_t portIndex);
    std::int32_t FindDevice(std::int32_t& index, std::int32_t& slot);
    void ClearSlot(CSlotRecord& slot);
    void ClearPort(CPortRecord& port);
    void ResetModel();
    void MarkHubUpstream(std::int32_t pc);
    DeviceKind NormaliseKind(std::int32_t code) const { return ::NormaliseKind(code); }
    template <std::size_t N>
    void KindPictureKey(std::int32_t kind, zp::FixedString<N>& key) const {
        ::KindPictureKey(kind, key);
    }

    // Switching operations: the handles passed in are the caller's.
    std::int32_t ClaimPrinterPort(zp::Handle controller);
    void WritePortKind(zp::Handle controller, std::int32_t port, std::int32_t value);

    // The default USB printer.
    std::int32_t CountPrinterPorts(std::int32_t& index);
    void CheckDefaultPrinter(zp::Handle controller);
    // The switch holds a plain printer's kind for the port this computer shows as the
    // default printer: another computer withdrew the default, and this one follows.
    void DefaultPrinterWithdrawn(std::int32_t port);
    void MarkDefaultPrinter(std::int32_t port);
    void UnmarkDefaultPrinter();
    // buffer receives at most 255 characters.
    std::int32_t GetDefaultPrinterName(zp::FixedString<256>& buffer);

    // Records a device that another computer identified, from the kind in the switch.
    void ShowPublishedDevice(std::int32_t port, std::int32_t kind, std::int32_t deviceValue, zp::Handle hub,
                             std::int32_t controlValue);

    // The print-job watcher: the spooler thread follows the default printer of the
    // moment and publishes in spoolState until watcherEnabled is 0 or the window closes.
    void StartPrintWatcher();
    // The jobs in a printer's queue; no printer: success without a count.
    static bool ReadJobCount(zp::spool::Printer* printer, std::optional<std::int32_t>& count);
    // From what the spooler thread last learnt; asking keeps it following the queue.
    std::int32_t DefaultPrinterHasJobs();
    // Out of work-offline after a claim: on the watcher's signal, and after a claim made
    // from the job count. Handed to the spooler thread.
    void ResumeDefaultPrinter();
    void ResumeDefaultPrinterEnum();

    // Repaint requests on the view, without erasing; no view, no repaint.
    void InvalidateRect(const Rect& rect);
    void InvalidateAll();

    // Monitor state (initial values as the constructor sets them).
    std::int32_t notConnected = 0;
    std::int32_t refreshTitle = 0;
    std::int32_t resyncPass = 0;
    std::int32_t portsChanged = 0;
    std::int32_t resyncRequested = 0;
    std::int32_t maskChanged = 0;
    std::int32_t releasePending = 0;
    std::int32_t releaseTicks = 0;
    // Only tested for non-zero: the hub handle found last, closed as soon as it was found.
    zp::Handle switchPresent = nullptr;
    // What start-up's OpenSwitch returned, kept the same way.
    zp::Handle switchAttached = nullptr;
    std::uint8_t removalHandled = 0;
    std::int32_t screenWidth = 0;
    std::int32_t screenHeight = 0;
    std::int32_t claimCount = 0;
    std::int32_t claimRetry = 0;
    std::int32_t printerPortCount = 0;
    std::int32_t defaultPrinterPortActive = 0;
    std::int32_t defaultPrinterPort = -1;

    // The window's own state as the tests read it.
    QAction* helpContentsAction() const { return helpContents_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    // Pieces of the monitor.
    void SwitchMissing();
    void OnDisplayChange(std::intptr_t lParam);
    void OnSpoolerStatus(std::intptr_t lParam);
    void OnDeviceChange(std::uintptr_t wParam);
    void OnUsbTreeChanged();
    // True when it switched the printer's port here.
    bool ClaimForWaitingJob(zp::Handle controller, bool byJobCount);
    void ArmMonitorWake();
    // After a change of this computer's tree: a port switched here whose device is gone
    // or is another device now is looked at again by the next tick.
    void LookAgainAtChangedPorts(zp::Handle hub, zp::Handle controller);
    // A timer the monitor stopped runs again once the switch answers, unless the
    // interaction holds it or the window is closing.
    void ResumeParkedTimer();
    void NameHostPC(std::int32_t b);
    void ReadPortIdentity(std::int32_t port, zp::Handle hub, PortIdentity& found);
    ModelOperations Model();

    CSwitchApp* app_;
    CChildFrame* childFrame_ = nullptr;  // owned by the window
    QAction* helpContents_ = nullptr;
    QTimer monitorTimer_;
    QTimer monitorWake_;
    bool timerHeld_ = false;
    // The sink while there is no view.
    class NoRepaint final : public RepaintSink {
    public:
        void InvalidateRect(const Rect&) override {}
        void InvalidateAll() override {}
    };
    NoRepaint noRepaint_;
};
