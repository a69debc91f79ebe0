// What a user and the simulator do to a world computer besides ticking it: gestures on
// its window through the view's handlers, and controller faults of the shared switch.
#pragma once

#include <QTest>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "WorldFixture.h"
#include "monitor/WindowMessages.h"
#include "platform/hid/Access.h"
#include "sim/ControllerFaults.h"
#include "sim/ControllerReport.h"
#include "view/CUSBView.h"

namespace world {

inline QPoint Centre(const Rect& r) { return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

// The view of a computer's window, laid out so that its rectangles can be hit.
inline CUSBView& LaidOutView(WorldComputer& c) {
    CUSBView& view = *c.app->activeView();
    view.CalcLayout();
    return view;
}
inline QPoint PortPoint(WorldComputer& c, int port) { return Centre(LaidOutView(c).GetDocument()->hubBox.ports[port].portRect); }
inline QPoint SlotPoint(WorldComputer& c, int pc, int slot) {
    return Centre(LaidOutView(c).GetDocument()->pcs[pc].slots[slot].slotRect);
}
// A point on a computer's tile away from its slots.
inline QPoint TilePoint(WorldComputer& c, int pc) {
    const Rect& f = LaidOutView(c).GetDocument()->pcs[pc].frameRect;
    return QPoint((f.left + f.right) / 2, f.top + 5);
}
inline QPoint HubBoxPoint(WorldComputer& c) {
    const Rect& b = LaidOutView(c).GetDocument()->hubBox.boxRect;
    return QPoint(b.left + 3, b.top + 3);
}

// Press, move off the source, move to the target, release: a whole drag.
inline void Drag(WorldComputer& c, QPoint from, QPoint to) {
    CUSBView& view = LaidOutView(c);
    QTest::mousePress(&view, Qt::LeftButton, {}, from);
    QTest::mouseMove(&view, from + QPoint(2, 2));
    QTest::mouseMove(&view, to);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, to);
}
inline void RightClick(WorldComputer& c, QPoint at) { QTest::mouseClick(&LaidOutView(c), Qt::RightButton, {}, at); }

// A change of this computer's USB tree, as its device events report it.
inline void DeviceChanged(WorldComputer& c) { c.frame().WindowProc(WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0); }

// The next n controller calls of one kind fail, whichever computer makes them.
inline bool FailNext(const TempWorld& world, zp::sim::FaultKind kind, std::uint32_t n) {
    return world.Edit([kind, n](zp::sim::World& w, std::string& e) {
        zp::sim::FaultChange f;
        f.kind = kind;
        f.mode = zp::sim::FaultChange::Mode::Next;
        f.next = n;
        return zp::sim::SetFault(w, 0, f, e);
    });
}

// A computer's HID access whose next writes of one usage fail, or whose reads fail after
// some have gone through, while every other call goes through: faults the switch's own
// settings cannot aim at one write of a gesture or one read of the start-up.
class FailingCalls : public zp::hid::Access {
public:
    explicit FailingCalls(zp::hid::Access* inner) : inner_(inner) {}
    zp::Handle Open(std::string_view path) override {
        zp::Handle handle = inner_->Open(path);
        if (handle == nullptr) return nullptr;
        return zp::RegisterHandle(std::make_unique<Device>(handle, *this));
    }
    void FailWrites(int usage, int times) {
        usage_ = usage;
        times_ = times;
    }
    void FailReadsAfter(int good, int times) {
        goodReads_ = good;
        badReads_ = times;
    }

private:
    class Device : public zp::hid::Device {
    public:
        Device(zp::Handle inner, FailingCalls& owner)
            : inner_(inner), device_(zp::LookupHandleAs<zp::hid::Device>(inner)), owner_(owner) {}
        ~Device() override { zp::CloseHandle(inner_); }
        bool GetAttributes(zp::hid::Attributes& out) override { return device_ && device_->GetAttributes(out); }
        bool GetReportDescriptor(std::vector<std::uint8_t>& out) override {
            return device_ && device_->GetReportDescriptor(out);
        }
        bool GetFeature(std::span<std::uint8_t> report) override {
            if (!device_) return false;
            // Every reading of the switch asks for report 1 once; one failed report fails it.
            if (!report.empty() && report[0] == 1) {
                if (owner_.goodReads_ > 0) {
                    --owner_.goodReads_;
                } else if (owner_.badReads_ > 0) {
                    --owner_.badReads_;
                    return false;
                }
            }
            return device_->GetFeature(report);
        }
        bool SetFeature(std::span<const std::uint8_t> report) override {
            if (!device_) return false;
            for (const auto& r : zp::sim::kControllerReports) {
                if (report.empty() || r.reportId != report[0] || r.usages[0] != owner_.usage_) continue;
                if (owner_.times_ > 0) {
                    --owner_.times_;
                    return false;
                }
            }
            return device_->SetFeature(report);
        }

    private:
        zp::Handle inner_;
        zp::hid::Device* device_;
        FailingCalls& owner_;
    };

    zp::hid::Access* inner_;
    int usage_ = -1;
    int times_ = 0;
    int goodReads_ = 0;
    int badReads_ = 0;
};

}  // namespace world
