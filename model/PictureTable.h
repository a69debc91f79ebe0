// Every picture the program embeds, once: its resource id, the key the picture list
// finds it by (empty for the pictures drawn by id) and the file it is stored in.
// The picture list and the bitmap painter both read this table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/DeviceKind.h"
#include "platform/gdi/BitmapIds.h"

struct PictureFacts {
    std::int32_t id;
    std::string_view key;
    std::string_view file;
};

// The keyed pictures come first, in picture-list order.
inline constexpr PictureFacts kPictures[] = {
    {130, "DCPU1", "130.bmp"},     {131, "DCPU2", "131.bmp"},     {132, "DCPU3", "132.bmp"},
    {133, "DCPU4", "133.bmp"},     {134, "DCPUPORT", "134.bmp"},  {135, "BCamera", "135.bmp"},
    {136, "RCamera", "136.bmp"},   {137, "BEthernet", "137.bmp"}, {138, "REthernet", "138.bmp"},
    {139, "ECPU1", "139.bmp"},     {140, "ECPU2", "140.bmp"},     {141, "ECPU3", "141.bmp"},
    {142, "ECPU4", "142.bmp"},     {143, "DPORT", "143.bmp"},     {144, "BMouse", "144.bmp"},
    {145, "RMouse", "145.bmp"},    {146, "BGeneric", "146.bmp"},  {147, "RGeneric", "147.bmp"},
    {148, "BJoystick", "148.bmp"}, {149, "RJoystick", "149.bmp"}, {150, "BHub", "150.bmp"},
    {151, "RHub", "151.bmp"},      {152, "BPrinter", "152.bmp"},  {153, "RPrinter", "153.bmp"},
    {154, "BKeyboard", "154.bmp"}, {155, "RKeyboard", "155.bmp"}, {156, "BStorage", "156.bmp"},
    {157, "RStorage", "157.bmp"},  {158, "BScanner", "158.bmp"},  {159, "RScanner", "159.bmp"},
    {160, "BAudio", "160.bmp"},    {161, "RAudio", "161.bmp"},
    {zp::gdi::kBitmapGreyHub, "", "179.bmp"},
    {zp::gdi::kBitmapBlueHub, "", "180.bmp"},
    {zp::gdi::kBitmapDragPrinter, "", "189.bmp"},
    {zp::gdi::kBitmapBackdrop, "", "191.bmp"},
};

// A picture list entry holds a key of at most 19 characters.
inline constexpr std::size_t kPictureKeyCapacity = 20;

inline constexpr std::size_t kPictureCount = std::size(kPictures);

constexpr std::size_t CountKeyedPictures() {
    std::size_t n = 0;
    while (n < kPictureCount && !kPictures[n].key.empty()) ++n;
    return n;
}
inline constexpr std::size_t kKeyedPictureCount = CountKeyedPictures();

constexpr const PictureFacts* FindPictureFacts(std::string_view key) {
    for (const PictureFacts& p : kPictures)
        if (!key.empty() && p.key == key) return &p;
    return nullptr;
}

constexpr const PictureFacts* FindPictureFacts(std::int32_t id) {
    for (const PictureFacts& p : kPictures)
        if (p.id == id) return &p;
    return nullptr;
}

namespace picture_table_checks {

// The resources are stored as <id>.bmp, which is how they are loaded.
constexpr bool FileIsIdDotBmp(const PictureFacts& p) {
    std::int32_t id = p.id;
    std::string_view file = p.file;
    if (id <= 0 || !file.ends_with(".bmp")) return false;
    file.remove_suffix(4);
    for (std::size_t i = file.size(); i-- > 0; id /= 10)
        if (id == 0 || file[i] != '0' + id % 10) return false;
    return id == 0 && !file.empty();
}

constexpr bool IdsAndKeysAreOnce() {
    for (std::size_t i = 0; i < kPictureCount; ++i) {
        if (!FileIsIdDotBmp(kPictures[i])) return false;
        for (std::size_t j = i + 1; j < kPictureCount; ++j) {
            if (kPictures[i].id == kPictures[j].id) return false;
            if (!kPictures[i].key.empty() && kPictures[i].key == kPictures[j].key) return false;
        }
        if (i >= kKeyedPictureCount && !kPictures[i].key.empty()) return false;
        if (kPictures[i].key.size() >= kPictureKeyCapacity) return false;
    }
    return true;
}

// Every kind is drawn blue and, with its port's R mark on, red.
constexpr bool EveryKindHasItsPictures() {
    for (const KindFacts& kind : kKinds) {
        if (kind.pictureKey.empty()) continue;
        if (!kind.pictureKey.starts_with('B')) return false;
        // Keys compared, not pointers: GCC's undefined-behaviour checks make a pointer
        // compared with null no constant expression.
        bool blue = false, red = false;
        for (std::size_t i = 0; i < kKeyedPictureCount; ++i) {
            blue = blue || kPictures[i].key == kind.pictureKey;
            red = red || (kPictures[i].key.starts_with('R') && kPictures[i].key.substr(1) == kind.pictureKey.substr(1));
        }
        if (!blue || !red) return false;
    }
    return true;
}

static_assert(IdsAndKeysAreOnce(), "each picture once, stored as <id>.bmp, keyed ones first");
static_assert(EveryKindHasItsPictures(), "a kind's B and R keys must name pictures");

}  // namespace picture_table_checks
