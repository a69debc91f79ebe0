// One open /dev/hidrawN. Buffers pass through unchanged: through usbhid the kernel
// already keeps byte 0 as the report id (0 for an unnumbered report) and counts it.
// A feature report shorter than the buffer is complete when it is as long as its
// report id's reports are declared (reports of one collection differ in length; the
// buffer has the longest); the rest of the buffer is then zero, as on Windows. Anything
// shorter is a failed read. A feature report is sent at its report id's declared length,
// since the kernel passes any longer buffer on to the device whole.
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "platform/hid/Access.h"
#include "platform/hid/linux/DeviceIo.h"

namespace zp::hid {

class HidrawDevice final : public Device {
public:
    // Takes ownership of fd.
    HidrawDevice(std::shared_ptr<DeviceIo> io, int fd) : io_(std::move(io)), fd_(fd) {}
    ~HidrawDevice() override;
    HidrawDevice(const HidrawDevice&) = delete;
    HidrawDevice& operator=(const HidrawDevice&) = delete;

    // hidraw does not report the device release number: versionNumber stays 0.
    bool GetAttributes(Attributes& out) override;
    bool GetReportDescriptor(std::vector<std::uint8_t>& out) override;
    bool GetFeature(std::span<std::uint8_t> report) override;
    bool SetFeature(std::span<const std::uint8_t> report) override;

private:
    // Declared feature report length per report id, from the device's own descriptor.
    const std::optional<std::array<std::uint16_t, 256>>& DeclaredFeatureLengths();

    std::shared_ptr<DeviceIo> io_;
    int fd_;
    bool lengthsLoaded_ = false;
    std::optional<std::array<std::uint16_t, 256>> declaredLengths_;
};

// The feature-report lengths the ioctls can carry: the report id byte and at least one
// more, and no more than the 14-bit size field of the request code holds.
inline constexpr std::size_t kMinFeatureLength = 2;
inline constexpr std::size_t kMaxFeatureLength = 16383;

}  // namespace zp::hid
