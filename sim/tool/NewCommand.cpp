/*
 * Creates a world file from the options of the new subcommand, with four computers unless told
 * otherwise. All words are read before Create is called, so a wrong option leaves the file alone.
 */
#include <ostream>

#include "sim/StateFile.h"
#include "sim/tool/SimCommand.h"
#include "sim/tool/Words.h"

namespace zp::sim::tool {

int RunNew(Invocation& call) {
    int computers = 4;
    bool force = false;
    for (std::size_t i = 0; i < call.args.size(); ++i) {
        const std::string& a = call.args[i];
        if (a == "--force") {
            force = true;
        } else if (a == "--computers" && i + 1 < call.args.size()) {
            // The increment consumes the number, so the loop does not read it again as an option.
            // A --computers at the very end has no number and falls through to the unexpected-word
            // message. If it is repeated, the last number wins.
            std::optional<int> n = ComputerNumber(call.args[++i]);
            if (!n) {
                call.err << "zellport-sim new: --computers takes 1..4\n";
                return kUsage;
            }
            computers = *n;
        } else {
            call.err << "zellport-sim new: unexpected '" << a << "' (usage: new [--computers N] [--force])\n";
            return kUsage;
        }
    }
    std::string error;
    if (!StateFile(call.worldPath).Create(NewWorld(computers), force, error)) {
        call.err << "zellport-sim new: " << error << "\n";
        return kFailed;
    }
    call.out << "new world with " << computers << " computer" << (computers == 1 ? "" : "s") << " in "
             << call.worldPath << "\n";
    return kDone;
}

}  // namespace zp::sim::tool
