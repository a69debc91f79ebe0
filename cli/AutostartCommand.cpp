// zellportctl autostart on|off: Zellport started at login through the user's XDG
// autostart entry, or not.
#include <ostream>

#include "cli/AutostartEntry.h"
#include "cli/CommandWords.h"
#include "cli/CtlCommand.h"

namespace zp::cli {

// Checks the word, finds the entry's path, then writes or removes the entry. A wrong word is a
// usage error; a missing home folder or a failed file operation returns kCtlFailed with the reason
// on err.
int RunAutostart(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1 || (args[0] != "on" && args[0] != "off"))
        return UsageError(err, "autostart", "needs on or off");
    const std::string path = AutostartEntryPath();
    if (path.empty()) {
        err << "zellportctl autostart: neither XDG_CONFIG_HOME nor HOME names a folder\n";
        return kCtlFailed;
    }
    std::string why;
    if (args[0] == "on") {
        if (!WriteAutostartEntry(path, AutostartEntryText(ZellportProgramPath()), why)) {
            err << "zellportctl autostart: " << why << "\n";
            return kCtlFailed;
        }
        out << "Zellport starts at login (" << path << ")\n";
        return kCtlDone;
    }
    // What gets here is "off", since the first check let only two words through. Removing an
    // absent entry succeeds too, and wasThere only picks the sentence printed.
    bool wasThere = false;
    if (!RemoveAutostartEntry(path, wasThere, why)) {
        err << "zellportctl autostart: " << why << "\n";
        return kCtlFailed;
    }
    out << (wasThere ? "Zellport no longer starts at login (" + path + " removed)\n"
                     : "Zellport did not start at login; nothing to remove\n");
    return kCtlDone;
}

}  // namespace zp::cli
