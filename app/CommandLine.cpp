// The command line, the port number text and the window titles.
#include <array>
#include <cstdint>
#include <string>

#include "app/CSwitchApp.h"
#include "app/CommandLineRules.h"
#include "res/strings/StringTable.h"

namespace {

// A third token longer than this sets hubPathCut, and HubPathPorts then refuses the path instead
// of following a shortened one.
constexpr std::size_t kHubPathLength = 254;

}  // namespace

// Members whose token is absent keep the value they had, so "2 3" sets hubLevel and pcPortNo and
// leaves hubPath alone.
int CSwitchApp::ParseCommandLine(std::string_view text) {
    std::array<std::string_view, 3> tokens;
    const int count = zp::app::SplitCommandLine(text, tokens);
    if (count >= 1) hubLevel = zp::app::LeadingDecimal(tokens[0]);
    if (count >= 2) pcPortNo = zp::app::LeadingDecimal(tokens[1]);
    if (count >= 3) {
        hubPath = tokens[2];
        hubPathCut = tokens[2].size() > kHubPathLength;
    }
    return count;
}

// The path "1,4" gives the text "3", and an empty path gives "-1".
void CSwitchApp::ParsePortNoText() { portNoText = std::to_string(zp::app::PortNoOfHubPath(hubPath.view())); }

std::string CSwitchApp::BuildTitle() const {
    if (hubLevel != 0) {
        return zp::res::LoadString(zp::res::kIdsTitleHubLevel) + std::to_string(hubLevel) + " " +
               zp::res::LoadString(zp::res::kIdsTitlePortNo) + portNoText.str();
    }
    if (pcPortNo >= 1) return zp::res::LoadString(zp::res::kIdsTitlePcPort) + std::to_string(pcPortNo);
    return zp::res::LoadString(zp::res::kIdsAppName);
}

// An empty path is a valid, empty list; nullopt is kept for a path that was cut or is malformed.
std::optional<std::vector<std::int32_t>> CSwitchApp::HubPathPorts() const {
    if (hubPath.empty()) return std::vector<std::int32_t>{};
    if (hubPathCut) return std::nullopt;
    return zp::app::HubPathPortsOf(hubPath.view());
}
