// Reading the words of a zellport-sim command line.
#pragma once

#include <optional>
#include <string>

namespace zp::sim::tool {

std::optional<int> ComputerNumber(const std::string& word);  // 1..4
std::optional<bool> OnOff(const std::string& word);
std::optional<long long> Integer(const std::string& word, long long lo, long long hi);
std::optional<double> Fraction(const std::string& word);    // 0..1

}  // namespace zp::sim::tool
