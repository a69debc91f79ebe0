// What the system's hardware database knows of a USB vendor and product id pair.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zp::usb {

class HardwareDatabase {
public:
    virtual ~HardwareDatabase() = default;
    // The value of one property (ID_MODEL_FROM_DATABASE, libsane_matched, ...) for
    // usb:vXXXXpYYYY; none when the database has no such entry.
    virtual std::optional<std::string> Property(std::uint16_t vendorId, std::uint16_t productId,
                                                std::string_view key) = 0;
};

}  // namespace zp::usb
