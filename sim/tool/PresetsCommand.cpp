/*
 * Lists the device presets, one to a line, and refuses any argument.
 */
#include <iomanip>
#include <ostream>

#include "sim/PresetCatalog.h"
#include "sim/tool/SimCommand.h"

namespace zp::sim::tool {

int RunPresets(Invocation& call) {
    if (!call.args.empty()) {
        call.err << "zellport-sim presets: takes no arguments\n";
        return kUsage;
    }
    // The width applies to the name alone; a name longer than 16 characters is not cut but pushes
    // its summary to the right.
    for (const Preset& p : PlugPresets())
        call.out << std::left << std::setw(16) << p.name << p.summary << "\n";
    return kDone;
}

}  // namespace zp::sim::tool
