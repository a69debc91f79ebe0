// The udev hardware database (hwdb.bin), read through libudev.
#pragma once

#include "platform/usb/linux/HardwareDatabase.h"

struct udev;
struct udev_hwdb;

namespace zp::usb {

class UdevHardwareDatabase : public HardwareDatabase {
public:
    UdevHardwareDatabase();
    ~UdevHardwareDatabase() override;
    UdevHardwareDatabase(const UdevHardwareDatabase&) = delete;
    UdevHardwareDatabase& operator=(const UdevHardwareDatabase&) = delete;

    std::optional<std::string> Property(std::uint16_t vendorId, std::uint16_t productId,
                                        std::string_view key) override;

private:
    udev* udev_ = nullptr;
    udev_hwdb* hwdb_ = nullptr;  // null when the system has no database
};

}  // namespace zp::usb
