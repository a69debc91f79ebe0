// Our own HID report descriptor parser (HID 1.11 item set). It splits the descriptor
// into top-level collections the way the Windows parser does, one PreparsedData each.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/hid/PreparsedData.h"

namespace zp::hid {

// Largest descriptor the kernel hands out (HID_MAX_DESCRIPTOR_SIZE).
inline constexpr std::size_t kMaxDescriptorSize = 4096;
// Largest report of any type we accept (the hidraw feature-report limit).
inline constexpr std::size_t kMaxReportByteLength = 16384;
// Deeper collection nesting than this is refused; real devices stay far below it.
inline constexpr int kMaxCollectionDepth = 32;

// Every top-level collection, in descriptor order; nullopt for a malformed descriptor or
// one without any top-level collection.
std::optional<std::vector<PreparsedData>> ParseTopLevelCollections(
    std::span<const std::uint8_t> descriptor);

// The first top-level collection (what one HID interface path opens on Windows for a
// single-collection device such as the switch controller).
std::optional<PreparsedData> ParseReportDescriptor(std::span<const std::uint8_t> descriptor);

}  // namespace zp::hid
