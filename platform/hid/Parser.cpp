/*
 * Runs a DescriptorParser over a report descriptor and turns a refused descriptor or a failed
 * allocation into nullopt, so that callers have one kind of failure to test.
 */
#include "platform/hid/Parser.h"

#include <new>

#include "platform/hid/DescriptorParser.h"

namespace zp::hid {

std::optional<std::vector<PreparsedData>> ParseTopLevelCollections(std::span<const std::uint8_t> descriptor) {
    if (descriptor.empty() || descriptor.size() > kMaxDescriptorSize) return std::nullopt;
    try {
        DescriptorParser parser(descriptor);
        if (!parser.Run()) return std::nullopt;
        return parser.TakeCollections();
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::optional<PreparsedData> ParseReportDescriptor(std::span<const std::uint8_t> descriptor) {
    try {
        auto collections = ParseTopLevelCollections(descriptor);
        if (!collections) return std::nullopt;
        // front() relies on a successful parse holding at least one collection; on an empty vector
        // it would be undefined behavior.
        return std::move(collections->front());
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

}  // namespace zp::hid
