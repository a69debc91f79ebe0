// The command line, the port number text and the window titles.
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

#include "app/CSwitchApp.h"
#include "res/strings/StringTable.h"

namespace {

constexpr std::size_t kHubPathLength = 254;

// An optional sign and the leading digits, 0 when there are none; values beyond the
// int32 range stop at its ends instead of wrapping.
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
        if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) break;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// The next run of non-blank characters (tabs are not separators).
bool NextToken(std::string_view& rest, std::string_view& token) {
    std::size_t start = rest.find_first_not_of(' ');
    if (start == std::string_view::npos) return false;
    rest.remove_prefix(start);
    std::size_t end = rest.find(' ');
    token = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
    return true;
}

bool AllDigits(std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

int CSwitchApp::ParseCommandLine(std::string_view text) {
    std::string_view token;
    if (!NextToken(text, token)) return 0;
    hubLevel = LeadingDecimal(token);
    if (!NextToken(text, token)) return 1;
    pcPortNo = LeadingDecimal(token);
    if (!NextToken(text, token)) return 2;
    hubPath = token;
    hubPathCut = token.size() > kHubPathLength;
    return 3;
}

void CSwitchApp::ParsePortNoText() {
    std::string_view path = hubPath.view();
    std::size_t comma = path.rfind(',');
    std::string_view last = comma == std::string_view::npos ? path : path.substr(comma + 1);
    std::int32_t n = LeadingDecimal(last.substr(0, 3));
    portNoText = std::to_string(n - 1);
}

std::string CSwitchApp::BuildTitle() const {
    if (hubLevel != 0) {
        return zp::res::LoadString(zp::res::kIdsTitleHubLevel) + std::to_string(hubLevel) + " " +
               zp::res::LoadString(zp::res::kIdsTitlePortNo) + portNoText.str();
    }
    if (pcPortNo >= 1) return zp::res::LoadString(zp::res::kIdsTitlePcPort) + std::to_string(pcPortNo);
    return zp::res::LoadString(zp::res::kIdsAppName);
}

std::optional<std::vector<std::int32_t>> CSwitchApp::HubPathPorts() const {
    std::vector<std::int32_t> ports;
    std::string_view path = hubPath.view();
    if (path.empty()) return ports;
    if (hubPathCut) return std::nullopt;
    std::vector<std::string_view> numbers;
    while (true) {
        std::size_t comma = path.find(',');
        numbers.push_back(path.substr(0, comma));
        if (comma == std::string_view::npos) break;
        path.remove_prefix(comma + 1);
    }
    if (numbers.size() % 2 != 0) return std::nullopt;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (!AllDigits(numbers[i]) || numbers[i].size() > 9) return std::nullopt;
        if (i % 2 == 0) continue;  // the level numbers are written, never followed
        std::int32_t port = 0;
        std::from_chars(numbers[i].data(), numbers[i].data() + numbers[i].size(), port);
        if (port < 2 || port > 5) return std::nullopt;  // only a downstream port can carry a switch
        ports.push_back(port);
    }
    return ports;
}
