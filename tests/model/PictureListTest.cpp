#include <gtest/gtest.h>

#include "model/PictureList.h"

namespace {

TEST(PictureListTest, HoldsTheFixedKeysInResourceOrder) {
    PictureList list;
    BuildPictureList(list);
    ASSERT_EQ(list.entries.size(), 32u);
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        EXPECT_EQ(list.entries[i].resourceId, 130 + static_cast<std::int32_t>(i));
    }
    const std::pair<const char*, std::int32_t> samples[] = {
        {"DCPU1", 130}, {"DCPUPORT", 134}, {"BCamera", 135}, {"REthernet", 138}, {"ECPU1", 139},
        {"ECPU4", 142}, {"DPORT", 143},    {"BGeneric", 146}, {"RHub", 151},     {"BPrinter", 152},
        {"RKeyboard", 155}, {"BScanner", 158}, {"RAudio", 161},
    };
    for (const auto& [key, id] : samples) EXPECT_EQ(FindPicture(list, key), id) << key;
}

TEST(PictureListTest, FindPictureMatchesWholeKeyExactly) {
    PictureList list;
    BuildPictureList(list);
    for (const char* key : {"", "bprinter", "BPRINTER", "BPrint", "BPrinter ", "BPrinterX", "RCPU1", "Printer"}) {
        EXPECT_EQ(FindPicture(list, key), 0) << '"' << key << '"';
    }
    EXPECT_EQ(FindPicture(PictureList{}, "DPORT"), 0);
}

TEST(PictureListTest, RebuildingDoesNotGrowTheList) {
    PictureList list;
    BuildPictureList(list);
    BuildPictureList(list);
    EXPECT_EQ(list.entries.size(), 32u);
}

}  // namespace
