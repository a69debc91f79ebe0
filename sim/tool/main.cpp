/*
 * Passes the words after the program name, and ZELLPORT_SIM if set, to RunSimCommandLine.
 */
#include <cstdlib>
#include <iostream>

#include "sim/tool/SimCommand.h"

int main(int argc, char** argv) {
    std::vector<std::string> words(argv + 1, argv + argc);
    return zp::sim::tool::RunSimCommandLine(words, std::getenv("ZELLPORT_SIM"), std::cout, std::cerr);
}
