/*
 * Wraps every device the inner backend opens in one that adds to a shared counter before
 * forwarding a feature report, so failed calls count too; attribute and descriptor calls pass
 * uncounted. The wrapper owns the inner handle and closes it when destroyed.
 */
#include "CountingHidAccess.h"

#include <memory>

namespace {

class CountingDevice final : public zp::hid::Device {
public:
    CountingDevice(zp::Handle inner, long& count) : inner_(inner), count_(count) {}
    ~CountingDevice() override { zp::CloseHandle(inner_); }
    CountingDevice(const CountingDevice&) = delete;
    CountingDevice& operator=(const CountingDevice&) = delete;

    bool GetAttributes(zp::hid::Attributes& out) override { return device() && device()->GetAttributes(out); }
    bool GetReportDescriptor(std::vector<std::uint8_t>& out) override {
        return device() && device()->GetReportDescriptor(out);
    }
    bool GetFeature(std::span<std::uint8_t> report) override {
        ++count_;
        return device() && device()->GetFeature(report);
    }
    bool SetFeature(std::span<const std::uint8_t> report) override {
        ++count_;
        return device() && device()->SetFeature(report);
    }

private:
    zp::hid::Device* device() const { return zp::LookupHandleAs<zp::hid::Device>(inner_); }
    zp::Handle inner_;
    // Refers to the counter inside the CountingHidAccess that opened the device, so that object
    // must outlive its devices.
    long& count_;
};

}  // namespace

zp::Handle CountingHidAccess::Open(std::string_view path) {
    zp::Handle inner = inner_.Open(path);
    if (!inner) return nullptr;
    return zp::RegisterHandle(std::make_unique<CountingDevice>(inner, featureReports));
}
