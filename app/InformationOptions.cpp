/*
 * Answers the help and version options from fixed text, using nothing but the arguments and the
 * given stream. A result of 0 means the answer was written and the program should end with that
 * code. With no result nothing was written, and the arguments are left for the normal start.
 */
#include "app/InformationOptions.h"

#include <cstring>

#include "ZellportVersion.h"

namespace {

constexpr const char* kHelpText =
    "usage: Zellport [LEVEL PORT PATH]\n"
    "       Zellport --help | --version\n"
    "Shows the USB sharing switch this computer is cabled to, and moves its devices between\n"
    "the computers. Started without arguments it shows the top switch; LEVEL PORT PATH are\n"
    "what it passes to a copy of itself for a switch behind a switch.\n"
    "\n"
    "Environment:\n"
    "  ZELLPORT_SIM=FILE      run on the simulated world in FILE (see zellport-sim)\n"
    "  ZELLPORT_SIM_PC=N      as computer N (1..4) of that world\n"
    "  ZELLPORT_SYSFS_ROOT    read the USB tree from this copy of /sys\n"
    "  ZELLPORT_CONFIG_DIR    keep Zellport.ini here (default $XDG_CONFIG_HOME/zellport)\n"
    "  ZELLPORT_HELP_DIR      the folder of the manual\n";

}  // namespace

// Only argv[1] is looked at, so "1 2 --help" gives no result, while anything after a leading
// "--help" is ignored.
std::optional<int> AnswerInformationOption(int argc, const char* const* argv, std::FILE* out) {
    if (argc < 2 || argv[1] == nullptr) return std::nullopt;
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        std::fputs(kHelpText, out);
        return 0;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::fprintf(out, "Zellport %s\n", ZELLPORT_VERSION);
        return 0;
    }
    return std::nullopt;
}
