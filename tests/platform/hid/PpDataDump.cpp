#include "PpDataDump.h"

#include <fstream>
#include <regex>

namespace {

long long ParseNumber(const std::string& text) { return std::stoll(text, nullptr, 0); }

}  // namespace

std::optional<PpDataDump> ReadPpDataDump(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    PpDataDump dump;
    const std::regex header(R"(^pp_data->(Usage|UsagePage)\s*=\s*(\S+))");
    const std::regex info(R"(^pp_data->caps_info\[(\d)\]->(\w+)\s*=\s*(\S+))");
    const std::regex cap(R"(^pp_data->cap\[(\d+)\]->([\w.]+)\s*=\s*(\S+))");
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
        if (std::regex_search(line, m, header)) {
            const auto v = static_cast<std::uint16_t>(ParseNumber(m[2]));
            (m[1] == "Usage" ? dump.usage : dump.usagePage) = v;
        } else if (std::regex_search(line, m, info)) {
            PpDataCapsInfo& ci = dump.capsInfo.at(std::stoul(m[1]));
            const long long v = ParseNumber(m[3]);
            if (m[2] == "FirstCap") ci.firstCap = static_cast<std::size_t>(v);
            if (m[2] == "LastCap") ci.lastCap = static_cast<std::size_t>(v);
            if (m[2] == "ReportByteLength") ci.reportByteLength = static_cast<std::uint16_t>(v);
        } else if (std::regex_search(line, m, cap)) {
            const std::size_t index = std::stoul(m[1]);
            if (dump.caps.size() <= index) dump.caps.resize(index + 1);
            PpDataCap& c = dump.caps[index];
            const std::string field = m[2];
            const long long v = ParseNumber(m[3]);
            if (field == "UsagePage") c.usagePage = static_cast<std::uint16_t>(v);
            else if (field == "ReportID") c.reportId = static_cast<std::uint8_t>(v);
            else if (field == "BitPosition") c.bitPosition = static_cast<std::uint8_t>(v);
            else if (field == "BitSize") c.bitSize = static_cast<std::uint16_t>(v);
            else if (field == "ReportCount") c.reportCount = static_cast<std::uint16_t>(v);
            else if (field == "BytePosition") c.bytePosition = static_cast<std::uint16_t>(v);
            else if (field == "LinkCollection") c.linkCollection = static_cast<std::uint16_t>(v);
            else if (field == "IsButtonCap") c.isButton = v != 0;
            else if (field == "IsRange") c.isRange = v != 0;
            else if (field == "Range.UsageMin") c.usageMin = static_cast<std::uint16_t>(v);
            else if (field == "Range.UsageMax") c.usageMax = static_cast<std::uint16_t>(v);
            else if (field == "NotRange.Usage") c.usageMin = c.usageMax = static_cast<std::uint16_t>(v);
            else if (field == "Range.DataIndexMin") c.dataIndexMin = static_cast<std::uint16_t>(v);
            else if (field == "Range.DataIndexMax") c.dataIndexMax = static_cast<std::uint16_t>(v);
            else if (field == "NotRange.DataIndex") c.dataIndexMin = c.dataIndexMax = static_cast<std::uint16_t>(v);
            else if (field == "NotButton.LogicalMin" || field == "Button.LogicalMin") c.logicalMin = static_cast<std::int32_t>(v);
            else if (field == "NotButton.LogicalMax" || field == "Button.LogicalMax") c.logicalMax = static_cast<std::int32_t>(v);
        }
    }
    return dump;
}
