// A sysfs tree (generated or captured from a kernel) installed as the process's USB
// backends, with the handle count checked when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "FakeHardwareDatabase.h"
#include "FakeHidAccess.h"
#include "TempDir.h"
#include "TreeBuilder.h"
#include "platform/Backends.h"
#include "platform/usb/linux/SysfsDeviceDatabase.h"
#include "platform/usb/linux/SysfsHost.h"

namespace zp::testing {

class UsbTreeFixture : public ::testing::Test {
protected:
    void SetUp() override { handlesAtStart_ = OpenHandleCount(); }
    void TearDown() override {
        installed_.reset();
        EXPECT_EQ(OpenHandleCount(), handlesAtStart_) << "a handle was left open";
    }

    // Installs the tree at root; hardware entries, when given, act as the hwdb.
    void Install(const std::filesystem::path& root, std::unique_ptr<FakeHardwareDatabase> hardware = nullptr,
                 usb::Host* hostOverride = nullptr) {
        root_ = root;
        host_ = std::make_unique<usb::SysfsHost>(root, std::nullopt);
        database_ = std::make_unique<usb::SysfsDeviceDatabase>(root, std::filesystem::path("/dev"),
                                                               std::move(hardware));
        hid_ = FakeHidAccess::FromTree(root);
        installed_.emplace(Backends{hostOverride ? hostOverride : host_.get(), database_.get(), &hid_, nullptr});
    }

    // Builds one of the trees kept beside the generator and installs it.
    void InstallTree(const char* treeFile, std::unique_ptr<FakeHardwareDatabase> hardware = nullptr) {
        std::filesystem::path root = scratch_.path() / "sys";
        std::string error;
        ASSERT_TRUE(BuildUsbTreeFromFile(std::filesystem::path(ZELLPORT_USB_TREES) / treeFile, root, error))
            << error;
        Install(root, std::move(hardware));
    }

    TempDir scratch_;
    std::filesystem::path root_;
    std::unique_ptr<usb::SysfsHost> host_;
    std::unique_ptr<usb::SysfsDeviceDatabase> database_;
    FakeHidAccess hid_;
    std::optional<ScopedBackends> installed_;
    std::size_t handlesAtStart_ = 0;
};

}  // namespace zp::testing
