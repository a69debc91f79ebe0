// Zellport --help and --version: answered before Qt starts or the command line is read
// as the program's own three tokens, so they work without a display.
#pragma once

#include <cstdio>
#include <optional>

// When the first argument asks for help or the version, prints the answer to out and
// gives the exit code; otherwise none, and the start goes on.
std::optional<int> AnswerInformationOption(int argc, const char* const* argv, std::FILE* out);
