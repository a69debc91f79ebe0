/*
 * Tables of names and characters pin what a computer may be called. CheckName takes the typed
 * text, the computer's index, the four current names and whether the instance is cascaded, and
 * gives back a refusal and the trimmed text. IsNameCharacter judges single characters as they are
 * typed, so a name can pass one check and fail the other.
 */
#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "res/strings/StringTable.h"
#include "view/NameRules.h"

namespace {

using zp::view::CheckName;

TEST(NameRules, RefusalsInTheirOrderAndTheTrimmedName) {
    using Names = std::array<std::string_view, 4>;
    // A refusal of 0 means the name is accepted; otherwise it is the string number of the message.
    // The kept text is compared for refused names too, so trimming shows even then.
    struct Case {
        std::string_view text;
        int pc;
        Names names;
        bool belowTop;
        std::uint32_t refusal;
        std::string_view kept;
    };
    const Names plain{"PC 1", "PC 2", "PC 3", "PC 4"};
    const Case cases[] = {
        {"", 0, plain, false, zp::res::kIdsEnterValidName, ""},
        {"  Lab 2 ", 1, plain, false, 0, "Lab 2"},
        {"pc 3", 0, plain, false, zp::res::kIdsNameExists, "pc 3"},      // another's name in other case
        {"PC 1", 0, plain, false, 0, "PC 1"},                            // its own name is no duplicate
        {"host pc", 2, plain, false, zp::res::kIdsEnterOtherName, "host pc"},
        {"Host PC", 2, Names{"PC 1", "PC 2", "HOST PC", "PC 4"}, false, 0, "Host PC"},  // keeps its label
        {"HOST PC", 1, Names{"PC 1", "PC 2", "HOST PC", "PC 4"}, false, zp::res::kIdsEnterOtherName, "HOST PC"},
        {"hub", 0, plain, true, zp::res::kIdsEnterOtherName, "hub"},
        {"hub", 0, plain, false, 0, "hub"},  // only a cascaded instance has the hub tile
        {"    ", 0, plain, false, zp::res::kIdsEnterProperName, ""},
        {"-,.", 0, plain, false, zp::res::kIdsEnterProperName, "-,."},
        {"\xc3\xa9t\xc3\xa9", 0, Names{"PC 1", "\xc3\x89T\xc3\x89", "PC 3", "PC 4"}, false, zp::res::kIdsNameExists,
         "\xc3\xa9t\xc3\xa9"},  // names from the file compare by character
    };
    for (const Case& c : cases) {
        const zp::view::NameCheck check = CheckName(c.text, c.pc, c.names, c.belowTop);
        EXPECT_EQ(check.refusal, c.refusal) << "'" << c.text << "'";
        EXPECT_EQ(check.text, c.kept) << "'" << c.text << "'";
    }
}

TEST(NameRules, TypedCharactersAreLettersDigitsAndMarksOfAnyScriptSpaceAndBackspace) {
    // The list reaches past ASCII to an accented letter, an Arabic-Indic digit, a vowel mark and a
    // letter beyond 16 bits.
    for (char32_t c : {U'a', U'Z', U'0', U'9', U' ', U'\b', U'\u00e9', U'\u0660', U'\u4eac', U'\u093f', U'\U00010400'})
        EXPECT_TRUE(zp::view::IsNameCharacter(c)) << int(c);
    // The no-break space U+00A0 is refused although the plain space is allowed.
    for (char32_t c : {U',', U'-', U'_', U'.', U'\t', U'\r', char32_t(27), char32_t(127), U'\u00a0', U'\u20ac',
                       U'\U0001F600'}) {
        EXPECT_FALSE(zp::view::IsNameCharacter(c)) << int(c);
    }
}

}  // namespace
