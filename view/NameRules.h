// What a computer name must be before it is taken: the characters that may be typed
// and the checks of a finished name. Names are UTF-8 bytes, the same in the tile, in the
// names file and on screen; they are compared and classified by character, not by byte.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zp::view {

// A character the name box lets through: a letter, digit or mark of any script (as
// Unicode classifies it), a space or a backspace.
bool IsNameCharacter(char32_t character);

// The name without spaces at either end (spaces only, not other white space).
std::string_view TrimSpaces(std::string_view name);

struct NameCheck {
    std::uint32_t refusal = 0;  // 0: accepted; otherwise the string id of the message
    std::string text;           // the name as the box keeps it (trimmed once not empty)
};

// text: the box's contents; current: the computer's name now; names: all four tiles'
// names (pcIndex's own is skipped); belowTop: a cascaded instance (hub level > 0).
NameCheck CheckName(std::string_view text, std::int32_t pcIndex, const std::array<std::string_view, 4>& names,
                    bool belowTop);

}  // namespace zp::view
