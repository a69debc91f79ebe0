/*
 * Strict readers for single words: a word is accepted only as a whole, so "3x" is refused rather
 * than read as 3.
 */
#include "sim/tool/Words.h"

#include <charconv>
#include <cstdlib>

namespace zp::sim::tool {

std::optional<long long> Integer(const std::string& word, long long lo, long long hi) {
    long long value = 0;
    // from_chars skips no blanks and takes no plus sign, and a number too large for long long sets
    // ec.
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || ec != std::errc() || end != word.data() + word.size() || value < lo || value > hi)
        return std::nullopt;
    return value;
}

std::optional<int> ComputerNumber(const std::string& word) {
    std::optional<long long> n = Integer(word, 1, 4);
    if (!n) return std::nullopt;
    return static_cast<int>(*n);
}

std::optional<bool> OnOff(const std::string& word) {
    if (word == "on") return true;
    if (word == "off") return false;
    return std::nullopt;
}

std::optional<double> Fraction(const std::string& word) {
    if (word.empty()) return std::nullopt;
    char* end = nullptr;
    double value = std::strtod(word.c_str(), &end);
    // The range test is written as a negation so that "nan", which strtod accepts but which fails
    // every comparison, is refused too.
    if (end != word.c_str() + word.size() || !(value >= 0.0 && value <= 1.0)) return std::nullopt;
    return value;
}

}  // namespace zp::sim::tool
