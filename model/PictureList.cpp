/*
 * Copies the table's keyed pictures into a list and searches it linearly; until BuildPictureList
 * has filled the list, FindPicture returns 0 for every key.
 */
#include "model/PictureList.h"

#include "model/PictureTable.h"

void BuildPictureList(PictureList& list) {
    list.entries.clear();
    list.entries.reserve(kKeyedPictureCount);
    for (std::size_t i = 0; i < kKeyedPictureCount; ++i) list.entries.push_back({kPictures[i].key, kPictures[i].id});
}

std::int32_t FindPicture(const PictureList& list, std::string_view key) {
    for (const PictureEntry& entry : list.entries) {
        if (entry.key == key) return entry.resourceId;
    }
    return 0;
}
