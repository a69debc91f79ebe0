// A temporary folder that is both the current folder (where the help file is looked for)
// and the configuration folder (where the names file is kept), and a recorder in place of
// the message box and the process start.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/CSwitchApp.h"
#include "platform/Handle.h"
#include "tests/support/ScopedEnv.h"

struct RecordedMessage {
    std::string text;
    std::string caption;
    std::uint32_t type;
};

struct RecordedLaunch {
    std::string program;
    std::vector<std::string> arguments;
};

// Each test gets its own folder and, through Start, its own application. TearDown undoes the steps
// of SetUp in reverse and then checks that no handle was left open.
class AppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Counted before the test opens anything, so TearDown can compare against it.
        handlesBefore = zp::OpenHandleCount();
        previousDir = std::filesystem::current_path();
        // mkdtemp writes the chosen name over the X characters, so it needs a writable string, and
        // dir is set only afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "appXXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        std::filesystem::current_path(dir);
        configDir = std::make_unique<ScopedEnv>("ZELLPORT_CONFIG_DIR", dir.string());
    }
    void TearDown() override {
        // The application goes first, while its folders still exist and its handles can still be
        // closed before the count. A test that never called Start has none.
        if (app) {
            app->ExitInstance();
            app.reset();
        }
        configDir.reset();
        // The current folder is changed back before the temporary one is removed.
        std::filesystem::current_path(previousDir);
        std::filesystem::remove_all(dir);
        EXPECT_EQ(zp::OpenHandleCount(), handlesBefore);
    }

    // A started application for this command line, with the recorders in place.
    CSwitchApp& Start(const QStringList& arguments = {}) {
        app = std::make_unique<CSwitchApp>(arguments);
        Record(*app);
        // The recorders are already in place, so a message or launch during start-up is recorded
        // too. The result is only stored; a test that cares must check started.
        started = app->InitInstance();
        return *app;
    }

    // Can also be used on an application the test makes itself, but the recorders point to this
    // fixture, so that application must not outlive it.
    void Record(CSwitchApp& target) {
        target.messageBox = [this](QWidget*, const std::string& text, const std::string& caption, std::uint32_t type) {
            // The message is stored before onMessage runs, so the hook can already find it in
            // messages.
            messages.push_back({text, caption, type});
            if (onMessage) onMessage();
            return 1;
        };
        target.launchProcess = [this](const std::string& program, const std::vector<std::string>& arguments) {
            launches.push_back({program, arguments});
            return true;
        };
    }

    // A missing file reads as an empty string, just like an empty one.
    std::string ReadFile(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void WriteFile(const std::string& name, const std::string& text) const {
        // The unnamed stream is closed at the end of the statement, so the text is written out
        // before the method returns.
        std::ofstream(dir / name, std::ios::binary) << text;
    }

    std::filesystem::path dir;
    std::filesystem::path previousDir;
    std::unique_ptr<ScopedEnv> configDir;
    std::size_t handlesBefore = 0;
    std::unique_ptr<CSwitchApp> app;
    bool started = false;
    std::vector<RecordedMessage> messages;
    std::vector<RecordedLaunch> launches;
    std::function<void()> onMessage;
};
