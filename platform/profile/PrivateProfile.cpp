/*
 * Reads and edits INI-style files by way of ProfileDocument, which holds the parsed lines. A read
 * loads the file, looks up a value or lists names, and copies the result into the caller's buffer.
 * A write checks its arguments, resolves the target, locks the resolved path, resolves again and
 * passes an edit function to WriteProfileTarget, starting over when the target has moved.
 */
#include "platform/profile/PrivateProfile.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/profile/ProfileDocument.h"
#include "platform/profile/ProfileLock.h"
#include "platform/profile/ProfileTarget.h"
#include "platform/profile/ProfileText.h"
#include "platform/profile/ProfileWrite.h"

namespace zp {

namespace {

constexpr int kWriteAttempts = 3;

// The explicit length 3 keeps the NUL in the set; a view made from the literal alone would end
// before it.
bool BreaksLine(std::string_view s) {
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// SectionOf ends the name at the first ']', so a section named "a]b" would read back as "a".
bool ValidSection(std::string_view s) { return !BreaksLine(s) && s.find(']') == std::string_view::npos; }

// The first non-blank character decides how KeyOf sees the line: '[' makes it a header, ';' or '#'
// a comment. An '=' in the key would move the split between key and value.
bool ValidKey(std::string_view s) {
    std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return false;
    char c = s[first];
    return !BreaksLine(s) && s.find('=') == std::string_view::npos && c != '[' && c != ';' && c != '#';
}

std::uint32_t CopyOut(std::string_view text, char* buffer, std::uint32_t bufferSize) {
    // Needs bufferSize of at least 1, since the unsigned subtraction would wrap at 0;
    // GetPrivateProfileStringA returns early in that case.
    std::size_t n = std::min<std::size_t>(text.size(), bufferSize - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<std::uint32_t>(n);
}

// Names each followed by a terminator, then a final one; a list cut short keeps both
// terminators inside the buffer and returns bufferSize - 2.
std::uint32_t CopyList(const std::vector<std::string>& names, char* buffer, std::uint32_t bufferSize) {
    if (bufferSize < 2) {
        buffer[0] = '\0';
        return 0;
    }
    std::size_t at = 0;
    for (const auto& name : names) {
        // Room for the name, its terminator and the list's final terminator.
        if (at + name.size() + 2 > bufferSize) {
            // With bufferSize 8 and the names "abc" and "defg", at is 4 here: "de" is copied,
            // bytes 6 and 7 become terminators and 6 is returned. The test also keeps the unsigned
            // length from wrapping when at is already bufferSize - 1.
            if (at + 2 < bufferSize) std::memcpy(buffer + at, name.data(), bufferSize - 2 - at);
            buffer[bufferSize - 2] = '\0';
            buffer[bufferSize - 1] = '\0';
            return bufferSize - 2;
        }
        std::memcpy(buffer + at, name.data(), name.size());
        at += name.size();
        buffer[at++] = '\0';
    }
    buffer[at] = '\0';
    return static_cast<std::uint32_t>(at);
}

}  // namespace

std::uint32_t GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue,
                                       char* buffer, std::uint32_t bufferSize, const char* path) {
    if (buffer == nullptr || bufferSize == 0) return 0;
    std::string_view fallback = defaultValue ? defaultValue : "";
    std::optional<std::string> text = path && *path ? profile::ReadProfileFile(path) : std::nullopt;
    profile::ProfileDocument doc(text.value_or(std::string()));
    if (section == nullptr) return CopyList(doc.SectionNames(), buffer, bufferSize);
    if (key == nullptr) return CopyList(doc.KeyNames(section), buffer, bufferSize);
    std::optional<std::string> value = doc.Get(section, key);
    return CopyOut(value ? std::string_view(*value) : fallback, buffer, bufferSize);
}

int WritePrivateProfileStringA(const char* section, const char* key, const char* value, const char* path) {
    if (section == nullptr || path == nullptr || *path == '\0' || !ValidSection(section)) return 0;
    if (key != nullptr && !ValidKey(key)) return 0;
    if (value != nullptr && BreaksLine(value)) return 0;
    // Works only from the text it is given and keeps nothing between calls, so a later attempt can
    // run it again on newer content.
    auto edit = [&](const std::string& text) -> std::optional<std::string> {
        profile::ProfileDocument doc(text);
        if (key == nullptr) {
            doc.RemoveSection(section);
        } else if (value == nullptr) {
            doc.RemoveKey(section, key);
        } else {
            doc.Set(section, key, value);
        }
        std::string result = doc.Text();
        // Never write a file that the next read would refuse.
        if (result.size() > profile::kMaxProfileBytes) return std::nullopt;
        return result;
    };
    for (int attempt = 0; attempt < kWriteAttempts; ++attempt) {
        std::optional<profile::WriteTarget> target = profile::ResolveWriteTarget(path);
        if (!target) return 0;
        // The lock object lives to the end of this pass, spanning the second resolve and the
        // write; the continue below destroys it before another path is locked.
        profile::ProfileLock lock(target->path, profile::kProfileLockTimeout);
        if (!lock.held()) return 0;
        // Another writer may have created or replaced the file while we waited, which the
        // lock (kept by name) still covers; a link that now leads elsewhere does not.
        std::optional<profile::WriteTarget> now = profile::ResolveWriteTarget(path);
        if (!now) return 0;
        if (now->path != target->path) continue;
        switch (profile::WriteProfileTarget(*now, edit)) {
            case profile::WriteResult::Written:
                return 1;
            case profile::WriteResult::Failed:
                return 0;
            case profile::WriteResult::Moved:
                // Leaves the switch only, so the loop makes its next attempt.
                break;
        }
    }
    return 0;
}

}  // namespace zp
