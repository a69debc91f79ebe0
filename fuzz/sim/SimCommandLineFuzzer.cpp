// zellport-sim's words on a world file: whatever the words, the tool answers with an
// exit code and the world file stays a world.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/ScratchFolder.h"
#include "sim/StateFile.h"
#include "sim/tool/SimCommand.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const zp::fuzz::ScratchFolder scratch;
    static const std::string path = scratch.File("world.json");
    std::string error;
    zp::sim::StateFile(path).Create(zp::sim::NewWorld(4), true, error);
    // Words are separated by zero bytes; "new" is left out so the file is kept.
    std::vector<std::string> words(1);
    for (std::size_t i = 0; i < size && words.size() < 8; ++i) {
        if (data[i] == 0)
            words.emplace_back();
        else
            words.back() += static_cast<char>(data[i]);
    }
    if (!words.empty() && (words[0] == "new" || words[0] == "--world")) return 0;
    std::ostringstream out, err;
    zp::sim::tool::RunSimCommandLine(words, path.c_str(), out, err);
    zp::sim::World world;
    if (!zp::sim::StateFile(path).Load(world, error)) __builtin_trap();
    return 0;
}
