// The computer names: defaults, reserved labels and how a name is made to fit.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/FixedString.h"

// The longest name a user can type; longer names (from the configuration file) are
// shortened to it so the tile and the saved copy always agree.
constexpr std::size_t kMaxComputerNameLength = 8;

constexpr std::string_view kHostPCName = "HOST PC";
constexpr std::string_view kHubName = "HUB";
constexpr std::string_view kUnnamedComputer = "CPU Name";

// "PC %d" with the given number.
zp::FixedString<12> DefaultComputerName(std::int32_t number);

// At most kMaxComputerNameLength bytes of name, cut before a UTF-8 sequence that
// would not fit whole.
std::string_view ShortenComputerName(std::string_view name);
