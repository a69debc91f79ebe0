// The names file is outside input: whatever its bytes, reading stays inside the
// caller's buffer, the text comes back unchanged when nothing is edited, and an edit
// changes the one value it is about and no other.
#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "fuzz/ScratchFolder.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/profile/ProfileDocument.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool SameName(std::string_view a, std::string_view b) {
    a = TrimBlanks(a);
    b = TrimBlanks(b);
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

using Entry = std::tuple<std::string, std::string, std::string>;

std::vector<Entry> Values(const zp::profile::ProfileDocument& doc) {
    std::vector<Entry> values;
    for (const std::string& section : doc.SectionNames()) {
        for (const std::string& key : doc.KeyNames(section)) {
            auto value = doc.Get(section, key);
            Check(value.has_value());
            values.emplace_back(section, key, *value);
        }
    }
    return values;
}

// Reads through the file API with a buffer of the given size; a guard byte behind it
// must survive.
void ReadThroughFile(const std::string& path, const char* section, const char* key, std::uint32_t size) {
    std::vector<char> buffer(size + 1, '\x5a');
    std::uint32_t n = zp::GetPrivateProfileStringA(section, key, "default", buffer.data(), size, path.c_str());
    Check(n < size);
    Check(buffer[n] == '\0');
    Check(buffer[size] == '\x5a');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint32_t bufferSize = 1u + data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    zp::profile::ProfileDocument doc(text);
    Check(doc.Text() == text);
    const std::vector<Entry> before = Values(doc);

    // An edit of a key of the file itself when it has one, otherwise of the program's own.
    std::string section = "Level0";
    std::string key = "CPU1";
    if (!before.empty()) {
        const Entry& chosen = before[bufferSize % before.size()];
        section = std::get<0>(chosen);
        if (bufferSize % 2 == 0) key = std::get<1>(chosen);
    }
    doc.Set(section, key, "fuzz");
    zp::profile::ProfileDocument edited(doc.Text());
    Check(edited.Get(section, key) == std::optional<std::string>("fuzz"));
    for (const auto& [s, k, v] : before) {
        if (SameName(s, section) && SameName(k, key)) continue;
        Check(edited.Get(s, k) == std::optional<std::string>(v));
    }

    // The same bytes as a file on disk.
    static const zp::fuzz::ScratchFolder scratch;
    // The write's lock lives in the runtime folder: keep that inside the scratch folder too.
    static const std::string path = [] {
        ::setenv("XDG_RUNTIME_DIR", scratch.path().c_str(), 1);
        return scratch.File("Zellport.ini");
    }();
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
    ReadThroughFile(path, "Level0", "CPU0", bufferSize);
    ReadThroughFile(path, section.c_str(), key.c_str(), bufferSize);
    ReadThroughFile(path, "Level0", nullptr, bufferSize);
    ReadThroughFile(path, nullptr, nullptr, bufferSize);
    if (zp::WritePrivateProfileStringA("Level0", "CPU2", "written", path.c_str()) != 0) {
        char value[16];
        zp::GetPrivateProfileStringA("Level0", "CPU2", "", value, sizeof value, path.c_str());
        Check(std::string_view(value) == "written");
    }
    return 0;
}
