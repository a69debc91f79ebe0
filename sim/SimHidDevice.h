// An opened simulated HID interface. The switch controller answers feature reports
// from the world; the input presets have none.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "platform/hid/Access.h"
#include "sim/StateFile.h"

namespace zp::sim {

class SimHidDevice : public hid::Device {
public:
    // seed starts the device's own draws of the switch's fault rates.
    SimHidDevice(const StateFile& file, int pc, std::string deviceName, std::uint32_t seed,
                 std::shared_ptr<std::atomic<std::uint64_t>> unchangedWrites);

    bool GetAttributes(hid::Attributes& out) override;
    bool GetReportDescriptor(std::vector<std::uint8_t>& out) override;
    bool GetFeature(std::span<std::uint8_t> report) override;
    bool SetFeature(std::span<const std::uint8_t> report) override;

private:
    StateFile file_;
    int pc_;
    std::string deviceName_;
    std::mt19937 random_;
    std::shared_ptr<std::atomic<std::uint64_t>> unchangedWrites_;
};

}  // namespace zp::sim
