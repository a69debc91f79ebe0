/*
 * Reads and rewrites the lpoptions and client.conf text files directly, without calling libcups.
 * The lookups share one path: a folder is worked out from the environment, ReadLines takes the
 * file in, and ValueOf or IsLineOf picks out the keyword lines. The writer uses the same parsing,
 * then rebuilds the whole text and swaps it in. Nothing is kept between calls, so a changed
 * variable or file counts from the next call on.
 */
#include "platform/spool/cups/CupsUserDefault.h"

#include <fcntl.h>
#include <pwd.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace zp::spool::cups {
namespace {

// A larger options file is not read: nobody writes one by hand.
constexpr std::size_t kMaxOptionsBytes = 256 * 1024;

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return {};
}

// Stays empty without a home, so that callers skip the user's files instead of looking in "/.cups"
// at the root.
std::string UserFolder() {
    const std::string home = HomeFolder();
    return home.empty() ? std::string() : home + "/.cups";
}

std::string ServerRoot() {
    const char* root = std::getenv("CUPS_SERVERROOT");
    return root && *root ? root : "/etc/cups";
}

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    std::string line;
    std::size_t total = 0;
    while (in && std::getline(in, line)) {
        // The added 1 counts the newline getline removed, so empty lines use up the limit too.
        total += line.size() + 1;
        if (total > kMaxOptionsBytes) return {};
        lines.push_back(line);
    }
    return lines;
}

// "KEYWORD VALUE ...": VALUE, when the line starts with the keyword.
bool ValueOf(const std::string& line, const char* keyword, std::string& value) {
    const std::size_t n = std::strlen(keyword);
    // The length test comes first because line[n] is read after it. The blank after the keyword is
    // required: "Defaults x" is no "Default" line.
    if (line.size() <= n || strncasecmp(line.c_str(), keyword, n) != 0 || (line[n] != ' ' && line[n] != '\t'))
        return false;
    std::istringstream words(line.substr(n));
    value.clear();
    words >> value;
    return !value.empty();
}

// "Default NAME[/instance] options": NAME, when the line is a default line.
bool IsLineOf(const std::string& line, const char* keyword, std::string& name) {
    if (!ValueOf(line, keyword, name)) return false;
    // "office/draft" gives "office"; without a slash find returns npos and the whole name stays.
    // "/draft" leaves nothing and is refused.
    name = name.substr(0, name.find('/'));
    return !name.empty();
}

std::string DefaultIn(const std::string& path) {
    std::string name;
    for (const std::string& line : ReadLines(path))
        if (IsLineOf(line, "Default", name)) return name;
    return {};
}

}  // namespace

std::string ChosenDefault() {
    if (const char* d = std::getenv("LPDEST"); d && *d) return d;
    if (const char* p = std::getenv("PRINTER"); p && *p && std::string_view(p) != "lp") return p;
    const std::string user = UserFolder();
    if (!user.empty()) {
        if (std::string name = DefaultIn(user + "/lpoptions"); !name.empty()) return name;
    }
    return DefaultIn(ServerRoot() + "/lpoptions");
}

bool WriteUserDefault(const std::string& name) {
    const std::string folder = UserFolder();
    if (folder.empty() || name.empty()) return false;
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    const std::string path = folder + "/lpoptions";
    std::string text;
    bool made = false;
    for (const std::string& line : ReadLines(path)) {
        std::string queue;
        if (IsLineOf(line, "Default", queue)) {
            // 7 is the length of "Default", 4 below that of "Dest"; the rest of the line is kept
            // as it stands. Choosing photo turns "Default office sides=one" into "Dest office
            // sides=one" and "Dest photo media=A4" into "Default photo media=A4".
            text += "Dest" + line.substr(7) + "\n";
        } else if (!made && IsLineOf(line, "Dest", queue) && line.find('/') == std::string::npos && queue == name) {
            text += "Default" + line.substr(4) + "\n";
            made = true;
        } else {
            text += line + "\n";
        }
    }
    // No line was promoted, so the name gets a new default line without options.
    if (!made) text += "Default " + name + "\n";
    // Written beside it and renamed over it: a reader never sees half a file, and a
    // link in its place is replaced, never followed.
    const std::string temporary = path + ".zellport-new";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // A short write counts as failure, and the data is synced before the rename, so the old file
    // is replaced only by a complete one.
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

std::string ServerSocketPath() {
    // libcups' own default where nothing names a server (a distribution's build).
    std::string server = "/run/cups/cups.sock";
    if (const char* named = std::getenv("CUPS_SERVER"); named && *named) {
        server = named;
    } else {
        std::vector<std::string> files = {ServerRoot() + "/client.conf"};
        if (const std::string user = UserFolder(); !user.empty()) files.push_back(user + "/client.conf");
        // Read in libcups' order: a later ServerName wins.
        for (const std::string& file : files)
            for (const std::string& line : ReadLines(file)) {
                std::string value;
                if (ValueOf(line, "ServerName", value)) server = value;
            }
    }
    // front() needs a non-empty string: the built-in path is one, and neither an empty variable
    // nor an empty value replaces it. A leading slash marks a socket path; a host name gives
    // empty.
    return server.front() == '/' ? server : std::string();
}

std::vector<std::string> ClientSettingsFiles() {
    std::vector<std::string> files;
    if (const std::string user = UserFolder(); !user.empty()) {
        files.push_back(user + "/lpoptions");
        files.push_back(user + "/client.conf");
    }
    files.push_back(ServerRoot() + "/lpoptions");
    files.push_back(ServerRoot() + "/client.conf");
    return files;
}

}  // namespace zp::spool::cups
