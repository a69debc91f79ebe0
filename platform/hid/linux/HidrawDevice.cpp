#include "platform/hid/linux/HidrawDevice.h"

#include <sys/ioctl.h>  // before linux/hidraw.h, which uses its macros
#include <linux/hidraw.h>

#include <memory>
#include <new>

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

bool HidrawDevice::GetFeature(std::span<std::uint8_t> report) {
    if (report.size() < kMinFeatureLength || report.size() > kMaxFeatureLength) return false;
    const int length = static_cast<int>(report.size());
    // The answer counts the report id byte; anything shorter than asked has failed.
    return io_->Ioctl(fd_, HIDIOCGFEATURE(length), report.data()) == length;
}

bool HidrawDevice::SetFeature(std::span<const std::uint8_t> report) {
    if (report.size() < kMinFeatureLength || report.size() > kMaxFeatureLength) return false;
    try {
        std::vector<std::uint8_t> copy(report.begin(), report.end());
        const int length = static_cast<int>(copy.size());
        return io_->Ioctl(fd_, HIDIOCSFEATURE(length), copy.data()) == length;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace zp::hid
