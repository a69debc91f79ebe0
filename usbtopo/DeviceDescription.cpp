#include "usbtopo/DeviceDescription.h"

#include <cstring>
#include <string>

#include "platform/Backends.h"
#include "platform/usb/DeviceDatabase.h"
#include "platform/usb/TextEncoding.h"
#include "usbtopo/HubPrimitives.h"
#include "usbtopo/USBZellport.h"

namespace zp::usbtopo {
namespace {
// The library's only static data: callers copy the text before calling again.
char descriptionBuffer[kDescriptionBufferSize];
}  // namespace

void CopyText(std::string_view text, char* buffer, std::size_t size) {
    if (size == 0) return;
    std::string clean = usb::SanitizeUtf8(text);
    std::size_t n = usb::Utf8PrefixLength(clean, size - 1);
    // Text may hold a zero byte; it ends the copy like it ends a C string.
    n = std::min(n, clean.find('\0'));
    std::memcpy(buffer, clean.data(), n);
    buffer[n] = '\0';
}

const char* LookUpDescription(std::string_view driverKey) {
    descriptionBuffer[0] = '\0';
    usb::DeviceDatabase* database = CurrentBackends().usbDatabase;
    if (!database) return nullptr;
    auto description = database->DeviceDescription(driverKey);
    if (!description) return nullptr;
    CopyText(*description, descriptionBuffer, sizeof descriptionBuffer);
    return descriptionBuffer;
}

}  // namespace zp::usbtopo

extern "C" const char* GetDeviceName(void* hub, int32_t port) {
    using namespace zp::usbtopo;
    try {
        zp::usb::Hub* h = HubForCall(hub);
        if (!h || port < 0) return nullptr;
        auto driverKey = h->DriverKeyName(static_cast<std::uint32_t>(port));
        if (!driverKey) return nullptr;
        return LookUpDescription(*driverKey);
    } catch (...) {
        return nullptr;
    }
}
