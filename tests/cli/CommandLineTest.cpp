// zellportctl's command line as a whole: the --help layout the manual page and the
// completion read, and which commands run without a switch.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/CtlCommand.h"

namespace zp::cli {
namespace {

std::string Help() {
    std::ostringstream out, err;
    EXPECT_EQ(RunCtlCommandLine({"--help"}, out, err), kCtlDone);
    return out.str();
}

TEST(CtlCommandLine, HelpListsEachCommandWithItsTextInOneColumn) {
    const std::string help = Help();
    for (const char* lines : {
             "\n  status [--json]            the switch values decoded, and what this computer sees on each port\n",
             "\n  assign PORT PC [--json]    give the device on PORT to computer PC, as dragging it onto PC's tile:\n"
             "                             the switch connects the port to PC, and PC is recorded as its owner\n",
             // A usage line too long for the column has a line of its own.
             "\n  default-printer PORT [--json]\n"
             "                             make the printer on PORT the default USB printer, which follows\n",
             "\n  autostart on|off           start Zellport when you log in (the XDG autostart entry), or not\n\n",
         }) {
        EXPECT_NE(help.find(lines), std::string::npos) << lines << "\nin:\n" << help;
    }
}

TEST(CtlCommandLine, OnlyAutostartAndInformationRunWithoutASwitch) {
    const std::pair<std::vector<std::string>, bool> cases[] = {
        {{"autostart", "on"}, true}, {{"--help"}, true},  {{"help"}, true},    {{"--version"}, true},
        {{"status"}, false},         {{"watch"}, false},  {{"bogus"}, false},  {{}, false},
    };
    for (const auto& [words, noSwitch] : cases)
        EXPECT_EQ(NeedsNoSwitch(words), noSwitch) << (words.empty() ? "(nothing)" : words[0]);
}

}  // namespace
}  // namespace zp::cli
