// The application object: start-up and command line, the configuration file, the
// application state the other parts share, and the objects of one program instance.
// A plain QObject, not the QApplication, so that several instances can live in one
// test process, each with its own frame, view and document.
#pragma once

#include <QObject>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ProcessWords.h"
#include "model/SwitchAppState.h"
#include "monitor/SpoolerThread.h"
#include "platform/Backends.h"
#include "platform/Handle.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ProcessLaunch.h"
#include "platform/usb/Host.h"

class CMainFrame;
class CTrayIcon;
struct HubFeatures;
class CUSBDoc;
namespace zp { class DeviceEventSource; }
class CUSBView;
namespace zp::ui { class SingleInstance; }

class CSwitchApp : public QObject, public SwitchAppState {
public:
    // arguments: the program's arguments without its own file name.
    explicit CSwitchApp(QStringList arguments = {}, QObject* parent = nullptr);
    ~CSwitchApp() override;
    CSwitchApp(const CSwitchApp&) = delete;
    CSwitchApp& operator=(const CSwitchApp&) = delete;

    // Start hook: false ends the program at once, true enters the event loop.
    bool InitInstance();
    // Exit hook: releases what start-up took; the result is the exit code.
    int ExitInstance();

    // The command line: hub level, PC port number and hub path separated by blanks.
    // Returns how many of the three tokens were present.
    int ParseCommandLine(std::string_view commandLine);
    void ParsePortNoText();
    void DetectOsFamily();
    // The main window's title for the current hubLevel, pcPortNo and portNoText.
    std::string BuildTitle() const;
    // The hub port numbers that the cascade walk follows, top switch first; empty for
    // the top instance, nullopt when hubPath is not whole (level, port) pairs.
    std::optional<std::vector<std::int32_t>> HubPathPorts() const;

    // The configuration file.
    void LoadNames(std::int32_t level);
    void SaveNames();
    void MakeUniqueName(std::int32_t pc);

    // Switch access. The switch is found afresh for every operation and never kept
    // open: each handle returned belongs to the caller, who closes it.
    zp::Handle OpenSwitch();
    // Where the last search found the switch's hub, and the tree's version it was found
    // in: while the version stands, the search's answer cannot have changed, and the hub
    // is opened again under the name it was found under, when it told one.
    struct FoundSwitch {
        zp::usb::TreeVersion version;
        std::int32_t controller = 0;
        std::int32_t rootPort = 0;
        std::optional<std::string> hubName;
    };
    std::optional<FoundSwitch> foundSwitch;
    zp::Handle ProbeRootPort(std::int32_t port, zp::Handle rootHub);
    zp::Handle WalkHubPath(zp::Handle topHub);
    bool IsPortReady(zp::Handle hub, std::int32_t portIndex);
    zp::Handle OpenSwitchHID(zp::Handle hub);
    // The first reading of the switch into the model, at start-up, in this order.
    void FillModel(zp::Handle controller, zp::Handle hub);
    void SyncPortState(zp::Handle controller);
    // Their parts after the reading, on values already read (the monitor's refresh).
    void FillModelPorts(zp::Handle controller, zp::Handle hub, const HubFeatures& values);
    void PlaceSyncedPorts(const HubFeatures& values);
    // Erases in the switch, and in values, every owner among computers (one bit each) that
    // is gone from a port switched to another computer, and every owner of a port switched
    // to a computer that is not connected but that computer; the ports erased, one bit each.
    std::uint32_t EraseOwnersGone(zp::Handle controller, HubFeatures& values, std::int32_t computers);
    void MarkLocalHub(zp::Handle controller);
    // Sets the computers' connected flags from a connected mask; unless noRedraw, each
    // connected computer's tile is drawn at once.
    void UpdateConnectedPCs(std::int32_t mask, std::int32_t noRedraw);

    // The platform this instance's computer talks to. Members left null are those in
    // force for the process (what main() chose). Every entry from the event loop that
    // reaches the switch or the spooler runs inside EnterBackends(), so that several
    // instances in one process (simulated computers in a test) each use their own.
    zp::Backends backends;
    [[nodiscard]] zp::ScopedBackends EnterBackends() const;

    // Loads the text of string id and shows it in a box owned by the active view.
    std::int32_t ShowMessage(std::uint32_t stringId, std::uint32_t type);
    // The same for a text whose %s names something (a file).
    std::int32_t ShowMessage(std::uint32_t stringId, std::uint32_t type, const std::string& argument);
    // Help > About.
    void OnAppAbout();

    CMainFrame* mainFrame() const { return mainFrame_.get(); }
    CUSBDoc* document() const { return document_.get(); }
    CUSBView* activeView() const;
    ProcessWords& words() { return words_; }
    // The thread every spooler call runs on, started on first use with this instance's
    // spooler; none when there is no spooler.
    SpoolerThread* spooler();
    SpoolerThread& spoolerThread() { return spoolerThread_; }

    // The picture list as the application keeps it.
    void BuildPictureList() { ::BuildPictureList(pictureList); }
    std::int32_t FindPicture(std::string_view key) const { return ::FindPicture(pictureList, key); }

    // Replaceable by tests: the message box, the start of a process and the beep.
    zp::ui::MessageBoxFunction messageBox;
    zp::ui::ProcessLauncher launchProcess;
    std::function<void()> beep;
    // Replaceable by tests: a desktop notification (title, text). By default it goes
    // through the tray icon, or the desktop's notification service without one.
    std::function<void(const std::string&, const std::string&)> notify;
    void NotifyDesktop(const std::string& title, const std::string& text);

    // The tray icon, where the desktop has a system tray (top instance only); none otherwise.
    CTrayIcon* tray() const { return tray_.get(); }
    // askDesktop false: made even where no tray is reported (tests).
    void CreateTray(bool askDesktop = true);
    // "Keep running when the window is closed", kept in the configuration file beside
    // the names and written as soon as it changes.
    bool keepRunning = false;
    void LoadKeepRunning();
    void SetKeepRunning(bool on);
    // Closing the window only hides it: the option is on and the tray is there.
    bool StaysInTray() const;
    // The tray's quit: the window closes as always, names written, watcher stopped.
    void Quit();

    // Where changes of this computer's USB tree are reported: the backends' source,
    // set by whoever installed them (main(), or a test); none without one.
    zp::DeviceEventSource* deviceEvents = nullptr;
    // Which machine this instance stands for, beside its window class: empty on the real
    // USB tree, the world and computer on the simulator. Set by whoever chose the
    // backends, so that four simulated computers on one display are four instances.
    std::string instanceScope;

    // The command line as given, kept for the framework-style processing of start-up.
    std::string commandLine;
    // The hub path token was longer than the field and had to be cut.
    bool hubPathCut = false;

private:
    bool RegisterInstance();
    bool CreateFrames();
    void FormIniPath();
    void ReadSwitchAtStartup();
    // Shared by the first reading: the default printer sits on port i, seen elsewhere.
    void RecordDefaultPrinterElsewhere(std::int32_t port);

    ProcessWords words_;
    // After the words it shares, so that it is joined before they go; stopped by hand
    // before the frame it posts to goes.
    SpoolerThread spoolerThread_{words_};
    std::unique_ptr<CUSBDoc> document_;
    std::unique_ptr<CMainFrame> mainFrame_;
    std::unique_ptr<zp::ui::SingleInstance> instance_;
    std::unique_ptr<CTrayIcon> tray_;
    bool quitting_ = false;
};
