// One pass over a report descriptor that builds the PreparsedData of each top-level
// collection. Global items carry over from one collection to the next, as in the
// descriptor's own item stream; bit counters, caps and link collections do not.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/hid/ItemReader.h"
#include "platform/hid/PreparsedData.h"

namespace zp::hid {

// The parser's working state, outside the class so that it is complete where used.
namespace parse_state {

struct Globals {
    std::uint16_t usagePage = 0;
    std::int32_t logicalMin = 0;
    std::int32_t logicalMax = 0;
    std::int32_t physicalMin = 0;
    std::int32_t physicalMax = 0;
    std::uint32_t unitExponent = 0;
    std::uint32_t unit = 0;
    std::uint32_t reportSize = 0;
    std::uint32_t reportCount = 0;
    std::uint8_t reportId = 0;
};
struct UsageEntry {
    bool isRange = false;
    std::uint16_t usagePage = 0;
    std::uint16_t usageMin = 0;  // the usage itself when not a range
    std::uint16_t usageMax = 0;
};
struct PartialUsage {
    bool present = false;
    std::uint16_t usagePage = 0;
    std::uint16_t usage = 0;
};
struct Locals {
    std::vector<UsageEntry> usages;
    PartialUsage rangeMin;
    PartialUsage rangeMax;
    std::uint16_t laterRangePage = 0;
    bool inDelimiter = false;
    bool delimiterSetHasUsage = false;
};
struct LinkNode {
    std::uint16_t usagePage = 0;
    std::uint16_t usage = 0;
};
struct OpenCollection {
    PreparsedData data;
    std::vector<LinkNode> nodes;
    std::vector<std::uint16_t> nodeStack;  // indexes into nodes, innermost last
    std::array<std::array<std::uint32_t, 256>, kReportTypeCount> bits{};
    std::array<std::uint32_t, kReportTypeCount> longestBits{};
    std::array<std::uint32_t, kReportTypeCount> dataIndices{};
};

}  // namespace parse_state

class DescriptorParser {
public:
    explicit DescriptorParser(std::span<const std::uint8_t> descriptor) : descriptor_(descriptor) {}

    // False for a malformed descriptor; the collections are then meaningless.
    bool Run();
    std::vector<PreparsedData> TakeCollections() { return std::move(collections_); }

private:
    using Globals = parse_state::Globals;
    using UsageEntry = parse_state::UsageEntry;
    using PartialUsage = parse_state::PartialUsage;
    using Locals = parse_state::Locals;
    using LinkNode = parse_state::LinkNode;
    using OpenCollection = parse_state::OpenCollection;

    bool OnMain(const Item& item);
    bool OnGlobal(const Item& item);
    bool OnLocal(const Item& item);
    bool OnCollection();
    bool OnEndCollection();
    bool OnField(ReportType type, std::uint32_t bitField);
    void AddUsage(const Item& item, PartialUsage* rangePart);
    void FinishCollection();
    ReportCap BaseCap(std::uint32_t bitField, bool isButton, bool isArray) const;

    std::span<const std::uint8_t> descriptor_;
    Globals globals_;
    std::vector<Globals> globalStack_;
    Locals locals_;
    int depth_ = 0;
    std::optional<OpenCollection> current_;
    std::vector<PreparsedData> collections_;
};

}  // namespace zp::hid
