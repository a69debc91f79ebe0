/*
 * Feeds class bytes, subtypes, names and kind codes to the device classification functions and
 * checks the kind and the picture key that come back. The key and the display name are written
 * into fixed-size buffers passed by the caller, so many tests fill the buffer beforehand to tell a
 * write from no write. ClassifyDevice and ClassifyByName run over two tables of hand-written
 * cases, each with its own naming function. The DeviceKindTest tests mostly walk the expected
 * table in the support header, then try codes outside it.
 */
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <string>

#include "model/Classification.h"
#include "tests/support/ExpectedKindsAndPictures.h"

namespace {

struct ClassCase {
    std::array<std::uint8_t, 3> classBytes;  // class, subclass, protocol
    // Decides where the other bytes leave the kind open: class 3 with protocol 0 is a mouse for 2,
    // a joystick for 4 and a keyboard for 6, and class 6 is a scanner for 1 and a camera for 2.
    std::int32_t subtype;
    // Expected to matter only for classes 0 and 255; elsewhere a telling name is there to show
    // that it is ignored.
    const char* name;
    DeviceKind kind;
    const char* key;
};

class ClassifyDeviceTest : public ::testing::TestWithParam<ClassCase> {};

// Case names the same in every build (the default prints the raw bytes of the case,
// pointers included): the expected key, the class bytes, the subtype, the position.
std::string ClassCaseName(const ::testing::TestParamInfo<ClassCase>& info) {
    const ClassCase& c = info.param;
    // Each byte prints as exactly two hex digits, so six characters and the terminator fit: {8, 6,
    // 80} becomes "080650".
    char bytes[16];
    std::snprintf(bytes, sizeof bytes, "%02X%02X%02X", c.classBytes[0], c.classBytes[1], c.classBytes[2]);
    // The position keeps names unique, which GoogleTest requires: the unnamed and the "Widget"
    // rows for class 255 both start BGeneric_FF0000_Subtype0 and differ only in 17 and 20. A
    // negative subtype would put a minus sign into the name, which is not allowed there.
    return std::string(c.key) + "_" + bytes + "_Subtype" + std::to_string(c.subtype) + "_" +
           std::to_string(info.index);
}

TEST_P(ClassifyDeviceTest, GivesKindAndBaseKey) {
    const ClassCase& c = GetParam();
    // Filled beforehand so that a generic result has to write "BGeneric" too, not just leave the
    // buffer as it was.
    zp::FixedString<21> key = "untouched";
    EXPECT_EQ(ClassifyDevice(c.classBytes, c.subtype, c.name, key), c.kind);
    EXPECT_EQ(key, c.key);
}

// Rows whose name disagrees with the expected kind mark the limits of the name fallback: {2, 2, 1}
// stays generic although it is called "Ethernet adapter", while {255, 1, 1} becomes a scanner
// through "Photo scanner".
INSTANTIATE_TEST_SUITE_P(
    ClassBytes, ClassifyDeviceTest,
    ::testing::Values(
        ClassCase{{1, 1, 0}, 0, "", KindAudio, "BAudio"},
        ClassCase{{2, 6, 7}, 0, "", KindEthernet, "BEthernet"},
        ClassCase{{2, 2, 1}, 0, "Ethernet adapter", KindGeneric, "BGeneric"},
        ClassCase{{3, 1, 1}, 0, "", KindKeyboard, "BKeyboard"},
        ClassCase{{3, 0, 0}, 6, "", KindKeyboard, "BKeyboard"},
        ClassCase{{3, 1, 2}, 0, "", KindMouse, "BMouse"},
        ClassCase{{3, 0, 0}, 2, "", KindMouse, "BMouse"},
        ClassCase{{3, 0, 0}, 4, "", KindJoystick, "BJoystick"},
        ClassCase{{3, 0, 0}, 5, "Joystick", KindGeneric, "BGeneric"},
        // Protocol wins over the subtype: a boot keyboard that reports a mouse usage.
        ClassCase{{3, 1, 1}, 2, "", KindKeyboard, "BKeyboard"},
        ClassCase{{6, 1, 1}, 1, "", KindScanner, "BScanner"},
        ClassCase{{6, 1, 1}, 2, "", KindCamera, "BCamera"},
        ClassCase{{6, 1, 1}, 3, "Scanner", KindGeneric, "BGeneric"},
        ClassCase{{7, 1, 2}, 0, "", KindPrinter, "BPrinter"},
        ClassCase{{8, 6, 80}, 0, "", KindStorage, "BStorage"},
        ClassCase{{9, 0, 0}, 0, "", KindHub, "BHub"},
        // Vendor-specific and unspecified classes fall back to the name.
        ClassCase{{0, 0, 0}, 0, "", KindGeneric, "BGeneric"},
        ClassCase{{255, 0, 0}, 0, "", KindGeneric, "BGeneric"},
        ClassCase{{0, 0, 0}, 0, "Laser Printer", KindPrinter, "BPrinter"},
        ClassCase{{255, 1, 1}, 0, "Photo scanner", KindScanner, "BScanner"},
        ClassCase{{255, 0, 0}, 0, "Widget", KindGeneric, "BGeneric"},
        // Any other class ignores the name.
        ClassCase{{4, 0, 0}, 0, "Printer", KindGeneric, "BGeneric"},
        ClassCase{{5, 0, 0}, 0, "Hub", KindGeneric, "BGeneric"},
        ClassCase{{10, 0, 0}, 0, "Storage", KindGeneric, "BGeneric"},
        ClassCase{{224, 1, 1}, 0, "Audio", KindGeneric, "BGeneric"}),
    ClassCaseName);

struct NameCase {
    const char* name;
    DeviceKind kind;
    const char* key;
};

class ClassifyByNameTest : public ::testing::TestWithParam<NameCase> {};

// The name itself, letters and digits only, then the position.
std::string NameCaseName(const ::testing::TestParamInfo<NameCase>& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p) {
        // Bytes from 0x80 up are negative where char is signed, and passing a negative value to
        // isalnum is undefined. The range test also keeps the result independent of the locale, so
        // "Sca\xC3\xB1" becomes "Sca__" before the position is added.
        const unsigned char c = static_cast<unsigned char>(*p);
        name += c < 0x80 && std::isalnum(c) ? static_cast<char>(c) : '_';
    }
    // The position separates names that differ only in replaced characters, and the empty name
    // becomes "Empty_16".
    return (name.empty() ? std::string("Empty") : name) + "_" + std::to_string(info.index);
}

TEST_P(ClassifyByNameTest, FirstKeywordInTableOrderWins) {
    const NameCase& c = GetParam();
    zp::FixedString<21> key;
    EXPECT_EQ(ClassifyByName(c.name, key), c.kind);
    EXPECT_EQ(key, c.key);
}

// The mixed names pin the order of the keywords: hub before printer, storage before scanner, mouse
// before keyboard, and audio before ethernet and camera. Reordering the keywords changes the kind
// of such devices.
INSTANTIATE_TEST_SUITE_P(
    Keywords, ClassifyByNameTest,
    ::testing::Values(
        // Table order, not position in the name, decides.
        NameCase{"Printer with Hub", KindHub, "BHub"},
        NameCase{"Hub Printer", KindHub, "BHub"},
        NameCase{"Scanner Storage", KindStorage, "BStorage"},
        NameCase{"Keyboard with Mouse pad", KindMouse, "BMouse"},
        NameCase{"Audio Ethernet Camera", KindAudio, "BAudio"},
        // Case does not matter; "Scan" keys as the scanner.
        NameCase{"LASER PRINTER", KindPrinter, "BPrinter"},
        NameCase{"laser printer", KindPrinter, "BPrinter"},
        NameCase{"flatbed scanner", KindScanner, "BScanner"},
        NameCase{"SCAN", KindScanner, "BScanner"},
        NameCase{"web camera", KindCamera, "BCamera"},
        NameCase{"joystick", KindJoystick, "BJoystick"},
        NameCase{"Keyboard", KindKeyboard, "BKeyboard"},
        NameCase{"Gigabit ethernet", KindEthernet, "BEthernet"},
        NameCase{"usb storage", KindStorage, "BStorage"},
        // Keywords must be whole substrings; near misses and non-ASCII letters stay generic.
        NameCase{"Prin ter", KindGeneric, "BGeneric"},
        NameCase{"Sca\xC3\xB1", KindGeneric, "BGeneric"},
        NameCase{"", KindGeneric, "BGeneric"}),
    NameCaseName);

constexpr std::int32_t kUnknownKind = zp::expected::kFirstUnknownKind;

TEST(DeviceKindTest, NormaliseKindKeepsKnownCodesOnly) {
    for (const auto& kind : zp::expected::kKinds) EXPECT_EQ(NormaliseKind(kind.code), kind.code);
    // Covers both sides of the known range and the ends of the integer type; all of them must fall
    // back to the generic kind.
    for (std::int32_t code : {-1, kUnknownKind, 15, 16, 255, INT32_MIN, INT32_MAX}) {
        EXPECT_EQ(NormaliseKind(code), KindGeneric) << code;
    }
}

TEST(DeviceKindTest, EveryKindHasItsDisplayNameWithItsBlanksAndItsKey) {
    for (const auto& kind : zp::expected::kKinds) {
        // A kind with an empty expected display name must leave the device's own name in place, so
        // the buffer starts with one.
        zp::FixedString<255> name = "own name";
        KindDisplayName(kind.code, name);
        EXPECT_EQ(name, kind.displayName.empty() ? "own name" : kind.displayName) << kind.code;
        // Unlike the display name, the key is written for each kind in the table: an empty
        // expected key means the buffer must be cleared.
        zp::FixedString<21> key = "untouched";
        KindPictureKey(kind.code, key);
        EXPECT_EQ(key, kind.pictureKey) << kind.code;
    }
}

// A name holding a kind's keyword anywhere, in any case, gives that kind.
TEST(DeviceKindTest, EveryKeywordGivesItsKind) {
    for (const auto& kind : zp::expected::kKinds) {
        // Kinds without a keyword cannot be reached through a name.
        if (kind.nameKeyword.empty()) continue;
        std::string lower(kind.nameKeyword);
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The surrounding text must not contain a keyword itself, or that one could win by table
        // order.
        for (const std::string& name : {"Quillon " + lower + " 2", std::string(kind.nameKeyword)}) {
            zp::FixedString<21> key;
            EXPECT_EQ(ClassifyByName(name, key), kind.code) << name;
            EXPECT_EQ(key, kind.pictureKey) << name;
        }
    }
}

// A match needs exactly one prefix letter, B or R, followed by the kind's whole key text in the
// same case. The default printer accepts the printer's key, and KindNone matches nothing, not even
// a bare "B".
TEST(DeviceKindTest, AKindsKeyIsItsBlueOrRedPictureOnly) {
    const struct {
        const char* key;
        DeviceKind kind;
        bool matches;
    } cases[] = {
        {"BPrinter", KindPrinter, true},  {"RPrinter", KindPrinter, true},     {"BPrinter", KindDefaultPrinter, true},
        {"XPrinter", KindPrinter, false}, {"BPrinterX", KindPrinter, false},   {"BPrinte", KindPrinter, false},
        {"bPrinter", KindPrinter, false}, {"RScanner", KindPrinter, false},    {"RScanner", KindScanner, true},
        {"", KindNone, false},            {"B", KindNone, false},              {"", KindPrinter, false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsKeyOfKind(c.key, c.kind), c.matches) << c.key << " " << c.kind;
}

TEST(DeviceKindTest, TextsOutsideTheTableLeaveTheBufferAlone) {
    zp::FixedString<255> name = "own name";
    zp::FixedString<21> key = "BMouse";
    // The same two buffers go through all these calls, so a write by any of them still shows in
    // the checks below.
    for (std::int32_t kind : {-1, kUnknownKind, 100}) {
        KindDisplayName(kind, name);
        KindPictureKey(kind, key);
    }
    KindDisplayName(KindNone, name);
    EXPECT_EQ(name, "own name");
    EXPECT_EQ(key, "BMouse");

    // KindNone has no display name but does have a key, the empty one, so this call clears the
    // buffer. It has to follow the check that the key is still "BMouse".
    KindPictureKey(KindNone, key);
    EXPECT_TRUE(key.empty());
    KindPictureKey(KindDefaultPrinter, key);
    EXPECT_EQ(key, "BPrinter");
}

}  // namespace
