// Opening a HID interface and talking to it through feature reports. The buffer
// layout is the one the callers were written for: byte 0 holds the report id (0 for a
// device that declares none) and the length counts that byte.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/Handle.h"
#include "platform/hid/PreparsedData.h"

namespace zp::hid {

struct Attributes {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::uint16_t versionNumber = 0;
};

// An opened HID interface; the object behind a HID handle.
class Device : public HandleObject {
public:
    virtual bool GetAttributes(Attributes& out) = 0;
    virtual bool GetReportDescriptor(std::vector<std::uint8_t>& out) = 0;
    // report[0] names the report id on entry; on success the buffer holds the report,
    // zero-filled past what the device sent. An answer shorter than that report id's
    // declared length has failed; the buffer may be longer, as callers size it for the
    // longest report.
    virtual bool GetFeature(std::span<std::uint8_t> report) = 0;
    virtual bool SetFeature(std::span<const std::uint8_t> report) = 0;

    // The parse of the report descriptor the device gives now (its first top-level
    // collection); parsed again only when those bytes differ from the last ones, since
    // every library call asks for it. Null when it cannot be read or parsed.
    std::shared_ptr<const PreparsedData> ParsedDescriptor();

private:
    std::vector<std::uint8_t> parsedFrom_;
    std::shared_ptr<const PreparsedData> parsed_;
};

class Access {
public:
    virtual ~Access() = default;
    // Opens the interface at path for reading and writing; null when it cannot.
    virtual Handle Open(std::string_view path) = 0;
};

}  // namespace zp::hid
