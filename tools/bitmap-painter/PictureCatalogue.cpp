/*
 * Holds the drawing recipes as a constant table and hands it out as a read-only span. The compiler
 * compares its ids with those of kPictures, position by position. Code that walks the catalogue
 * can therefore use the same index in both tables, as the painter's main does to find a recipe's
 * file name.
 */
#include "PictureCatalogue.h"

#include "model/PictureTable.h"

namespace zp::tools {

namespace {

// Fields are given by position, so a row that sets the depth must also write the numeral before
// it, as 179 does with 0, 8. Rows that stop earlier get numeral 0 and 24 bits. A new row belongs
// at the position its id has in kPictures.
constexpr PictureRecipe kRecipes[] = {
    {130, 72, 72, Subject::Monitor, kMonitorGrey, 1},
    {131, 72, 72, Subject::Monitor, kMonitorGrey, 2},
    {132, 72, 72, Subject::Monitor, kMonitorGrey, 3},
    {133, 72, 72, Subject::Monitor, kMonitorGrey, 4},
    {134, 56, 55, Subject::PlainDisc, kDiscGrey},
    {135, 53, 53, Subject::Camera, kDiscBlue},
    {136, 53, 52, Subject::Camera, kDiscRed},
    {137, 56, 55, Subject::Ethernet, kDiscBlue},
    {138, 53, 53, Subject::Ethernet, kDiscRed},
    {139, 72, 72, Subject::Monitor, kMonitorBlue, 1},
    {140, 72, 72, Subject::Monitor, kMonitorBlue, 2},
    {141, 72, 72, Subject::Monitor, kMonitorBlue, 3},
    {142, 72, 72, Subject::Monitor, kMonitorBlue, 4},
    {143, 56, 54, Subject::PlainDisc, kDiscBlue},
    {144, 56, 54, Subject::Mouse, kDiscBlue},
    {145, 53, 52, Subject::Mouse, kDiscRed},
    {146, 56, 55, Subject::Generic, kDiscBlue},
    {147, 53, 52, Subject::Generic, kDiscRed},
    {148, 56, 55, Subject::Joystick, kDiscBlue},
    {149, 53, 52, Subject::Joystick, kDiscRed},
    {150, 51, 52, Subject::Hub, kDiscBlue},
    {151, 53, 52, Subject::Hub, kDiscRed},
    {152, 54, 54, Subject::Printer, kDiscBlue},
    {153, 53, 53, Subject::Printer, kDiscRed},
    {154, 54, 53, Subject::Keyboard, kDiscBlue},
    {155, 53, 54, Subject::Keyboard, kDiscRed},
    {156, 55, 56, Subject::Storage, kDiscBlue},
    {157, 53, 52, Subject::Storage, kDiscRed},
    {158, 52, 52, Subject::Scanner, kDiscBlue},
    {159, 53, 53, Subject::Scanner, kDiscRed},
    {160, 54, 53, Subject::Audio, kDiscBlue},
    {161, 53, 54, Subject::Audio, kDiscRed},
    {179, 32, 32, Subject::Hub, kDiscGrey, 0, 8},
    {180, 51, 52, Subject::Hub, kDiscBlue},      // the same picture as 150
    {189, 54, 54, Subject::Printer, kDiscBlue},  // the same picture as 152
    {191, 71, 72, Subject::Backdrop, kBackdropWhite, 0, 4},
};

// The count is compared first, so the loop never indexes past the end of kRecipes. A swapped,
// missing or extra row stops the build instead of giving a picture another one's file name.
constexpr bool RecipesFollowThePictureTable() {
    if (std::size(kRecipes) != kPictureCount) return false;
    for (std::size_t i = 0; i < kPictureCount; ++i)
        if (kRecipes[i].id != kPictures[i].id) return false;
    return true;
}
static_assert(RecipesFollowThePictureTable(), "one recipe per picture of the table, in its order");

}  // namespace

// The span refers to static storage, so it stays valid for the whole run and nobody frees it.
std::span<const PictureRecipe> Catalogue() { return kRecipes; }

}  // namespace zp::tools
