/*
 * Checks that version text parses only as two decimal numbers around one dot, and that an
 * environment variable overrides the system version, which otherwise reads as 5.1.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/system/SystemVersion.h"

namespace {

TEST(SystemVersion, ParsesOnlyDecimalMajorDotMinor) {
    struct Case {
        const char* text;
        std::optional<zp::OsVersion> expected;
    };
    // The part after the dot is a whole number, not a fraction: "4.90" gives minor 90. 99999999999
    // does not fit in 32 bits and is refused.
    const Case cases[] = {
        {"5.1", zp::OsVersion{5, 1}}, {"4.90", zp::OsVersion{4, 90}}, {"10.0", zp::OsVersion{10, 0}},
        {"", std::nullopt},          {"5", std::nullopt},            {"5.", std::nullopt},
        {".1", std::nullopt},        {"a.b", std::nullopt},          {"5.1.2", std::nullopt},
        {"-5.1", std::nullopt},      {"99999999999.1", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(zp::ParseOsVersion(c.text), c.expected) << '"' << c.text << '"';
}

TEST(SystemVersion, EnvironmentOverridesAndBadValuesFallBack) {
    const char* saved = std::getenv("ZELLPORT_OS_VERSION");
    // Copied, because setenv and unsetenv may invalidate the pointer getenv returned.
    std::optional<std::string> keep = saved ? std::optional<std::string>(saved) : std::nullopt;
    ::unsetenv("ZELLPORT_OS_VERSION");
    EXPECT_EQ(zp::SystemVersion(), (zp::OsVersion{5, 1}));
    ::setenv("ZELLPORT_OS_VERSION", "4.10", 1);
    EXPECT_EQ(zp::SystemVersion(), (zp::OsVersion{4, 10}));
    ::setenv("ZELLPORT_OS_VERSION", "junk", 1);
    EXPECT_EQ(zp::SystemVersion(), (zp::OsVersion{5, 1}));
    if (keep) ::setenv("ZELLPORT_OS_VERSION", keep->c_str(), 1); else ::unsetenv("ZELLPORT_OS_VERSION");
}

}  // namespace
