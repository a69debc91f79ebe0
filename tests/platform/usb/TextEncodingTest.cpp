// UTF-8 / UTF-16 conversions and cutting text without splitting a character.
#include <gtest/gtest.h>

#include "platform/usb/TextEncoding.h"

namespace zp::usb {
namespace {

// Feeds table rows and single strings to the conversion functions, with the weight on malformed
// input. Going to UTF-16, each byte that cannot be decoded becomes its own U+FFFD; going to UTF-8
// or sanitizing, the replacement is a question mark.
TEST(TextEncoding, Utf8ToUtf16) {
    struct Case {
        std::string in;
        std::u16string out;
    } cases[] = {
        {"abc", u"abc"},
        {"Caf\xC3\xA9", u"Caf\u00E9"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {"\xC0\xAF", u"\uFFFD\uFFFD"},             // overlong
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},   // an encoded surrogate
        {"a\xE2\x82", u"a\uFFFD\uFFFD"},           // cut short
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8ToUtf16(c.in), c.out) << c.in;
}

TEST(TextEncoding, Utf16ToUtf8AndSanitize) {
    EXPECT_EQ(Utf16ToUtf8(u"Caf\u00E9 \U0001F600"), "Caf\xC3\xA9 \xF0\x9F\x98\x80");
    // A surrogate without its partner becomes one question mark, and the letters around it stay.
    EXPECT_EQ(Utf16ToUtf8(std::u16string{u'a', char16_t(0xDC00), u'b', char16_t(0xD800)}), "a?b?");
    // C3 announces a second byte, but a space follows: only C3 is replaced and the space is kept.
    EXPECT_EQ(SanitizeUtf8("ok \xC3\xA9 \xFF\xC3 end"), "ok \xC3\xA9 ?? end");
}

TEST(TextEncoding, PrefixNeverSplitsACharacter) {
    const std::string text = "ab\xC3\xA9\xF0\x9F\x98\x80";  // 2 + 2 + 4 bytes
    struct Case {
        std::size_t max;
        std::size_t length;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {4, 4}, {7, 4}, {8, 8}, {100, 8}};
    // A limit inside a character falls back to its start: 3 gives 2, and 7 gives 4.
    for (const Case& c : cases) EXPECT_EQ(Utf8PrefixLength(text, c.max), c.length) << c.max;
    EXPECT_EQ(Utf8PrefixLength("\xFF\xFF", 1), 1u);  // stray bytes stand alone
}

}  // namespace
}  // namespace zp::usb
