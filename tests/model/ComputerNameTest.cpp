#include <gtest/gtest.h>

#include "model/ComputerName.h"

namespace {

TEST(ComputerNameTest, DefaultNamesCarryTheNumber) {
    EXPECT_EQ(DefaultComputerName(1), "PC 1");
    EXPECT_EQ(DefaultComputerName(4), "PC 4");
    EXPECT_EQ(DefaultComputerName(12), "PC 12");
}

TEST(ComputerNameTest, LongNamesAreCutToWhatCanBeTyped) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""},
        {"Office", "Office"},
        {"12345678", "12345678"},
        {"123456789", "12345678"},
        {"A very long computer name", "A very l"},
        // A two-byte character that would straddle the limit is dropped whole.
        {"Bureau \xC3\xA9t\xC3\xA9", "Bureau "},
        {"Caf\xC3\xA9 Bar", "Caf\xC3\xA9 Ba"},
        // Three-byte character starting at byte 6.
        {"Office\xE2\x82\xAC!", "Office"},
    };
    for (const auto& [name, shortened] : cases) EXPECT_EQ(ShortenComputerName(name), shortened) << name;
}

}  // namespace
