/*
 * Serves fixed texts by numeric id from an array built at compile time. StringView does the
 * search, and both LoadString overloads go through it: one returns an owned copy, the other fills
 * a caller's buffer. Nothing here changes at run time, so the calls need no particular order.
 */
#include "res/strings/StringTable.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace zp::res {

namespace {

using Entry = std::pair<std::uint32_t, std::string_view>;

// \n in a text is a line break; other backslashes would be literal.
constexpr std::array kStrings{
    Entry{kIdsDocumentTemplate, "\nTarnwick\nTarnwick\n\n\nTarnwick.Document\nTarnwick Document"},
    Entry{kIdsEnterOtherName, "Please enter other name"},
    Entry{kIdsAppName, "USB Zellport"},
    Entry{kIdsClassRegistrationFailed, "Class Registration Failed"},
    // %s: the configuration file, with its folder.
    Entry{kIdsIniUpdateFailed, "Failed in updating %s file"},
    Entry{kIdsCreateProcessFailed, "Failed in Creating Process"},
    Entry{kIdsEditingNotPermitted, "Editing of USB Zellport is not permitted"},
    Entry{kIdsScannerBusy,
          "The scanner you are trying to shift is busy. The scanning operaion will be interrupted in the other "
          "PCs. Would you like to continue?"},
    Entry{kIdsPrinterBusy, "USB Printer is busy"},
    Entry{kIdsCannotExploreHub, "Cannot explore other PC Hub devices"},
    Entry{kIdsAssignToConnectedPc, "Please assign the device to one of the connected PCs"},
    Entry{kIdsTitlePcPort, "USB Zellport - PC Port No: "},
    Entry{kIdsTitleHubLevel, "USB Zellport - Hub Level: "},
    Entry{kIdsTitlePortNo, "Port No :"},
    Entry{kIdsBlank, " "},
    Entry{kIdsNameExists, "This name is already exists. \nPlease give some other name."},
    Entry{kIdsEnterProperName, "Please enter proper name"},
    Entry{kIdsNotConnected, "The \"USB Zellport\" is not connected to your system"},
    Entry{kIdsEnterValidName, "Please enter valid name"},
};

}  // namespace

// Scans from the front, so if an id were entered twice the first entry would win. The view points
// at a string literal and therefore stays valid for the whole run.
std::string_view StringView(std::uint32_t id) {
    auto it = std::find_if(kStrings.begin(), kStrings.end(), [id](const Entry& e) { return e.first == id; });
    return it == kStrings.end() ? std::string_view() : it->second;
}

std::string LoadString(std::uint32_t id) { return std::string(StringView(id)); }

std::size_t LoadString(std::uint32_t id, char* buffer, std::size_t bufferSize) {
    // With no room even for the terminator nothing may be written; a size of 0 would also make
    // bufferSize - 1 wrap round to a huge number.
    if (buffer == nullptr || bufferSize == 0) return 0;
    std::string_view text = StringView(id);
    // One byte is kept for the terminator: with a bufferSize of 4, "USB Zellport" is cut to "USB"
    // and 3 is returned.
    std::size_t n = std::min(text.size(), bufferSize - 1);
    if (n > 0) std::memcpy(buffer, text.data(), n);  // an unknown id has no data at all
    buffer[n] = '\0';
    return n;
}

}  // namespace zp::res
