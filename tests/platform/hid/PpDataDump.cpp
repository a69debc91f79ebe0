/*
 * Reads a text dump of Windows preparsed data into a PpDataDump in one pass over its lines.
 * SplitAssignment takes a line apart into a name and a value; SplitIndexed then tells caps_info
 * entries from cap entries, and the field name picks the member that takes the number. Lines that
 * are no assignment and fields without a member are passed over, so whatever the dump leaves out
 * keeps its default. A file that cannot be opened gives nullopt, while a value that is no number
 * throws out to the caller.
 */
#include "PpDataDump.h"

#include <cctype>
#include <fstream>

// The dump's lines are plain "pp_data->NAME = VALUE" assignments; they are taken apart by
// hand (std::regex trips a false maybe-uninitialized warning in the sanitizer build).
namespace {

// Base 0 lets the prefix choose the base: "0x1F" is 31, "010" is 8 and "12" is 12. Text that does
// not start with a number throws std::invalid_argument.
long long ParseNumber(const std::string& text) { return std::stoll(text, nullptr, 0); }

// std::isspace is undefined for negative values other than EOF, and a plain char above 0x7f may be
// negative, hence the cast here and in IsWordChar.
bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// NAME and the first word of VALUE of a "pp_data->NAME = VALUE" line.
bool SplitAssignment(const std::string& line, std::string& name, std::string& value) {
    static const std::string kPrefix = "pp_data->";
    // compare stops at the end of the line, so one shorter than the prefix is simply unequal.
    if (line.compare(0, kPrefix.size(), kPrefix) != 0) return false;
    std::size_t at = kPrefix.size();
    const std::size_t nameStart = at;
    while (at < line.size() && !IsBlank(line[at]) && line[at] != '=') ++at;
    // Set before the '=' is found, so name and value mean something only when the result is true.
    name = line.substr(nameStart, at - nameStart);
    while (at < line.size() && IsBlank(line[at])) ++at;
    if (at >= line.size() || line[at] != '=') return false;
    ++at;
    while (at < line.size() && IsBlank(line[at])) ++at;
    const std::size_t valueStart = at;
    while (at < line.size() && !IsBlank(line[at])) ++at;
    // Ending at a blank also drops the '\r' that getline leaves on a CRLF line.
    value = line.substr(valueStart, at - valueStart);
    return !name.empty() && !value.empty();
}

// "LIST[INDEX]->FIELD": the index's digits (at most maxDigits) and the field, whose
// characters are word characters or, with dots, also '.'.
bool SplitIndexed(const std::string& name, const std::string& list, std::size_t maxDigits, bool dots,
                  std::string& index, std::string& field) {
    // The bracket is part of the match, which keeps the list "cap" from taking "caps_info[0]".
    if (name.compare(0, list.size() + 1, list + "[") != 0) return false;
    std::size_t at = list.size() + 1;
    const std::size_t digitsStart = at;
    while (at < name.size() && std::isdigit(static_cast<unsigned char>(name[at])) != 0) ++at;
    const std::size_t digits = at - digitsStart;
    // With "cap[12]->BitSize" and maxDigits 9, digits is 2, "]->" is found at 6 and the field
    // starts at 9. The digit limit also keeps the index within what std::stoul can hold.
    if (digits == 0 || digits > maxDigits || name.compare(at, 3, "]->") != 0) return false;
    index = name.substr(digitsStart, digits);
    field = name.substr(at + 3);
    if (field.empty()) return false;
    for (char c : field) {
        if (!IsWordChar(c) && !(dots && c == '.')) return false;
    }
    return true;
}

}  // namespace

std::optional<PpDataDump> ReadPpDataDump(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    PpDataDump dump;
    std::string line;
    std::string name;
    std::string value;
    std::string index;
    std::string field;
    while (std::getline(in, line)) {
        if (!SplitAssignment(line, name, value)) continue;
        if (name == "Usage" || name == "UsagePage") {
            const auto v = static_cast<std::uint16_t>(ParseNumber(value));
            (name == "Usage" ? dump.usage : dump.usagePage) = v;
        } else if (SplitIndexed(name, "caps_info", 1, false, index, field)) {
            // One digit admits 0 to 9 but the array has three entries, so at() throws
            // std::out_of_range from 3 up.
            PpDataCapsInfo& ci = dump.capsInfo.at(std::stoul(index));
            const long long v = ParseNumber(value);
            if (field == "FirstCap") ci.firstCap = static_cast<std::size_t>(v);
            if (field == "LastCap") ci.lastCap = static_cast<std::size_t>(v);
            if (field == "ReportByteLength") ci.reportByteLength = static_cast<std::uint16_t>(v);
        } else if (SplitIndexed(name, "cap", 9, true, index, field)) {
            const std::size_t at = std::stoul(index);
            // Entries may come in any order: cap[5] on its own makes six, the first five with
            // defaults. The resize has to come before the reference below is taken, since it can
            // move the elements.
            if (dump.caps.size() <= at) dump.caps.resize(at + 1);
            PpDataCap& c = dump.caps[at];
            // Parsed before the field is looked at, so even a field that is not stored needs a
            // numeric value.
            const long long v = ParseNumber(value);
            // The NotRange fields set both ends, so a single usage or data index reads as a range
            // of one.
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
