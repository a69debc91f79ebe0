// A temporary folder with a names file path in it, a private runtime folder for the
// writers' lock, and helpers to read and write the file's bytes.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/profile/PrivateProfile.h"
#include "tests/support/ScopedEnv.h"

// Gives each test a folder of its own, so nothing one test writes is seen by the next.
class ProfileFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "profileXXXXXX").string();
        // mkdtemp replaces the X characters in place, so pattern holds the folder's real name only
        // after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        // Open to the second user of some tests, as a home folder is.
        ::chmod(dir.c_str(), 0755);
        path = (dir / "Zellport.ini").string();
        runtime = dir / "run";
        std::filesystem::create_directory(runtime);
        ::chmod(runtime.c_str(), 0700);
        runtimeEnv = std::make_unique<ScopedEnv>("XDG_RUNTIME_DIR", runtime.string());
    }
    void TearDown() override {
        // The override goes first, while the folder it names still exists.
        runtimeEnv.reset();
        std::filesystem::remove_all(dir);
    }

    void WriteText(const std::string& text) { WriteTextAt(path, text); }
    static void WriteTextAt(const std::string& file, const std::string& text) {
        // Binary mode keeps the line ends as given, and the stream closes here, so the next call
        // sees all the bytes.
        std::ofstream(file, std::ios::binary) << text;
    }
    std::string ReadText() const { return ReadTextAt(path); }
    static std::string ReadTextAt(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string Get(const char* section, const char* key, const char* def = "none", std::uint32_t size = 255) {
        // The 16 extra bytes are a guard. For a size of 9 the call may fill indexes 0 to 8, and
        // index 9 must still hold 0x7f afterwards.
        std::string buffer(size + 16, '\x7f');
        std::uint32_t n = zp::GetPrivateProfileStringA(section, key, def, buffer.data(), size, path.c_str());
        EXPECT_EQ(buffer[n], '\0');
        EXPECT_EQ(buffer[size], '\x7f') << "wrote past the buffer";
        // Cutting by the count rather than at the first '\0' keeps lists of names whole.
        return buffer.substr(0, n);
    }
    static struct stat StatOf(const std::string& file) {
        struct stat st{};
        // lstat does not follow a symbolic link, so for one the result describes the link itself.
        EXPECT_EQ(::lstat(file.c_str(), &st), 0) << file;
        return st;
    }

    std::filesystem::path dir;
    std::filesystem::path runtime;
    std::string path;
    std::unique_ptr<ScopedEnv> runtimeEnv;
};
