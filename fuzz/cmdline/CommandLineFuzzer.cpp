// The command line is written by whoever starts the program: whatever its bytes, it
// splits into at most three blank-free tokens of the text, its numbers are the
// decimal reading of their leading digits, and a hub path is accepted only as whole
// pairs whose ports a switch can sit on.
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "app/CommandLineRules.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

std::int32_t ReferenceDecimal(std::string_view token) {
    const std::string text(token);
    long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    std::array<std::string_view, 3> tokens;
    const int count = zp::app::SplitCommandLine(text, tokens);
    Check(count >= 0 && count <= 3);
    const char* after = text.data();
    for (int i = 0; i < count; ++i) {
        std::string_view token = tokens[static_cast<std::size_t>(i)];
        Check(!token.empty() && token.find(' ') == std::string_view::npos);
        Check(token.data() >= after && token.data() + token.size() <= text.data() + text.size());
        after = token.data() + token.size();
        // strtoll skips leading white space, which is part of a token here.
        const char first = token.front();
        if (first == '+' || first == '-' || (first >= '0' && first <= '9'))
            Check(zp::app::LeadingDecimal(token) == ReferenceDecimal(token));
    }
    if (count < 3) {
        std::string_view rest = text.substr(static_cast<std::size_t>(after - text.data()));
        Check(rest.find_first_not_of(' ') == std::string_view::npos);
    }

    const std::string_view path = count == 3 ? tokens[2] : text;
    const std::int32_t portNo = zp::app::PortNoOfHubPath(path);
    Check(portNo >= -100 && portNo <= 998);

    const auto ports = zp::app::HubPathPortsOf(path);
    if (ports && !path.empty()) {
        Check(path.find_first_not_of("0123456789,") == std::string_view::npos);
        std::size_t commas = 0;
        for (char c : path) commas += c == ',';
        Check(commas % 2 == 1 && ports->size() == (commas + 1) / 2);
        for (std::int32_t port : *ports) Check(port >= 2 && port <= 5);
    }
    return 0;
}
