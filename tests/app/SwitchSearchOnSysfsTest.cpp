// The search for the switch on Linux sysfs trees: every bus is a controller, and a HID
// device on an earlier root port must not end the search.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "FakeHidAccess.h"
#include "TempDir.h"
#include "TreeBuilder.h"
#include "app/CSwitchApp.h"
#include "platform/Handle.h"
#include "platform/usb/linux/SysfsDeviceDatabase.h"
#include "platform/usb/linux/SysfsHost.h"

namespace {

// Writes USB trees into a scratch sysfs folder and runs CSwitchApp::OpenSwitch over the real sysfs
// host and device database, with only the HID access faked. Two tests go through Search, which
// builds all of this for one tree and returns the port found; the third keeps one app alive across
// several searches and counts what each opens. The template below becomes a tree once Replace has
// filled in PORT. Each test also compares the open handle count before and after.
constexpr const char* kSwitchBelowPort =
    "device 1-PORT vid=1209 pid=0007 class=09 maxchild=5 product=\"Switch Hub\"\n"
    "  iface 0 09/00/00 driver=hub\n"
    "device 1-PORT.1 vid=1209 pid=0008 product=\"Switch Controller\"\n"
    "  iface 0 03/00/00 driver=usbhid hidraw=0 rdesc=0600ff0901a10185010912150026ff0075089501b102c0\n";

// Replaces every occurrence: with PORT as 3, "1-PORT.1" becomes "1-3.1". The scan resumes after
// the inserted text, so a replacement that contains the searched text cannot loop for ever.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

struct SearchResult {
    bool found = false;
    std::int32_t pcPortNo = 0;
};

// Runs one search with a new app. Locals are destroyed in reverse order, so the scope and the app
// go before the backends they use, and the scratch folder goes last.
SearchResult Search(const std::string& tree) {
    zp::testing::TempDir scratch;
    const auto root = scratch.path() / "sys";
    std::string error;
    // EXPECT rather than ASSERT, because a gtest ASSERT can only return from a void function;
    // after a failed build the search still runs.
    EXPECT_TRUE(zp::testing::BuildUsbTree(tree, root, error)) << error;
    zp::usb::SysfsHost host(root, std::nullopt);
    zp::usb::SysfsDeviceDatabase database(root, std::filesystem::path("/dev"), nullptr);
    zp::testing::FakeHidAccess hid = zp::testing::FakeHidAccess::FromTree(root);
    CSwitchApp app;
    app.backends = zp::Backends{&host, &database, &hid, nullptr};
    auto scope = app.EnterBackends();
    zp::Handle hub = app.OpenSwitch();
    // The result is taken before the handle is closed; closing it lets the callers compare handle
    // counts.
    SearchResult result{hub != nullptr, app.pcPortNo};
    if (hub) zp::CloseHandle(hub);
    EXPECT_EQ(app.switchBusy, 0);
    return result;
}

// The keyboard sits at 1-1 and the switch at 1-3, so a search that stopped at the first HID device
// would miss port 3.
TEST(SwitchSearchOnSysfs, AHidDeviceOnAnEarlierRootPortIsPassedOver) {
    const std::size_t handles = zp::OpenHandleCount();
    const std::string tree =
        "device usb1 vid=1d6b pid=0002 class=09 maxchild=4\n"
        "  iface 0 09/00/00 driver=hub\n"
        "device 1-1 vid=046d pid=c31c strings=1,2,0 product=\"USB Keyboard\"\n"
        "  iface 0 03/01/01 driver=usbhid hidraw=1 rdesc=05010906a101050719e029e715002501750195088102950175088101c0\n" +
        Replace(kSwitchBelowPort, "PORT", "3");
    SearchResult r = Search(tree);
    EXPECT_TRUE(r.found);
    EXPECT_EQ(r.pcPortNo, 3);
    EXPECT_EQ(zp::OpenHandleCount(), handles);
}

TEST(SwitchSearchOnSysfs, TheSwitchOnTheTwelfthBusIsFound) {
    const std::size_t handles = zp::OpenHandleCount();
    std::string tree;
    for (int bus = 1; bus <= 12; ++bus)
        tree += "device usb" + std::to_string(bus) + " vid=1d6b pid=0003 class=09 maxchild=2\n  iface 0 09/00/00 driver=hub\n";
    // Replacing "1-PORT" as a whole moves the bus number too: the hub becomes 12-2 and its
    // controller 12-2.1, on port 2 of the last bus.
    tree += Replace(Replace(kSwitchBelowPort, "1-PORT", "12-2"), "PORT", "2");
    SearchResult r = Search(tree);
    EXPECT_TRUE(r.found);
    EXPECT_EQ(r.pcPortNo, 2);
    EXPECT_EQ(zp::OpenHandleCount(), handles);
}

// Counts the controllers opened, so that a search answered from what was kept shows.
class CountingHost : public zp::usb::Host {
public:
    explicit CountingHost(zp::usb::SysfsHost& host) : host_(host) {}
    zp::Handle OpenHostController(int index) override {
        // Counted before the call is forwarded, so an open that fails counts as well.
        ++controllersOpened;
        return host_.OpenHostController(index);
    }
    zp::Handle OpenHub(std::string_view name) override {
        ++hubsOpened;
        return host_.OpenHub(name);
    }
    void Refresh() override { host_.Refresh(); }
    // Forwarded like the rest, so a new event number or an Invalidate on the wrapped host shows
    // through the counter.
    std::optional<zp::usb::TreeVersion> Version() override { return host_.Version(); }
    int controllersOpened = 0;
    int hubsOpened = 0;

private:
    // Not owned: the wrapped host must outlive this one.
    zp::usb::SysfsHost& host_;
};

// The switch on the second bus: a full search opens two controllers and their hubs, an
// answer from the kept search no controller and only the switch's hub, under its name.
TEST(SwitchSearchOnSysfs, TheKeptAnswerStandsOnlyWhileTheTreeIsUnchanged) {
    const std::size_t handles = zp::OpenHandleCount();
    zp::testing::TempDir scratch;
    const auto root = scratch.path() / "sys";
    const std::string tree =
        "device usb1 vid=1d6b pid=0002 class=09 maxchild=2\n  iface 0 09/00/00 driver=hub\n"
        "device 1-1 vid=0781 pid=5500 product=\"Drive\"\n  iface 0 08/06/50 driver=usb-storage\n"
        "device usb2 vid=1d6b pid=0002 class=09 maxchild=4\n  iface 0 09/00/00 driver=hub\n" +
        Replace(Replace(kSwitchBelowPort, "1-PORT", "2-3"), "PORT", "3");
    std::string error;
    ASSERT_TRUE(zp::testing::BuildUsbTree(tree, root, error)) << error;
    // An ofstream creates no folders, so without this the event number would silently not be
    // written.
    std::filesystem::create_directories(root / "kernel");
    // The temporary stream closes at the end of the statement, so the number is in the file before
    // the next search.
    const auto setEventNumber = [&](int n) { std::ofstream(root / "kernel" / "uevent_seqnum") << n << "\n"; };
    setEventNumber(100);
    zp::usb::SysfsHost sysfs(root, std::nullopt);
    CountingHost host(sysfs);
    zp::usb::SysfsDeviceDatabase database(root, std::filesystem::path("/dev"), nullptr);
    zp::testing::FakeHidAccess hid = zp::testing::FakeHidAccess::FromTree(root);
    {
        // The app lives in an inner block, so whatever it keeps between searches is gone before
        // the handles are counted.
        CSwitchApp app;
        app.backends = zp::Backends{&host, &database, &hid, nullptr};
        auto scope = app.EnterBackends();
        // The rows share one app and depend on their order: each starts from what the previous one
        // left. Three hubs in a full search are the root hubs usb1 and usb2 plus the switch's 2-3;
        // the drive at 1-1 is not a hub.
        const struct {
            const char* what;
            std::function<void()> before;
            int controllersOpened;
            int hubsOpened;
        } steps[] = {
            {"first search", [] {}, 2, 3},
            {"the number stands", [] {}, 0, 1},
            {"and still stands", [] {}, 0, 1},
            {"the event number moved", [&] { setEventNumber(101); }, 2, 3},
            {"kept under the new number", [] {}, 0, 1},
            {"a device event arrived", [&] { sysfs.Invalidate(); }, 2, 3},
            {"kept after the event", [] {}, 0, 1},
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.what);
            step.before();
            // Reset after the step's change, so the counts cover OpenSwitch alone.
            host.controllersOpened = 0;
            host.hubsOpened = 0;
            zp::Handle hub = app.OpenSwitch();
            ASSERT_NE(hub, nullptr);
            EXPECT_EQ(app.pcPortNo, 3);
            EXPECT_EQ(host.controllersOpened, step.controllersOpened);
            EXPECT_EQ(host.hubsOpened, step.hubsOpened);
            // Looked up while the handle is still open. The name shows that the single hub opened
            // from a kept answer is the right one.
            const auto* opened = zp::LookupHandleAs<zp::usb::Hub>(hub);
            ASSERT_NE(opened, nullptr);
            EXPECT_EQ(opened->OpenedName(), "2-3") << "the switch's hub";
            zp::CloseHandle(hub);
        }
    }
    EXPECT_EQ(zp::OpenHandleCount(), handles);
}

}  // namespace
