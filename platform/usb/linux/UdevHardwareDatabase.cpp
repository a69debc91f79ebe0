/*
 * Finds a USB device's properties in the udev hardware database by building a modalias from its
 * ids and scanning the entries that match. The database is opened once in the constructor; if that
 * fails, Property returns none for every key.
 */
#include "platform/usb/linux/UdevHardwareDatabase.h"

#include <libudev.h>

#include <cstdio>

namespace zp::usb {

UdevHardwareDatabase::UdevHardwareDatabase() {
    udev_ = udev_new();
    if (udev_) hwdb_ = udev_hwdb_new(udev_);
}

UdevHardwareDatabase::~UdevHardwareDatabase() {
    if (hwdb_) udev_hwdb_unref(hwdb_);
    if (udev_) udev_unref(udev_);
}

std::optional<std::string> UdevHardwareDatabase::Property(std::uint16_t vendorId,
                                                          std::uint16_t productId,
                                                          std::string_view key) {
    if (!hwdb_) return std::nullopt;
    // The database's patterns are written in upper-case hex ("usb:v1D6Bp0002*").
    char modalias[32];
    // Ids are padded to four digits: 0x1D6B and 2 give "usb:v1D6Bp0002".
    std::snprintf(modalias, sizeof modalias, "usb:v%04Xp%04X", vendorId, productId);
    udev_list_entry* entry = udev_hwdb_get_properties_list_entry(hwdb_, modalias, 0);
    for (; entry; entry = udev_list_entry_get_next(entry)) {
        const char* name = udev_list_entry_get_name(entry);
        const char* value = udev_list_entry_get_value(entry);
        // The value is copied because the list belongs to hwdb_ and is replaced by the next
        // lookup.
        if (name && value && key == name) return std::string(value);
    }
    return std::nullopt;
}

}  // namespace zp::usb
