/*
 * Compares the built picture list with the table of expected pictures, then tests lookup by key.
 * An entry pairs a key with a resource id, and FindPicture answers 0 when no key matches.
 */
#include <gtest/gtest.h>

#include "model/PictureList.h"
#include "tests/support/ExpectedKindsAndPictures.h"

namespace {

TEST(PictureListTest, HoldsTheFixedKeysInResourceOrder) {
    PictureList list;
    BuildPictureList(list);
    // Stops the test on a wrong size, since the loop below indexes entries by position and could
    // run past the end.
    ASSERT_EQ(list.entries.size(), zp::expected::KeyedPictureCount());
    // Counts keyed pictures only; a picture without a key is skipped and does not advance it.
    std::size_t position = 0;
    for (const auto& picture : zp::expected::kPictures) {
        if (picture.key.empty()) {  // drawn by id: never in the list
            for (const PictureEntry& entry : list.entries) EXPECT_NE(entry.resourceId, picture.id);
            continue;
        }
        EXPECT_EQ(list.entries[position].key, picture.key) << position;
        EXPECT_EQ(list.entries[position].resourceId, picture.id) << position;
        EXPECT_EQ(FindPicture(list, picture.key), picture.id) << picture.key;
        ++position;
    }
}

TEST(PictureListTest, FindPictureMatchesWholeKeyExactly) {
    PictureList list;
    BuildPictureList(list);
    // Near misses on real keys: other case, a missing letter, a trailing space, an extra letter.
    // The empty key must miss too.
    for (const char* key : {"", "bprinter", "BPRINTER", "BPrint", "BPrinter ", "BPrinterX", "RCPU1", "Printer"}) {
        EXPECT_EQ(FindPicture(list, key), 0) << '"' << key << '"';
    }
    EXPECT_EQ(FindPicture(PictureList{}, "DPORT"), 0);
}

TEST(PictureListTest, RebuildingDoesNotGrowTheList) {
    PictureList list;
    BuildPictureList(list);
    // The second build has to replace the entries; appending would double the size.
    BuildPictureList(list);
    EXPECT_EQ(list.entries.size(), zp::expected::KeyedPictureCount());
}

}  // namespace
