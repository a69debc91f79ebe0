// The class-bytes walk and the string descriptor rules on raw bytes.
#include <gtest/gtest.h>

#include <vector>

#include "usbtopo/ClassBytes.h"
#include "usbtopo/StringDescriptors.h"

namespace zp::usbtopo {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Bytes3 = std::array<std::uint8_t, 3>;

// The total-length bytes stay 0 even when Join puts more descriptors behind this header, so the
// cases that expect an interface hold only if the walk is bounded by the bytes handed in.
Bytes Config(std::uint8_t iConfiguration = 0) { return {9, 2, 0, 0, 1, 1, iConfiguration, 0x80, 50}; }
// Subclass 0x11 and protocol 0x22 are the same in every interface, so the class byte alone tells
// which one the walk took.
Bytes Interface(std::uint8_t cls, std::uint8_t iInterface = 0, std::uint8_t length = 9) {
    Bytes d = {length, 4, 0, 0, 0, cls, 0x11, 0x22, iInterface};
    // Padding keeps the real size equal to bLength, so the next joined descriptor starts where a
    // step of bLength lands: length 11 adds two zero bytes after the usual nine.
    d.resize(length < 9 ? 9 : length, 0);
    d[0] = length;
    return d;
}
Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The serial number index alone decides whether the device counts as having strings.
Bytes3 Walk(bool strings, const Bytes& configuration) {
    usb::DeviceDescriptor d;
    d.iSerialNumber = strings ? 3 : 0;
    // The 0xEE filler shows whether the walk wrote anything; a result of zeros would mean it had
    // cleared the bytes.
    std::uint8_t out[3] = {0xEE, 0xEE, 0xEE};
    DeriveClassBytes(d, configuration, out);
    return {out[0], out[1], out[2]};
}

// Without strings each accepted interface overwrites the one before: classes 5, 6, 7 with a
// 10-byte descriptor for 6 stop there and leave 5. With strings the same length is skipped, and
// the first accepted interface gives the answer.
TEST(ClassBytesWalk, Rules) {
    const Bytes3 untouched = {0xEE, 0xEE, 0xEE};
    const Bytes endpoint = {7, 5, 0x81, 3, 8, 0, 10};
    struct Case {
        const char* what;
        bool strings;
        Bytes configuration;
        Bytes3 expected;
    } cases[] = {
        {"with strings the first interface", true, Join({Config(), Interface(1), endpoint, Interface(2)}),
         {1, 0x11, 0x22}},
        {"without strings the last interface", false, Join({Config(), Interface(1), endpoint, Interface(2)}),
         {2, 0x11, 0x22}},
        {"an 11-byte interface qualifies", true, Join({Config(), Interface(5, 0, 11)}), {5, 0x11, 0x22}},
        {"a 10-byte interface is stepped over with strings", true,
         Join({Config(), Interface(5, 0, 10), Interface(6)}), {6, 0x11, 0x22}},
        {"a 10-byte interface ends the walk without strings", false,
         Join({Config(), Interface(5), Interface(6, 0, 10), Interface(7)}), {5, 0x11, 0x22}},
        {"an interface string ends the walk without strings", false,
         Join({Config(), Interface(5), Interface(6, 2), Interface(7)}), {5, 0x11, 0x22}},
        {"an interface string does not matter with strings", true, Join({Config(), Interface(6, 2)}),
         {6, 0x11, 0x22}},
        {"a configuration string ends the walk at once", false, Join({Config(4), Interface(5)}), untouched},
        {"no interface at all", false, Join({Config(), endpoint}), untouched},
        {"bLength 0 ends the walk", false, Join({Config(), Bytes{0, 4, 0, 0}, Interface(5)}), untouched},
        {"bLength 1 ends the walk", true, Join({Config(), Bytes{1, 4}, Interface(5)}), untouched},
        {"a descriptor past the end is not read", true, Join({Config(), Bytes{9, 4, 0, 0, 0, 5}}), untouched},
        {"a single trailing byte is no descriptor", false, Join({Config(), Interface(5), Bytes{9}}),
         {5, 0x11, 0x22}},
        {"empty", true, Bytes{}, untouched},
    };
    for (const Case& c : cases) EXPECT_EQ(Walk(c.strings, c.configuration), c.expected) << c.what;
}

TEST(StringDescriptorRules, Validity) {
    struct Case {
        Bytes data;
        // Kept apart from the size of data, so a row can claim fewer or more bytes than the buffer
        // has.
        std::size_t transferred;
        bool valid;
    } cases[] = {
        {{2, 3}, 2, true},                 // empty string
        {{4, 3, 'A', 0}, 4, true},
        {{4, 3, 'A', 0}, 1, false},        // fewer than 2 bytes
        {{4, 2, 'A', 0}, 4, false},        // not type 3
        {{5, 3, 'A', 0, 'B'}, 5, false},   // odd bLength
        {{6, 3, 'A', 0, 0, 0}, 4, false},  // bLength says more than came
        {{2, 3, 'A', 0}, 4, false},        // bLength says less than came
        {{4, 3}, 4, false},                // more claimed than the buffer holds
    };
    // The cast makes bLength print as a number; a std::uint8_t would stream as a character.
    for (const Case& c : cases)
        EXPECT_EQ(IsValidStringDescriptor(c.data, c.transferred), c.valid) << int(c.data[0]) << "/" << c.transferred;
}

// Two header bytes precede little-endian 16-bit units, so bLength 10 carries four: 'a', 0xD83D
// with 0xDE00, which join into one four-byte UTF-8 character, and a lone 0xD800 that becomes '?'.
TEST(StringDescriptorRules, LanguagesAndText) {
    // The order of the list must survive, since product strings are tried language by language.
    EXPECT_EQ(LanguageIds(Bytes{6, 3, 0x09, 0x04, 0x07, 0x04}), (std::vector<std::uint16_t>{0x0409, 0x0407}));
    EXPECT_EQ(LanguageIds(Bytes{2, 3}), std::vector<std::uint16_t>{});
    // A surrogate pair, and an unpaired one marked like an unmappable character.
    EXPECT_EQ(StringDescriptorText(Bytes{10, 3, 'a', 0, 0x3D, 0xD8, 0x00, 0xDE, 0x00, 0xD8}),
              "a\xF0\x9F\x98\x80?");
}

}  // namespace
}  // namespace zp::usbtopo
