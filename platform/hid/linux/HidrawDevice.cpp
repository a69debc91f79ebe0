#include "platform/hid/linux/HidrawDevice.h"

#include <sys/ioctl.h>  // before linux/hidraw.h, which uses its macros
#include <linux/hidraw.h>

#include <algorithm>
#include <memory>
#include <new>

#include "platform/hid/Parser.h"

namespace zp::hid {

HidrawDevice::~HidrawDevice() { io_->Close(fd_); }

bool HidrawDevice::GetAttributes(Attributes& out) {
    hidraw_devinfo info{};
    if (io_->Ioctl(fd_, HIDIOCGRAWINFO, &info) < 0) return false;
    // The kernel declares vendor and product as signed 16-bit numbers.
    out.vendorId = static_cast<std::uint16_t>(info.vendor);
    out.productId = static_cast<std::uint16_t>(info.product);
    out.versionNumber = 0;
    return true;
}

bool HidrawDevice::GetReportDescriptor(std::vector<std::uint8_t>& out) {
    int size = 0;
    if (io_->Ioctl(fd_, HIDIOCGRDESCSIZE, &size) < 0) return false;
    // HIDIOCGRDESC refuses anything above one byte less than its buffer; a larger
    // descriptor cannot be had whole, and half a descriptor is worse than none.
    if (size <= 0 || size > HID_MAX_DESCRIPTOR_SIZE - 1) return false;
    try {
        auto descriptor = std::make_unique<hidraw_report_descriptor>();
        descriptor->size = static_cast<__u32>(size);
        if (io_->Ioctl(fd_, HIDIOCGRDESC, descriptor.get()) < 0) return false;
        out.assign(descriptor->value, descriptor->value + size);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

const std::optional<std::array<std::uint16_t, 256>>& HidrawDevice::DeclaredFeatureLengths() {
    if (lengthsLoaded_) return declaredLengths_;
    lengthsLoaded_ = true;
    std::vector<std::uint8_t> descriptor;
    if (!GetReportDescriptor(descriptor)) return declaredLengths_;
    const auto collections = ParseTopLevelCollections(descriptor);
    if (!collections) return declaredLengths_;
    std::array<std::uint16_t, 256> lengths{};
    for (const PreparsedData& collection : *collections) {
        for (std::size_t id = 0; id < lengths.size(); ++id) {
            const auto length = collection.reportByteLength(ReportType::Feature, static_cast<std::uint8_t>(id));
            lengths[id] = std::max(lengths[id], length);
        }
    }
    declaredLengths_ = lengths;
    return declaredLengths_;
}

bool HidrawDevice::GetFeature(std::span<std::uint8_t> report) {
    if (report.size() < kMinFeatureLength || report.size() > kMaxFeatureLength) return false;
    const int length = static_cast<int>(report.size());
    const std::uint8_t reportId = report[0];
    // The answer counts the report id byte, and only that many bytes are copied.
    const int received = io_->Ioctl(fd_, HIDIOCGFEATURE(length), report.data());
    if (received == length) return true;
    if (received < 1) return false;
    try {
        const auto& declared = DeclaredFeatureLengths();
        if (!declared || (*declared)[reportId] == 0 || received < (*declared)[reportId]) return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    std::fill(report.begin() + received, report.end(), std::uint8_t{0});
    return true;
}

bool HidrawDevice::SetFeature(std::span<const std::uint8_t> report) {
    if (report.size() < kMinFeatureLength || report.size() > kMaxFeatureLength) return false;
    try {
        // The HID core hands the length on as the device's SET_REPORT length, unchanged:
        // a buffer sized for the longest report would send a shorter one with trailing
        // bytes that a device may refuse. A report id the descriptor declares goes out at
        // its own length; any other as it stands, for the device to judge.
        std::size_t send = report.size();
        const auto& declared = DeclaredFeatureLengths();
        if (declared) {
            const std::size_t own = (*declared)[report[0]];
            if (own >= kMinFeatureLength && own < send) send = own;
        }
        std::vector<std::uint8_t> copy(report.begin(), report.begin() + static_cast<std::ptrdiff_t>(send));
        const int length = static_cast<int>(copy.size());
        return io_->Ioctl(fd_, HIDIOCSFEATURE(length), copy.data()) == length;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace zp::hid
