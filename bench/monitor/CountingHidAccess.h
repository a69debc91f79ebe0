// Counts the feature reports read and written through a HID backend: each one is a
// control transfer on a real bus. The devices it opens forward to the backend's own.
#pragma once

#include "platform/hid/Access.h"

class CountingHidAccess final : public zp::hid::Access {
public:
    explicit CountingHidAccess(zp::hid::Access& inner) : inner_(inner) {}
    zp::Handle Open(std::string_view path) override;
    long featureReports = 0;

private:
    zp::hid::Access& inner_;
};
