// Program instances on simulated computers of one temporary world: each app gets its
// computer's backends and a single-instance identity of its own.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/AppFixture.h"
#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "hubctl/ZellportHID.h"
#include "model/CUSBDoc.h"
#include "sim/SimComputer.h"
#include "sim/TempWorld.h"
#include "sim/WorldEdits.h"
#include "view/CUSBView.h"

class SimAppFixture : public AppFixture {
protected:
    void TearDown() override {
        for (auto& [pc, other] : others_) other->ExitInstance();
        others_.clear();
        AppFixture::TearDown();
    }

    zp::sim::SimComputer& Computer(int pc) {
        auto& c = computers_[pc];
        if (!c) c = std::make_unique<zp::sim::SimComputer>(world.path(), pc);
        return *c;
    }

    // Starts the program as computer pc; the first one is the fixture's app.
    CSwitchApp& StartOn(int pc, const QStringList& arguments = {}) {
        auto a = std::make_unique<CSwitchApp>(arguments);
        a->backends = Computer(pc).backends();
        a->instanceScope = "sim:" + world.path() + ":" + std::to_string(pc);
        Record(*a);
        CSwitchApp& started = *a;
        if (!app) {
            app = std::move(a);
        } else {
            others_[pc] = std::move(a);
        }
        this->started = started.InitInstance();
        return started;
    }

    // Runs f with this app's switch open, as every operation does; both handles closed after.
    void WithSwitch(CSwitchApp& a, const std::function<void(zp::Handle hub, zp::Handle controller)>& f) {
        auto scope = a.EnterBackends();
        zp::Handle hub = a.OpenSwitch();
        ASSERT_NE(hub, nullptr);
        zp::Handle controller = a.OpenSwitchHID(hub);
        ASSERT_NE(controller, nullptr);
        f(hub, controller);
        zp::CloseHandle(controller);
        zp::CloseHandle(hub);
    }

    // An edit of the world that must succeed.
    void Edit(const std::function<bool(zp::sim::World&, std::string&)>& change) {
        ASSERT_TRUE(world.Edit(change));
    }
    void Plug(const char* port, const char* preset) {
        Edit([&](zp::sim::World& w, std::string& e) { return zp::sim::PlugDevice(w, port, preset, e); });
    }
    // Port index 0..3 of the top switch: switched to computer pc, holding device value d.
    void SetPort(int port, int pc, std::uint32_t d) {
        Edit([&](zp::sim::World& w, std::string&) {
            w.switches[0].ports[port].switchedTo = pc;
            w.switches[0].ports[port].deviceValue = d;
            return true;
        });
    }
    std::uint32_t DeviceValue(int port, int sw = 0) const { return world.Load().switches[sw].ports[port].deviceValue; }
    int SwitchedTo(int port) const { return world.Load().switches[0].ports[port].switchedTo; }

    TempWorld world;

private:
    std::map<int, std::unique_ptr<zp::sim::SimComputer>> computers_;
    std::map<int, std::unique_ptr<CSwitchApp>> others_;
};
