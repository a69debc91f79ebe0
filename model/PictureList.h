// The application-wide list that maps picture keys to bitmap resources (model/PictureTable.h).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "model/PictureEntry.h"

struct PictureList {
    std::vector<PictureEntry> entries;
};

// Fills the list with the picture table's keyed pictures, in table order. A second
// call rebuilds it rather than growing it.
void BuildPictureList(PictureList& list);

// The resource id of the first entry whose key equals key exactly (case-sensitive);
// 0 when there is none, and the drawing falls back to the empty-port picture.
std::int32_t FindPicture(const PictureList& list, std::string_view key);
