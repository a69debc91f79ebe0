// A HID access that passes everything to another and writes down each feature report
// sent to the switch controller, as (usage, value), in order.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "platform/Handle.h"
#include "platform/hid/Access.h"
#include "sim/ControllerReport.h"

struct SentReport {
    int usage;
    int value;
    bool operator==(const SentReport&) const = default;
};

// Open wraps the inner device in one that forwards calls and notes successful writes. The opened
// devices hold a reference to the list here, so the recorder must outlive their handles.
class RecordingHidAccess : public zp::hid::Access {
public:
    explicit RecordingHidAccess(zp::hid::Access* inner) : inner_(inner) {}

    zp::Handle Open(std::string_view path) override {
        zp::Handle handle = inner_->Open(path);
        // A failed open is passed on as null, with nothing registered.
        if (handle == nullptr) return nullptr;
        return zp::RegisterHandle(std::make_unique<Device>(handle, sent));
    }

    std::vector<SentReport> sent;

private:
    class Device : public zp::hid::Device {
    public:
        Device(zp::Handle inner, std::vector<SentReport>& sent)
            : inner_(inner), device_(zp::LookupHandleAs<zp::hid::Device>(inner)), sent_(sent) {}
        // The wrapper owns the inner handle; closing it here keeps the count of open handles
        // balanced.
        ~Device() override { zp::CloseHandle(inner_); }
        bool GetAttributes(zp::hid::Attributes& out) override { return device_ && device_->GetAttributes(out); }
        bool GetReportDescriptor(std::vector<std::uint8_t>& out) override {
            return device_ && device_->GetReportDescriptor(out);
        }
        bool GetFeature(std::span<std::uint8_t> report) override { return device_ && device_->GetFeature(report); }
        bool SetFeature(std::span<const std::uint8_t> report) override {
            if (!device_) return false;
            const bool ok = device_->SetFeature(report);
            // A failed write is not recorded.
            if (ok && !report.empty()) {
                for (const auto& r : zp::sim::kControllerReports) {
                    // Byte 0 is the report's id and byte 1 its value. Reports with several usages
                    // are forwarded but not listed, since one pair could not describe them.
                    if (r.reportId == report[0] && r.usageCount == 1 && report.size() > 1) {
                        sent_.push_back({r.usages[0], report[1]});
                    }
                }
            }
            return ok;
        }

    private:
        zp::Handle inner_;
        zp::hid::Device* device_;
        std::vector<SentReport>& sent_;
    };

    // Borrowed, so it must stay alive as long as this object does.
    zp::hid::Access* inner_;
};
