// The program's string table, looked up by id like string resources.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zp::res {

inline constexpr std::uint32_t kIdsEnterOtherName = 61216;
inline constexpr std::uint32_t kIdsAppName = 61217;
inline constexpr std::uint32_t kIdsClassRegistrationFailed = 61220;
inline constexpr std::uint32_t kIdsIniUpdateFailed = 61221;
inline constexpr std::uint32_t kIdsCreateProcessFailed = 61222;
inline constexpr std::uint32_t kIdsEditingNotPermitted = 61223;
inline constexpr std::uint32_t kIdsScannerBusy = 61224;
inline constexpr std::uint32_t kIdsPrinterBusy = 61225;
inline constexpr std::uint32_t kIdsCannotExploreHub = 61226;
inline constexpr std::uint32_t kIdsAssignToConnectedPc = 61227;
inline constexpr std::uint32_t kIdsTitlePcPort = 61228;
inline constexpr std::uint32_t kIdsTitleHubLevel = 61229;
inline constexpr std::uint32_t kIdsTitlePortNo = 61230;
inline constexpr std::uint32_t kIdsBlank = 61231;
inline constexpr std::uint32_t kIdsNameExists = 61232;
inline constexpr std::uint32_t kIdsEnterProperName = 61233;
inline constexpr std::uint32_t kIdsNotConnected = 61234;
inline constexpr std::uint32_t kIdsEnterValidName = 61236;
inline constexpr std::uint32_t kIdsDocumentTemplate = 129;

// The text of id; empty for an id the table does not hold.
std::string_view StringView(std::uint32_t id);
std::string LoadString(std::uint32_t id);

// Copies at most bufferSize - 1 characters of id's text into buffer, always
// terminating it; returns the number copied (0 for an unknown id or no room).
std::size_t LoadString(std::uint32_t id, char* buffer, std::size_t bufferSize);

}  // namespace zp::res
