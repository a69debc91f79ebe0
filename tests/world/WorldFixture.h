// One simulated world with up to four computers, each running a whole program instance
// (its own CSwitchApp, main frame, view and document on its own simulated backends).
// Ticks are driven by hand; after every tick the open-handle count is where it was.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "hubctl/ZellportHID.h"
#include "model/CUSBDoc.h"
#include "model/SwitchValues.h"
#include "platform/Handle.h"
#include "sim/SimComputer.h"
#include "sim/WorldEdits.h"
#include "sim/TempWorld.h"

struct WorldComputer {
    std::unique_ptr<zp::sim::SimComputer> sim;
    std::unique_ptr<CSwitchApp> app;
    int messages = 0;

    CMainFrame& frame() const { return *app->mainFrame(); }
    CUSBDoc& doc() const { return *app->document(); }
    const CPortRecord& port(int i) const { return doc().hubBox.ports[i]; }
    const CSlotRecord& slot(int pc, int i) const { return doc().pcs[pc].slots[i]; }
    std::string title() const { return frame().windowTitle().toStdString(); }
};

class WorldTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (auto& [pc, computer] : computers_) {
            if (computer.app) computer.app->ExitInstance();
            computer.app.reset();
        }
        computers_.clear();
        EXPECT_EQ(zp::OpenHandleCount(), handlesAtStart_);
    }

    // Starts computer pc's program (arguments as on its command line); with events, the
    // simulator's device events reach it through the Qt event loop. hid, when given, stands
    // between the program and its simulated controller from the start on.
    WorldComputer& Start(int pc, const QStringList& arguments = {}, bool events = false,
                         zp::hid::Access* hid = nullptr) {
        WorldComputer& c = computers_[pc];
        c.sim = std::make_unique<zp::sim::SimComputer>(world_.path(), pc);
        c.app = std::make_unique<CSwitchApp>(arguments);
        c.app->backends = c.sim->backends();
        if (hid != nullptr) c.app->backends.hidAccess = hid;
        if (events) c.app->deviceEvents = &c.sim->events();
        c.app->instanceScope = "world:" + world_.path() + ":" + std::to_string(pc) + ":" + arguments.join(' ').toStdString();
        c.app->iniPath = world_.folder() + "/Zellport-" + std::to_string(pc) + "-" +
                         std::to_string(arguments.size()) + ".ini";
        c.app->messageBox = [&c](QWidget*, const std::string&, const std::string&, std::uint32_t) {
            ++c.messages;
            return 1;
        };
        c.app->launchProcess = [](const std::string&, const std::vector<std::string>&) { return true; };
        EXPECT_TRUE(c.app->InitInstance());
        return c;
    }
    WorldComputer& computer(int pc) { return computers_.at(pc); }

    // One tick on each computer given, in that order; none given: all, by number.
    void Tick(std::initializer_list<int> pcs = {}) {
        if (pcs.size() == 0) {
            for (auto& [pc, c] : computers_) TickOne(c);
        } else {
            for (int pc : pcs) TickOne(computers_.at(pc));
        }
    }
    void TickOne(WorldComputer& c) {
        const std::size_t before = zp::OpenHandleCount();
        c.frame().OnTimer(CMainFrame::kMonitorTimerId);
        EXPECT_EQ(zp::OpenHandleCount(), before) << "a tick left a handle open";
    }

    // What the switch keeps for downstream port i (0-based) of the top switch.
    std::uint32_t DeviceValue(int i) const { return world_.Load().switches[0].ports[i].deviceValue; }
    int SwitchedTo(int i) const { return world_.Load().switches[0].ports[i].switchedTo; }
    // Writes the switch took: those that changed the world file raise its counter, those
    // that changed nothing are counted by each computer's simulated controller.
    std::uint64_t Changes() const {
        std::uint64_t n = world_.Load().changeCounter;
        for (const auto& [pc, c] : computers_) n += c.sim->unchangedWrites();
        return n;
    }

    // Edits of the world as zellport-sim makes them; ports and computers 1-based.
    void Plug(const std::string& port, const std::string& preset) {
        ASSERT_TRUE(world_.Edit([&](zp::sim::World& w, std::string& e) { return zp::sim::PlugDevice(w, port, preset, e); }));
    }
    void Unplug(const std::string& port) {
        ASSERT_TRUE(world_.Edit([&](zp::sim::World& w, std::string& e) { return zp::sim::UnplugDevice(w, port, e); }));
    }
    void SwitchPort(const std::string& port, int pc) {
        ASSERT_TRUE(world_.Edit([&](zp::sim::World& w, std::string& e) { return zp::sim::SwitchPortTo(w, port, pc, e); }));
    }
    void Cable(int pc, bool in) {
        ASSERT_TRUE(world_.Edit([&](zp::sim::World& w, std::string& e) { return zp::sim::SetCable(w, pc, in, e); }));
    }
    void SetDeviceValue(int i, std::uint32_t value) {
        ASSERT_TRUE(world_.Edit([&](zp::sim::World& w, std::string&) {
            w.switches[0].ports[i].deviceValue = value;
            return true;
        }));
    }

    // Writes one switch value through computer pc's own program, as its interaction does.
    void WriteAs(int pc, std::int32_t usage, std::int32_t value) {
        CSwitchApp& app = *computers_.at(pc).app;
        const auto scope = app.EnterBackends();
        zp::Handle hub = app.OpenSwitch();
        ASSERT_NE(hub, nullptr);
        zp::Handle controller = app.OpenSwitchHID(hub);
        EXPECT_NE(controller, nullptr);
        if (controller) {
            EXPECT_EQ(SetDEDOruFeatures(controller, usage, value), 1);
            zp::CloseHandle(controller);
        }
        zp::CloseHandle(hub);
    }

    TempWorld world_;
    std::size_t handlesAtStart_ = zp::OpenHandleCount();
    std::map<int, WorldComputer> computers_;
};
