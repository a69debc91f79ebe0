// The world file is outside input: any bytes must parse to a world that the
// simulator can build every computer's tree from and answer every report of, or be
// refused.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "sim/ComputerTree.h"
#include "sim/Firmware.h"
#include "sim/WorldJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nlohmann::json document = nlohmann::json::parse(data, data + size, nullptr, false);
    if (document.is_discarded()) return 0;
    zp::sim::World world;
    std::string error;
    if (!zp::sim::WorldFromJson(document, world, error)) return 0;
    for (int pc = 1; pc <= 4; ++pc) (void)zp::sim::ComputerTree(world, pc).Signature();
    for (int sw = 0; sw < static_cast<int>(world.switches.size()); ++sw)
        for (std::uint8_t id = 0; id < 12; ++id) {
            std::uint8_t report[5] = {id};
            for (int reader = 0; reader < 4; ++reader) zp::sim::ReadFeatureReport(world, sw, reader, report);
        }
    return 0;
}
