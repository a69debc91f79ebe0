#include "platform/hid/Access.h"
#include "platform/hid/Parser.h"

namespace zp::hid {

std::shared_ptr<const PreparsedData> Device::ParsedDescriptor() {
    std::vector<std::uint8_t> descriptor;
    if (!GetReportDescriptor(descriptor)) return nullptr;
    if (parsed_ && descriptor == parsedFrom_) return parsed_;
    std::optional<PreparsedData> parsed = ParseReportDescriptor(descriptor);
    if (!parsed) return nullptr;
    parsed_ = std::make_shared<const PreparsedData>(std::move(*parsed));
    parsedFrom_ = std::move(descriptor);
    return parsed_;
}

}  // namespace zp::hid
