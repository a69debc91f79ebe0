// The computer names in the configuration file, one section per hub level.
#include <filesystem>
#include <string>

#include "app/CSwitchApp.h"
#include "app/ConfigFolder.h"
#include "model/ComputerName.h"
#include "model/CUSBDoc.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/ui/MessageBox.h"
#include "res/strings/StringTable.h"

namespace {

constexpr std::uint32_t kReadBufferSize = 255;

std::string SectionName(std::int32_t level) { return "Level" + std::to_string(level); }
std::string KeyName(int pc) { return "CPU" + std::to_string(pc); }

// A bare file name lives in the current folder.
std::string FullPathOf(const std::string& path) {
    std::error_code ignored;
    const std::filesystem::path full = std::filesystem::absolute(path, ignored);
    return full.empty() ? path : full.lexically_normal().string();
}

}  // namespace

void CSwitchApp::LoadNames(std::int32_t level) {
    CUSBDoc* doc = document();
    const std::string path = iniPath.value_or(std::string());
    const std::string section = SectionName(level);
    for (int i = 0; i < 4; ++i) {
        char value[kReadBufferSize] = {};
        zp::GetPrivateProfileStringA(section.c_str(), KeyName(i).c_str(), DefaultComputerName(i + 1).c_str(), value,
                                     kReadBufferSize, path.c_str());
        // A name longer than anyone can type is cut to the typed length, so the tile
        // and the saved copy agree.
        std::string_view name = ShortenComputerName(value);
        if (doc) doc->pcs[i].name = name;
        savedNames[i] = name;
    }
}

void CSwitchApp::SaveNames() {
    const std::string path = iniPath.value_or(std::string());
    const std::string section = SectionName(hubLevel);
    // The configuration folder is made on the first write, not before.
    CreateMissingFoldersFor(path);
    bool failed = false;
    for (int i = 0; i < 4; ++i) {
        if (savedNames[i] == kHostPCName) MakeUniqueName(i);
        std::string value = savedNames[i].empty() ? std::string(kUnnamedComputer) : savedNames[i].str();
        if (zp::WritePrivateProfileStringA(section.c_str(), KeyName(i).c_str(), value.c_str(), path.c_str()) == 0) {
            failed = true;  // the other names are still written
        }
    }
    // One box per close, naming the file the user has to look at.
    if (failed) ShowMessage(zp::res::kIdsIniUpdateFailed, zp::ui::kMessageOk, FullPathOf(path));
}

void CSwitchApp::MakeUniqueName(std::int32_t pc) {
    CUSBDoc* doc = document();
    if (pc < 0 || pc > 3 || doc == nullptr) return;
    for (std::int32_t n = pc + 1;; ++n) {
        zp::FixedString<12> candidate = DefaultComputerName(n);
        bool used = false;
        for (int other = 0; other < 4; ++other) {
            if (other != pc && doc->pcs[other].name == candidate) used = true;
        }
        if (!used) {
            doc->pcs[pc].name = candidate;
            savedNames[pc] = candidate.view();
            return;
        }
    }
}
