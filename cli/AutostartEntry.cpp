/*
 * Builds, writes and removes the desktop entry that starts Zellport at login. The path comes from
 * the environment, the program from the running executable's own folder, and the text is made from
 * that program with its Exec value quoted. Writing creates missing folders first and then swaps a
 * finished temporary file into place. The functions share no state; a failed write or removal
 * comes back as false with the reason in why.
 */
#include "cli/AutostartEntry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace zp::cli {
namespace {

bool MakeFolders(const std::string& folder, std::string& why) {
    std::string path;
    // Starts at 1 to skip the leading slash and makes each prefix in turn: /home/u/.config tries
    // /home, /home/u and /home/u/.config. EEXIST is accepted for a plain file as well, which is
    // why the whole path is checked with stat afterwards.
    for (std::size_t at = 1; at <= folder.size(); ++at) {
        if (at != folder.size() && folder[at] != '/') continue;
        path = folder.substr(0, at);
        if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
            why = "cannot create " + path + ": " + std::strerror(errno);
            return false;
        }
    }
    struct stat st{};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        why = folder + " is not a folder";
        return false;
    }
    return true;
}

// Exec values are split on blanks and read with quoting rules of their own; "%" starts
// a field code.
std::string QuotedExec(const std::string& program) {
    std::string quoted;
    bool needsQuotes = false;
    for (char c : program) {
        if (c == '%') {
            quoted += "%%";
            continue;
        }
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += '\\';
            needsQuotes = true;
        }
        if (c == ' ' || c == '\t' || c == '\'' || c == '>' || c == '<' || c == '~' || c == '|' || c == '&' ||
            c == ';' || c == '*' || c == '?' || c == '#' || c == '(' || c == ')')
            needsQuotes = true;
        quoted += c;
    }
    // Inside a desktop entry's string value a backslash itself is written twice.
    std::string escaped;
    // Two layers of escaping: /opt/a$b becomes /opt/a\$b, gets double quotes around it, and is
    // stored as "/opt/a\\$b" with the backslash doubled.
    for (char c : needsQuotes ? "\"" + quoted + "\"" : quoted) {
        if (c == '\\') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

}  // namespace

std::string AutostartEntryPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string folder;
    // A relative value is ignored, as if unset, and HOME is tried instead.
    if (config && config[0] == '/') {
        folder = config;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/') return {};
        folder = std::string(home) + "/.config";
    }
    return folder + "/autostart/org.zellport.Zellport.desktop";
}

std::string AutostartEntryText(const std::string& program) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=USB Zellport\n"
           "Comment=Move USB devices between the computers on the sharing switch\n"
           "Exec=" + QuotedExec(program) + "\n"
           "Icon=zellport\n"
           "Terminal=false\n"
           "StartupWMClass=Zellport\n"
           "X-GNOME-Autostart-enabled=true\n";
}

std::string ZellportProgramPath() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const std::filesystem::path beside = self.parent_path() / "Zellport";
        // A line break would end the Exec key and start another.
        const std::string text = beside.string();
        if (text.find_first_of("\r\n") == std::string::npos && ::access(beside.c_str(), X_OK) == 0) return text;
    }
    return "Zellport";
}

bool WriteAutostartEntry(const std::string& path, const std::string& text, std::string& why) {
    const std::string folder = path.substr(0, path.rfind('/'));
    if (!MakeFolders(folder, why)) return false;
    const std::string temporary = path + ".new-" + std::to_string(::getpid());
    // The temporary file lies in the entry's own folder because rename cannot cross file systems.
    // O_EXCL makes an existing file of that name an error instead of writing into it.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = "cannot create " + temporary + ": " + std::strerror(errno);
        return false;
    }
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // The call stands left of && so that it runs even after a failed write; the same order below
    // makes sure the descriptor is closed. Syncing before the rename helps keep a crash from
    // leaving an empty entry under the final name.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temporary.c_str(), path.c_str()) == 0) return true;
    why = "cannot write " + path + ": " + std::strerror(errno);
    ::unlink(temporary.c_str());
    return false;
}

bool RemoveAutostartEntry(const std::string& path, bool& wasThere, std::string& why) {
    wasThere = false;
    if (::unlink(path.c_str()) == 0) {
        wasThere = true;
        return true;
    }
    if (errno == ENOENT || errno == ENOTDIR) return true;
    why = "cannot remove " + path + ": " + std::strerror(errno);
    return false;
}

}  // namespace zp::cli
