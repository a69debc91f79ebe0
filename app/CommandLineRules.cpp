/*
 * Turns command-line text and hub paths into numbers without throwing on malformed input or
 * keeping any state. SplitCommandLine hands out views into the caller's text, which must outlive
 * the tokens. LeadingDecimal is lenient and reads whatever digits come first, and PortNoOfHubPath
 * builds on it. HubPathPortsOf is strict instead and gives up on the whole path at the first bad
 * part.
 */
#include "app/CommandLineRules.h"

#include <charconv>
#include <limits>

namespace zp::app {

namespace {

bool AllDigits(std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

std::int32_t LeadingDecimal(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
        // The limit is one above the int32 maximum so that -2147483648 is still read exactly.
        // Stopping here also keeps the 64-bit value from overflowing on a long run of digits.
        if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) break;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

int SplitCommandLine(std::string_view text, std::array<std::string_view, 3>& tokens) {
    tokens = {};
    int count = 0;
    while (count < static_cast<int>(tokens.size())) {
        std::size_t start = text.find_first_not_of(' ');
        if (start == std::string_view::npos) break;
        text.remove_prefix(start);
        std::size_t end = text.find(' ');
        tokens[static_cast<std::size_t>(count++)] = text.substr(0, end);
        // The last token has no blank after it, so end is npos; remove_prefix must not be given
        // more than the size.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end);
    }
    return count;
}

std::int32_t PortNoOfHubPath(std::string_view hubPath) {
    std::size_t comma = hubPath.rfind(',');
    std::string_view last = comma == std::string_view::npos ? hubPath : hubPath.substr(comma + 1);
    return LeadingDecimal(last.substr(0, 3)) - 1;
}

// The path "1,3,2,5" gives {3, 5}, while "1,3,2" has an odd count of parts and gives nullopt.
std::optional<std::vector<std::int32_t>> HubPathPortsOf(std::string_view path) {
    std::vector<std::int32_t> ports;
    if (path.empty()) return ports;
    std::vector<std::string_view> numbers;
    while (true) {
        std::size_t comma = path.find(',');
        numbers.push_back(path.substr(0, comma));
        if (comma == std::string_view::npos) break;
        path.remove_prefix(comma + 1);
    }
    if (numbers.size() % 2 != 0) return std::nullopt;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        // Nine digits at most fit an int32, so the conversion below cannot overflow. An empty
        // part, as in "1,", fails AllDigits.
        if (!AllDigits(numbers[i]) || numbers[i].size() > 9) return std::nullopt;
        if (i % 2 == 0) continue;  // the level numbers are written, never followed
        std::int32_t port = 0;
        std::from_chars(numbers[i].data(), numbers[i].data() + numbers[i].size(), port);
        if (port < 2 || port > 5) return std::nullopt;  // only a downstream port can carry a switch
        ports.push_back(port);
    }
    return ports;
}

}  // namespace zp::app
