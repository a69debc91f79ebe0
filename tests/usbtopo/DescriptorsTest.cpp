// Configuration descriptors in their request block, product strings across languages,
// and the installed description.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "InterceptingHost.h"
#include "PortQuery.h"
#include "UsbTreeFixture.h"

namespace zp::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct BlockFree {
    void operator()(UsbDescriptorRequest* b) const { std::free(b); }
};
using Block = std::unique_ptr<UsbDescriptorRequest, BlockFree>;

class Descriptors : public UsbTreeFixture {
protected:
    // Installs the switch tree with every descriptor request passing through hook.
    // The printer's installed description differs from its product string.
    void InstallIntercepted(InterceptingHost::DescriptorHook hook) {
        if (!host_) {
            auto hardware = std::make_unique<FakeHardwareDatabase>();
            hardware->Set(0x03f0, 0x2b17, "ID_MODEL_FROM_DATABASE", "LaserJet 1020 (database)");
            InstallTree("switch-on-root-port-3.tree", std::move(hardware));
        }
        intercepting_ = std::make_unique<InterceptingHost>(*host_, std::move(hook));
        installed_.reset();
        installed_.emplace(Backends{intercepting_.get(), database_.get(), &hid_, nullptr});
    }
    void TearDown() override {
        switchHub_ = {};
        UsbTreeFixture::TearDown();
        intercepting_.reset();
    }
    void* SwitchHub() {
        if (!switchHub_.hub) switchHub_ = FindSwitch();
        return switchHub_.hub.get();
    }
    Bytes StoredConfiguration(const char* device) {
        std::ifstream in(root_ / "bus/usb/devices" / device / "descriptors", std::ios::binary);
        Bytes all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return Bytes(all.begin() + 18, all.end());
    }

    std::unique_ptr<InterceptingHost> intercepting_;
    FoundSwitch switchHub_;
};

constexpr std::uint16_t kStringRequest = 0x0300;

TEST_F(Descriptors, ConfigurationComesInItsRequestBlock) {
    InstallTree("switch-on-root-port-3.tree");
    Block block(GetConfigDescriptor(SwitchHub(), 2, 0));
    ASSERT_TRUE(block);
    Bytes stored = StoredConfiguration("1-3.2");
    EXPECT_EQ(block->connectionIndex, 2u);
    EXPECT_EQ(block->bmRequest, 0);
    EXPECT_EQ(block->bRequest, 0);
    EXPECT_EQ(block->wValue, 0x0200);
    EXPECT_EQ(block->wIndex, 0);
    EXPECT_EQ(block->wLength, stored.size());
    const std::uint8_t* data = reinterpret_cast<const std::uint8_t*>(block.get()) + 12;
    EXPECT_EQ(data, UsbDescriptorRequestData(block.get()));
    EXPECT_EQ(Bytes(data, data + block->wLength), stored);

    EXPECT_FALSE(Block(GetConfigDescriptor(SwitchHub(), 2, 1)));    // one configuration only
    EXPECT_FALSE(Block(GetConfigDescriptor(SwitchHub(), 2, 256)));  // not a descriptor index
    EXPECT_FALSE(Block(GetConfigDescriptor(SwitchHub(), 7, 0)));
    EXPECT_FALSE(Block(GetConfigDescriptor(nullptr, 2, 0)));
    EXPECT_FALSE(Block(GetConfigDescriptor(InvalidHandleValue(), 2, 0)));
}

// What the device answers to the configuration requests, by request (bare, full).
struct ConfigurationFault {
    const char* what;
    std::function<void(int request, std::span<std::uint8_t> data, std::size_t& count)> change;
};

TEST_F(Descriptors, InconsistentConfigurationAnswersGiveNull) {
    const ConfigurationFault faults[] = {
        {"wTotalLength changes between the requests",
         [](int request, std::span<std::uint8_t> data, std::size_t&) {
             if (request == 2) data[2] += 1;
         }},
        {"the bare request returns 8 bytes",
         [](int request, std::span<std::uint8_t>, std::size_t& count) {
             if (request == 1) count = 8;
         }},
        {"wTotalLength below 9",
         [](int request, std::span<std::uint8_t> data, std::size_t&) {
             if (request == 1) data[2] = 8, data[3] = 0;
         }},
        {"the full request comes back short",
         [](int request, std::span<std::uint8_t>, std::size_t& count) {
             if (request == 2) count -= 1;
         }},
    };
    for (const ConfigurationFault& fault : faults) {
        SCOPED_TRACE(fault.what);
        InstallIntercepted([&](usb::Hub& inner, std::uint32_t port, std::uint16_t wValue, std::uint16_t wIndex,
                               std::span<std::uint8_t> data) -> std::optional<std::size_t> {
            auto count = inner.DescriptorRequest(port, wValue, wIndex, data);
            // The bare request asks for 9 bytes; the configurations here are longer.
            if (count && (wValue >> 8) == 2) fault.change(data.size() == 9 ? 1 : 2, data, *count);
            return count;
        });
        EXPECT_FALSE(Block(GetConfigDescriptor(SwitchHub(), 2, 0)));
        // The port is still identified, with class byte 0 cleared.
        PortAnswer a = QueryPort(SwitchHub(), 3);
        EXPECT_EQ(a.status, PortDevice);
        EXPECT_EQ(a.classBytes[0], 0);
        EXPECT_EQ(a.name, "LaserJet 1020 (database)");  // no printer class, no product string
        switchHub_ = {};
    }
}

// The printer answers string descriptor 0 with German, then US English; what the German
// request gives varies.
TEST_F(Descriptors, ProductStringFallsBackToTheNextLanguage) {
    const Bytes germanAnswers[] = {
        {},                                  // the request fails
        {5, 3, 'X', 0, 0},                   // odd bLength
        {6, 4, 'X', 0, 'Y', 0},              // not a string descriptor
        {8, 3, 'X', 0, 'Y', 0},              // bLength larger than what came
    };
    for (const Bytes& german : germanAnswers) {
        SCOPED_TRACE(german.size());
        InstallIntercepted([&](usb::Hub& inner, std::uint32_t port, std::uint16_t wValue, std::uint16_t wIndex,
                               std::span<std::uint8_t> data) -> std::optional<std::size_t> {
            if (wValue == kStringRequest) {
                const std::uint8_t languages[] = {6, 3, 0x07, 0x04, 0x09, 0x04};
                std::copy(std::begin(languages), std::end(languages), data.begin());
                return sizeof languages;
            }
            if ((wValue >> 8) == 3 && wIndex == 0x0407) {
                if (german.empty()) return std::nullopt;
                std::copy(german.begin(), german.end(), data.begin());
                return german.size();
            }
            return inner.DescriptorRequest(port, wValue, wIndex, data);
        });
        PortAnswer a = QueryPort(SwitchHub(), 3);
        EXPECT_EQ(a.status, PortDevice);
        EXPECT_EQ(a.name, "LaserJet 1020");
        switchHub_ = {};
    }
}

TEST_F(Descriptors, ProductStringInTheFirstLanguageWins) {
    InstallIntercepted([&](usb::Hub& inner, std::uint32_t port, std::uint16_t wValue, std::uint16_t wIndex,
                           std::span<std::uint8_t> data) -> std::optional<std::size_t> {
        if (wValue == kStringRequest) {
            const std::uint8_t languages[] = {6, 3, 0x07, 0x04, 0x09, 0x04};
            std::copy(std::begin(languages), std::end(languages), data.begin());
            return sizeof languages;
        }
        if ((wValue >> 8) == 3 && wIndex == 0x0407) {
            const std::uint8_t drucker[] = {16, 3, 'D', 0, 'r', 0, 0xFC, 0, 'c', 0, 'k', 0, 'e', 0, 'r', 0};
            std::copy(std::begin(drucker), std::end(drucker), data.begin());
            return sizeof drucker;
        }
        return inner.DescriptorRequest(port, wValue, wIndex, data);
    });
    EXPECT_EQ(QueryPort(SwitchHub(), 3).name, "Dr\xC3\xBC" "cker");
}

TEST_F(Descriptors, NoLanguageListMeansNoProductString) {
    InstallIntercepted([&](usb::Hub& inner, std::uint32_t port, std::uint16_t wValue, std::uint16_t wIndex,
                           std::span<std::uint8_t> data) -> std::optional<std::size_t> {
        if (wValue == kStringRequest) return std::nullopt;
        return inner.DescriptorRequest(port, wValue, wIndex, data);
    });
    // The printer keeps its installed description.
    PortAnswer a = QueryPort(SwitchHub(), 3);
    EXPECT_EQ(a.classBytes[0], 7);
    EXPECT_EQ(a.name, "LaserJet 1020 (database)");
}

// A printer whose product string is empty keeps its installed description: an empty
// text would only blank out a good name.
TEST_F(Descriptors, AnEmptyProductStringKeepsThePrintersDescription) {
    InstallIntercepted([&](usb::Hub& inner, std::uint32_t port, std::uint16_t wValue, std::uint16_t wIndex,
                           std::span<std::uint8_t> data) -> std::optional<std::size_t> {
        if ((wValue >> 8) == 3 && (wValue & 0xFF) != 0) {
            const std::uint8_t empty[] = {2, 3};
            std::copy(std::begin(empty), std::end(empty), data.begin());
            return sizeof empty;
        }
        return inner.DescriptorRequest(port, wValue, wIndex, data);
    });
    PortAnswer a = QueryPort(SwitchHub(), 3);
    EXPECT_EQ(a.classBytes[0], 7);
    EXPECT_EQ(a.name, "LaserJet 1020 (database)");
}

// Every description lands in the same library buffer: the text a caller was given is
// good only until the next call, and a call that finds nothing leaves it empty.
TEST_F(Descriptors, DescriptionsShareOneBuffer) {
    InstallTree("switch-on-root-port-3.tree");
    void* hub = SwitchHub();
    const char* keyboard = GetDeviceName(hub, 2);
    ASSERT_NE(keyboard, nullptr);
    EXPECT_STREQ(keyboard, "USB Keyboard");
    const char* printer = GetDeviceName(hub, 3);
    EXPECT_EQ(printer, keyboard);
    EXPECT_STREQ(keyboard, "LaserJet 1020");
    // GetZevirERovStatus looks the description up in the same place.
    EXPECT_EQ(QueryPort(hub, 4).name, "Gamepad");
    EXPECT_STREQ(keyboard, "Gamepad");
}

}  // namespace
}  // namespace zp::testing
