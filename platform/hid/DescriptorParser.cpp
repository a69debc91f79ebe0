/*
 * Turns a report descriptor into one PreparsedData for each top-level collection. Run pulls items
 * from ItemReader and dispatches them: global items change state that stays in force, local items
 * gather usages, and main items use both before the locals are cleared. The outermost Collection
 * item opens current_, fields add bits and caps to it, and the matching EndCollection computes the
 * totals and moves the result to collections_. A handler that returns false ends the pass at once,
 * so the collections are to be taken only after Run has returned true.
 */
#include "platform/hid/DescriptorParser.h"

#include <algorithm>

#include "platform/hid/Parser.h"

namespace zp::hid {

namespace {

constexpr std::size_t kMaxPushDepth = 32;
// Wider fields are refused outright, as the Linux HID core does.
constexpr std::uint32_t kMaxReportSize = 256;

// Tags are the upper four bits of an item's prefix. The same number means different things in
// different item types, 0 being both UsagePage and Usage, so a tag is compared only after the type
// is known.
enum MainTag : std::uint8_t { Input = 0x8, Output = 0x9, Collection = 0xA, Feature = 0xB, EndCollection = 0xC };
enum GlobalTag : std::uint8_t {
    // The values count up from 0 in the order written, giving ReportSize 7, ReportId 8 and Pop 11,
    // so the order must not change.
    UsagePage = 0x0, LogicalMinimum, LogicalMaximum, PhysicalMinimum, PhysicalMaximum,
    UnitExponent, Unit, ReportSize, ReportId, ReportCount, Push, Pop
};
enum LocalTag : std::uint8_t { Usage = 0x0, UsageMinimum = 0x1, UsageMaximum = 0x2, Delimiter = 0xA };

constexpr std::uint32_t kDataVariable = 0x02;
constexpr std::uint32_t kDataConstant = 0x01;
constexpr std::uint32_t kDataRelative = 0x04;
constexpr std::uint32_t kDataNullState = 0x40;

// A count too large for its 16-bit field stays at 65535 instead of wrapping: 65536 would otherwise
// become 0.
std::uint16_t Saturate16(std::uint32_t v) { return static_cast<std::uint16_t>(std::min<std::uint32_t>(v, 0xFFFF)); }

}  // namespace

bool DescriptorParser::Run() {
    ItemReader reader(descriptor_);
    Item item;
    for (;;) {
        switch (reader.Next(item)) {
            case ItemReader::Step::End:
                // Success needs every collection closed and at least one completed; an empty
                // descriptor fails.
                return depth_ == 0 && !collections_.empty();
            case ItemReader::Step::Malformed:
                return false;
            case ItemReader::Step::Item:
                break;
        }
        bool ok = true;
        switch (item.type) {
            case ItemType::Main: ok = OnMain(item); break;
            case ItemType::Global: ok = OnGlobal(item); break;
            case ItemType::Local: ok = OnLocal(item); break;
            case ItemType::Reserved: break;  // long and reserved items mean nothing to us
        }
        if (!ok) return false;
    }
}

// The locals are cleared after an unknown main tag as well, and a delimited set left open is
// dropped with them.
bool DescriptorParser::OnMain(const Item& item) {
    bool ok = true;
    switch (item.tag) {
        case Input: ok = OnField(ReportType::Input, item.data); break;
        case Output: ok = OnField(ReportType::Output, item.data); break;
        case Feature: ok = OnField(ReportType::Feature, item.data); break;
        case Collection: ok = OnCollection(); break;
        case EndCollection: ok = OnEndCollection(); break;
        default: break;
    }
    // Locals end with every main item; the usage list keeps its storage for the next.
    std::vector<UsageEntry> usages = std::move(locals_.usages);
    usages.clear();
    locals_ = Locals{};
    locals_.usages = std::move(usages);
    return ok;
}

bool DescriptorParser::OnGlobal(const Item& item) {
    switch (item.tag) {
        case UsagePage: globals_.usagePage = static_cast<std::uint16_t>(item.data); break;
        // The limits are signed, so a one-byte 0xFF means -1 and a maximum of 255 needs two data
        // bytes.
        case LogicalMinimum: globals_.logicalMin = item.signedData(); break;
        case LogicalMaximum: globals_.logicalMax = item.signedData(); break;
        case PhysicalMinimum: globals_.physicalMin = item.signedData(); break;
        case PhysicalMaximum: globals_.physicalMax = item.signedData(); break;
        case UnitExponent: globals_.unitExponent = item.data; break;
        case Unit: globals_.unit = item.data; break;
        case ReportSize:
            // The limit also lets BaseCap narrow the size to 16 bits without loss.
            if (item.data > kMaxReportSize) return false;
            globals_.reportSize = item.data;
            break;
        case ReportCount: globals_.reportCount = item.data; break;
        case ReportId:
            // The id indexes the 256 bit counters of each report type, so a larger one has no
            // slot.
            if (item.data > 0xFF) return false;
            globals_.reportId = static_cast<std::uint8_t>(item.data);
            break;
        case Push:
            if (globalStack_.size() >= kMaxPushDepth) return false;
            // Push saves a copy and leaves the current values in force; Pop brings back the whole
            // set, report id and usage page included.
            globalStack_.push_back(globals_);
            break;
        case Pop:
            if (globalStack_.empty()) return false;
            globals_ = globalStack_.back();
            globalStack_.pop_back();
            break;
        default: break;
    }
    return true;
}

bool DescriptorParser::OnLocal(const Item& item) {
    switch (item.tag) {
        case Usage: AddUsage(item, nullptr); break;
        case UsageMinimum: AddUsage(item, &locals_.rangeMin); break;
        case UsageMaximum: AddUsage(item, &locals_.rangeMax); break;
        case Delimiter:
            // Nonzero data opens a set and zero closes it. The flag is reset on opening so that
            // each set can contribute a usage of its own.
            if (item.data != 0) {
                if (locals_.inDelimiter) return false;  // nested sets
                locals_.inDelimiter = true;
                locals_.delimiterSetHasUsage = false;
            } else {
                if (!locals_.inDelimiter) return false;
                locals_.inDelimiter = false;
            }
            break;
        default: break;
    }
    return true;
}

// A 4-byte usage carries its own page; a shorter one takes the page in force now.
// Inside a delimited set only the first usage counts: the others are its aliases. A
// Usage Minimum or Maximum without its partner names nothing.
void DescriptorParser::AddUsage(const Item& item, PartialUsage* rangePart) {
    if (locals_.inDelimiter && locals_.delimiterSetHasUsage) return;
    // Four-byte data 0x00090001 gives page 9, usage 1; two-byte 0x0030 under page 1 gives page 1,
    // usage 0x30.
    const std::uint16_t page = item.size == 4 ? static_cast<std::uint16_t>(item.data >> 16) : globals_.usagePage;
    const auto usage = static_cast<std::uint16_t>(item.data & 0xFFFFu);
    if (rangePart == nullptr) {
        locals_.usages.push_back(UsageEntry{false, page, usage, usage});
        locals_.delimiterSetHasUsage = true;
        return;
    }
    *rangePart = PartialUsage{true, page, usage};
    // A range has a single page, that of whichever bound came second; the page of the first bound
    // is not used.
    locals_.laterRangePage = page;
    // The bounds may come in either order. The range joins the list when its second bound arrives,
    // and both halves are then reset so that the next range starts afresh.
    if (locals_.rangeMin.present && locals_.rangeMax.present) {
        locals_.usages.push_back(
            UsageEntry{true, locals_.laterRangePage, locals_.rangeMin.usage, locals_.rangeMax.usage});
        locals_.rangeMin = PartialUsage{};
        locals_.rangeMax = PartialUsage{};
        locals_.delimiterSetHasUsage = true;
    }
}

// Adds a link node named by the first local usage, or by zeros when there is none. Nested
// collections become nodes of the same open collection; only the outermost one creates current_
// and names the Caps.
bool DescriptorParser::OnCollection() {
    LinkNode node;
    if (!locals_.usages.empty()) {
        node.usagePage = locals_.usages.front().usagePage;
        node.usage = locals_.usages.front().usageMin;
    }
    if (depth_ >= kMaxCollectionDepth) return false;
    if (depth_ == 0) {
        current_.emplace();
        current_->data.caps_.usagePage = node.usagePage;
        current_->data.caps_.usage = node.usage;
    }
    // Nodes are referred to by 16-bit index, which bounds how many there can be.
    if (current_->nodes.size() >= 0xFFFF) return false;
    // The index is taken before the node is added, so it is the new node's own. Nodes stay in the
    // list after their collection closes, which keeps the indexes held by caps valid.
    current_->nodeStack.push_back(static_cast<std::uint16_t>(current_->nodes.size()));
    current_->nodes.push_back(node);
    ++depth_;
    return true;
}

// depth_ and nodeStack shrink together, and current_ holds a value exactly while depth_ is above
// zero.
bool DescriptorParser::OnEndCollection() {
    if (depth_ == 0) return false;
    current_->nodeStack.pop_back();
    if (--depth_ == 0) FinishCollection();
    return true;
}

void DescriptorParser::FinishCollection() {
    OpenCollection& open = *current_;
    Caps& caps = open.data.caps_;
    caps.numberLinkCollectionNodes = Saturate16(static_cast<std::uint32_t>(open.nodes.size()));
    // These tables are indexed by ReportType, so their order of input, output, feature must match
    // the enum's values.
    std::uint16_t* lengths[] = {&caps.inputReportByteLength, &caps.outputReportByteLength,
                                &caps.featureReportByteLength};
    std::uint16_t* valueCounts[] = {&caps.numberInputValueCaps, &caps.numberOutputValueCaps,
                                    &caps.numberFeatureValueCaps};
    std::uint16_t* buttonCounts[] = {&caps.numberInputButtonCaps, &caps.numberOutputButtonCaps,
                                     &caps.numberFeatureButtonCaps};
    std::uint16_t* indexCounts[] = {&caps.numberInputDataIndices, &caps.numberOutputDataIndices,
                                    &caps.numberFeatureDataIndices};
    for (int t = 0; t < kReportTypeCount; ++t) {
        *lengths[t] = Saturate16((open.longestBits[t] + 7) / 8);
        *valueCounts[t] = Saturate16(static_cast<std::uint32_t>(open.data.valueCaps_[t].size()));
        *buttonCounts[t] = Saturate16(static_cast<std::uint32_t>(open.data.buttonCaps_[t].size()));
        *indexCounts[t] = Saturate16(open.dataIndices[t]);
        // A zero counter means that no field used this id. The others already include the id byte
        // and round up to whole bytes: 8 + 12 bits give 3 bytes.
        for (std::size_t id = 0; id < open.bits[t].size(); ++id) {
            if (open.bits[t][id] == 0) continue;
            open.data.reportLengths_[t].emplace_back(static_cast<std::uint8_t>(id),
                                                     Saturate16((open.bits[t][id] + 7) / 8));
        }
    }
    // open refers into current_, so the data must be moved out before the reset and open not used
    // after it.
    collections_.push_back(std::move(open.data));
    current_.reset();
}

// Fills in what all caps of one main item share; OnField adds usages, counts and positions. It
// needs an open collection, because the link fields come from the innermost node on the stack.
ReportCap DescriptorParser::BaseCap(std::uint32_t bitField, bool isButton, bool isArray) const {
    const OpenCollection& open = *current_;
    const std::uint16_t link = open.nodeStack.back();
    ReportCap cap;
    cap.reportId = globals_.reportId;
    cap.isButton = isButton;
    cap.isAbsolute = (bitField & kDataRelative) == 0;
    cap.hasNull = (bitField & kDataNullState) != 0;
    cap.isConstant = (bitField & kDataConstant) != 0;
    cap.bitField = static_cast<std::uint16_t>(bitField);
    cap.linkCollection = link;
    cap.linkUsagePage = open.nodes[link].usagePage;
    cap.linkUsage = open.nodes[link].usage;
    cap.bitSize = static_cast<std::uint16_t>(globals_.reportSize);
    // Variable buttons have no logical range of their own; arrays and values do.
    if (!isButton || isArray) {
        cap.logicalMin = globals_.logicalMin;
        cap.logicalMax = globals_.logicalMax;
    }
    cap.physicalMin = globals_.physicalMin;
    cap.physicalMax = globals_.physicalMax;
    cap.units = globals_.unit;
    cap.unitsExp = globals_.unitExponent;
    return cap;
}

bool DescriptorParser::OnField(ReportType type, std::uint32_t bitField) {
    if (!current_) return true;  // outside every top-level collection: belongs to none
    OpenCollection& open = *current_;
    const int t = static_cast<int>(type);

    // Every field, padding included, takes its bits; the report id byte comes first.
    std::uint32_t& counter = open.bits[t][globals_.reportId];
    // Zero means this report id is new for the type. Counting starts at 8 even for id 0, as the
    // buffers keep byte 0 for the id.
    if (counter == 0) counter = 8;
    // The product is taken in 64 bits because a large report count could wrap 32 bits and slip
    // past the limit below.
    const std::uint64_t fieldBits = std::uint64_t{globals_.reportSize} * globals_.reportCount;
    if (counter + fieldBits > kMaxReportByteLength * 8) return false;
    const std::uint32_t start = counter;
    counter += static_cast<std::uint32_t>(fieldBits);
    open.longestBits[t] = std::max(open.longestBits[t], counter);

    // The bits are already counted by now, so a field without usages still moves the ones after
    // it.
    if (globals_.reportCount == 0 || locals_.usages.empty()) return true;  // no visible cap
    // The count must fit a cap's 16-bit field. The bit limit does not ensure that, since a report
    // size of 0 passes it with any count.
    if (globals_.reportCount > 0xFFFF) return false;

    const bool isArray = (bitField & kDataVariable) == 0;
    // Arrays count as buttons at any width, variable fields only when one bit wide.
    const bool isButton = isArray || globals_.reportSize == 1;
    if (isArray && (bitField & kDataConstant) != 0) return true;  // constant arrays stay hidden

    // Caps in descriptor order first; a main item's caps are stored last usage first.
    std::vector<ReportCap> made;
    std::vector<std::uint32_t> spans;  // usages each cap covers
    const ReportCap base = BaseCap(bitField, isButton, isArray);
    const std::uint32_t count = globals_.reportCount;
    std::uint32_t field = 0;
    for (std::size_t i = 0; i < locals_.usages.size(); ++i) {
        const UsageEntry& entry = locals_.usages[i];
        // A range whose maximum is below its minimum counts as one usage.
        const std::uint32_t span =
            entry.isRange && entry.usageMax >= entry.usageMin ? entry.usageMax - entry.usageMin + 1u : 1u;
        ReportCap cap = base;
        cap.usagePage = entry.usagePage;
        cap.isRange = entry.isRange;
        cap.usage = entry.usageMin;
        cap.usageMin = entry.usageMin;
        cap.usageMax = entry.usageMax;
        std::uint32_t fieldStart = start;
        if (isArray) {
            // Any slot of an array can report any of its usages, so each cap covers all the slots
            // from the same start.
            cap.reportCount = static_cast<std::uint16_t>(count);
        } else {
            if (field >= count) break;  // more usages than fields: the rest are dropped
            const bool last = i + 1 == locals_.usages.size();
            // The last usage takes all the fields that remain. With eight 1-bit fields from bit 8,
            // a range 1 to 3 takes three at byte 1, bit 0, and a final single usage takes five at
            // byte 1, bit 3.
            const std::uint32_t take = last ? count - field : std::min(span, count - field);
            fieldStart = start + field * globals_.reportSize;
            cap.reportCount = static_cast<std::uint16_t>(take);
            // This comes before the padding test, so a hidden cap still uses up its fields and
            // later caps keep their positions.
            field += take;
        }
        cap.bytePosition = static_cast<std::uint16_t>(fieldStart / 8);
        cap.bitPosition = static_cast<std::uint8_t>(fieldStart % 8);
        // A constant field declared with usage 0 is padding: the Windows parser keeps it
        // out of sight (a data field with usage 0 stays visible).
        if (cap.isConstant && !cap.isRange && cap.usage == 0) continue;
        made.push_back(cap);
        spans.push_back(span);
    }
    // Data indices run in stored order for variable fields (last usage first) and in
    // descriptor order for the usages of an array.
    for (std::size_t k = 0; k < made.size(); ++k) {
        const std::size_t i = isArray ? k : made.size() - 1 - k;
        made[i].dataIndexMin = Saturate16(open.dataIndices[t]);
        // Indices count usages, not fields: a single usage repeated over five fields takes one
        // index.
        open.dataIndices[t] += spans[i];
        made[i].dataIndexMax = Saturate16(open.dataIndices[t] - 1);
    }
    auto& target = isButton ? open.data.buttonCaps_[t] : open.data.valueCaps_[t];
    // The reversal makes indices ascend through the stored caps of a variable item and descend
    // through those of an array.
    target.insert(target.end(), made.rbegin(), made.rend());
    return true;
}

}  // namespace zp::hid
