/*
 * Builds a scratch folder with a complete CUPS setup, starts cupsd on it and points this process's
 * environment at its socket, so that libcups and the command line tools talk to that server. Start
 * fixes root_ and socket_, writes the files, sets the environment, tries a system bus and ends in
 * Launch, which Restart also uses. After that the parts meet through files below root_: the usb
 * backend polls mode files, and Tool, Served and ErrorLogTail read logs. pid_ and busPid_ are
 * above zero only while a child is still to be reaped, which makes stopping twice harmless.
 */
#include "tests/platform/spool/cups/PrivateCupsd.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Absolute paths, since StartChild uses execv, which does not search PATH.
constexpr const char* kCupsd = "/usr/sbin/cupsd";
constexpr const char* kBusDaemon = "/usr/bin/dbus-daemon";
constexpr const char* kCupsLib = "/usr/lib/cups";

// Replaces the file. The mode is set with chmod, so the umask cannot take bits away, such as the
// execute bits the backend needs.
bool WriteFile(const fs::path& path, const std::string& text, mode_t mode = 0644) {
    std::ofstream out(path, std::ios::trunc);
    out << text;
    out.close();
    // Tested after close, so a write that only fails when the buffer is flushed is reported too.
    return out && ::chmod(path.c_str(), mode) == 0;
}

// A minimal PPD with one paper size. Maker "Acme" and model "One" give the nickname "Acme One" and
// the product "(One)". Sizes are in points: on the 595 x 842 page the printable box 18 36 577 806
// leaves 18 at each side and 36 at top and bottom.
std::string Ppd(const std::string& maker, const std::string& model) {
    const std::string nick = maker + " " + model;
    return "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
           "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"TEST.PPD\"\n"
           "*Manufacturer: \"" + maker + "\"\n*Product: \"(" + model + ")\"\n"
           "*ModelName: \"" + nick + "\"\n*ShortNickName: \"" + nick + "\"\n*NickName: \"" + nick + "\"\n"
           "*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n*ColorDevice: False\n"
           "*DefaultColorSpace: Gray\n*FileSystem: False\n*Throughput: \"1\"\n*TTRasterizer: Type42\n"
           "*OpenUI *PageSize/Media Size: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n"
           "*DefaultPageSize: A4\n*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
           "*CloseUI: *PageSize\n*DefaultPageRegion: A4\n"
           "*PageRegion A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n*DefaultImageableArea: A4\n"
           "*ImageableArea A4/A4: \"18 36 577 806\"\n*DefaultPaperDimension: A4\n"
           "*PaperDimension A4/A4: \"595 842\"\n";
}

// libcups reads HOME and CUPS_SERVERROOT once per thread, so the client's folders are
// the process's: made on first use, removed when the process ends.
char clientFolder[64];

// Runs from atexit, so errors go into an error_code instead of being thrown while the process
// ends.
void RemoveClientFolder() {
    std::error_code ignored;
    fs::remove_all(clientFolder, ignored);
}

// An empty first byte means the folder is not made yet. The exit handler is registered only once
// the name is stored, and only once per process, however many schedulers are started.
std::string ClientFolder() {
    if (!clientFolder[0]) {
        char pattern[] = "/tmp/zpcups-client.XXXXXX";
        if (!::mkdtemp(pattern)) return {};
        std::strcpy(clientFolder, pattern);
        std::atexit(&RemoveClientFolder);
    }
    // The same path for every object in the process; Start empties the folder but keeps its name.
    return clientFolder;
}

}  // namespace

PrivateCupsd::PrivateCupsd() {
    // The home this process had before any scheduler of its own pointed HOME elsewhere.
    static const std::string home = [] {
        // Without HOME the string stays empty, and SystemSnapshot then leaves out its line about
        // the home folder.
        const char* h = std::getenv("HOME");
        return h ? std::string(h) : std::string();
    }();
    realHome_ = home;
}

// The children are stopped first, so that nothing still writes into the folder while it is
// removed.
PrivateCupsd::~PrivateCupsd() {
    Stop();
    if (!root_.empty()) {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
}

// Needs root_ and socket_ set, because both are written into the configuration.
bool PrivateCupsd::WriteFiles(std::string& why) {
    const fs::path t(root_);
    // mkdtemp makes root_ with mode 0700. The chmod calls after this loop open it and usb-mode,
    // because the backend runs as the scheduler's user and has to reach the mode files.
    for (const char* dir : {"etc/ppd", "etc/ssl", "spool/tmp", "cache", "run", "log", "usb-mode",
                            "serverbin/backend", "ppds"})
        fs::create_directories(t / dir);
    ::chmod(root_.c_str(), 0755);
    ::chmod((t / "usb-mode").c_str(), 0755);
    // The scheduler's helpers are the system's; only the usb backend is a stand-in.
    for (const char* dir : {"cgi-bin", "daemon", "driver", "filter", "monitor", "notifier"})
        if (fs::exists(fs::path(kCupsLib) / dir)) fs::create_symlink(fs::path(kCupsLib) / dir, t / "serverbin" / dir);
    // Called without arguments the script is being asked for devices and lists none. For a job it
    // cuts the serial out of the URI ("...?serial=X1" gives X1) and rereads that mode file on
    // every pass, so a waiting job notices a change after about 0.2 s. No mode file means online.
    // A value other than online or fail counts as offline, reported once per job through "said".
    // Online reads the job to its end, from the file in argument 6 or else from stdin.
    const std::string backend =
        "#!/bin/sh\n"
        "[ $# -eq 0 ] && exit 0\n"
        "serial=${DEVICE_URI##*serial=}\n"
        "said=\n"
        "while :; do\n"
        "  mode=$(cat '" + (t / "usb-mode").string() + "'/\"$serial\" 2>/dev/null || echo online)\n"
        "  case $mode in\n"
        "    online) echo 'STATE: -offline-report' >&2\n"
        "            if [ $# -ge 6 ]; then cat \"$6\" >/dev/null; else cat >/dev/null; fi\n"
        "            exit 0 ;;\n"
        "    fail) exit 1 ;;\n"
        "    *) [ -z \"$said\" ] && echo 'STATE: +offline-report' >&2 && said=1\n"
        "       sleep 0.2 ;;\n"
        "  esac\n"
        "done\n";
    // Not 0700: the scheduler would run it as root instead of as its user.
    if (!WriteFile(t / "serverbin/backend/usb", backend, 0755)) return why = "cannot write the usb backend", false;
    // Each path that would otherwise default to a system location is set below root_. BusAddress
    // depends on root_ alone, so it can be written here before the bus is started.
    const std::string files =
        "ServerRoot " + (t / "etc").string() + "\nRequestRoot " + (t / "spool").string() +
        "\nTempDir " + (t / "spool/tmp").string() + "\nCacheDir " + (t / "cache").string() +
        "\nStateDir " + (t / "run").string() + "\nServerKeychain " + (t / "etc/ssl").string() +
        "\nServerBin " + (t / "serverbin").string() +
        "\nDataDir /usr/share/cups\nDocumentRoot /usr/share/cups/doc-root\n"
        "AccessLog " + (t / "log/access_log").string() + "\nErrorLog " + (t / "log/error_log").string() +
        "\nPageLog " + (t / "log/page_log").string() +
        // Its default is the system's /run/cups/printcap.
        "\nPrintcap " + (t / "run/printcap").string() +
        "\nSystemGroup root\nPeerCred on\nCreateSelfSignedCerts no\n"
        // The notifiers it starts (dbus://) speak on the test's own system bus.
        "SetEnv DBUS_SYSTEM_BUS_ADDRESS " + BusAddress() + "\n";
    // Some settings carry other methods: AccessLogLevel all and MaxLogSize 0 keep every request in
    // one unrotated log for Served, ErrorPolicy stop-printer turns the backend's exit 1 into a
    // stopped queue, and DirtyCleanInterval 0 saves new queues without delay, so Restart finds
    // them.
    const std::string conf =
        "LogLevel info\nAccessLogLevel all\nMaxLogSize 0\nListen " + socket_ +
        "\nBrowsing No\nBrowseLocalProtocols none\nDefaultShared No\nWebInterface No\n"
        "ErrorPolicy stop-printer\nDirtyCleanInterval 0\n"
        "<Location />\n  Order allow,deny\n</Location>\n"
        "<Policy default>\n"
        "  <Limit Send-Document Send-URI Hold-Job Release-Job Restart-Job Purge-Jobs Set-Job-Attributes "
        "Create-Job-Subscription Renew-Subscription Cancel-Subscription Get-Notifications Reprocess-Job "
        "Cancel-Current-Job Suspend-Current-Job Resume-Job Cancel-My-Jobs Close-Job CUPS-Move-Job "
        "CUPS-Get-Document Cancel-Job CUPS-Authenticate-Job>\n"
        "    Require user @OWNER @SYSTEM\n    Order deny,allow\n  </Limit>\n"
        "  <Limit CUPS-Add-Modify-Printer CUPS-Delete-Printer CUPS-Add-Modify-Class CUPS-Delete-Class "
        "CUPS-Set-Default CUPS-Get-Devices Pause-Printer Resume-Printer Enable-Printer Disable-Printer "
        "Hold-New-Jobs Release-Held-New-Jobs Cancel-Jobs CUPS-Accept-Jobs CUPS-Reject-Jobs>\n"
        "    AuthType Default\n    Require user @SYSTEM\n    Order deny,allow\n  </Limit>\n"
        "  <Limit All>\n    Order deny,allow\n  </Limit>\n"
        "</Policy>\n";
    if (!WriteFile(t / "document.txt", "a page\n")) return why = "cannot write the document", false;
    if (!WriteFile(t / "etc/cups-files.conf", files) || !WriteFile(t / "etc/cupsd.conf", conf))
        return why = "cannot write the configuration", false;
    return true;
}

bool PrivateCupsd::Start(std::string& why) {
    // The comma expression stores the reason in why and returns false; the same form is used
    // throughout.
    if (::access(kCupsd, X_OK) != 0) return why = std::string(kCupsd) + " is not installed (Debian package cups)", false;
    char pattern[] = "/tmp/zpcups.XXXXXX";
    if (!::mkdtemp(pattern)) return why = "cannot make a temporary folder", false;
    // From here on the destructor has a folder to remove, even if a later step fails.
    root_ = pattern;
    // A name starting with a slash makes libcups use a local socket. Keep the path short: a Unix
    // socket address on Linux holds 108 bytes.
    socket_ = root_ + "/run/cups.sock";
    if (!WriteFiles(why)) return false;

    // Every libcups call of this process and every tool it starts go to this server.
    ::setenv("CUPS_SERVER", socket_.c_str(), 1);
    const std::string client = ClientFolder();
    if (client.empty()) return why = "cannot make the client's folder", false;
    std::error_code ignored;
    // Clears what an earlier scheduler of this process left there, such as saved lpoptions, so
    // each Start begins with an empty client side.
    fs::remove_all(client, ignored);
    fs::create_directories(client + "/etc");
    fs::create_directories(client + "/home");
    ::setenv("CUPS_SERVERROOT", (client + "/etc").c_str(), 1);
    ::setenv("HOME", (client + "/home").c_str(), 1);
    ::unsetenv("LPDEST");
    ::unsetenv("PRINTER");
    ::unsetenv("CUPS_USER");
    ::unsetenv("CUPS_STATEDIR");
    // libcups keeps the server it found first for each thread.
    cupsSetServer(nullptr);

    // This process and what it starts use the test's system bus, where there is one.
    if (StartSystemBus())
        ::setenv("DBUS_SYSTEM_BUS_ADDRESS", BusAddress().c_str(), 1);
    else
        ::setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + root_ + "/run/no-system-bus").c_str(), 1);
    // The bus is tried before this, so its socket is there when the scheduler starts its first
    // notifier. Having no bus does not make Start fail.
    return Launch(why);
}

bool PrivateCupsd::Restart(std::string& why) {
    // root_ is set by Start. Call Stop before this: Launch overwrites pid_, and a scheduler still
    // running would no longer be tracked.
    if (root_.empty()) return why = "never started", false;
    // The environment stays as Start set it: threads of the test may be reading it.
    return Launch(why);
}

bool PrivateCupsd::Launch(std::string& why) {
    const std::string conf = root_ + "/etc/cupsd.conf";
    const std::string files = root_ + "/etc/cups-files.conf";
    // The scheduler itself stays off every bus; only its notifiers are given one.
    const std::string bus = "DBUS_SYSTEM_BUS_ADDRESS=unix:path=" + root_ + "/run/no-system-bus";
    // -f keeps cupsd in the foreground, so pid_ is the scheduler itself and can be signalled and
    // reaped.
    pid_ = StartChild({kCupsd, "-f", "-c", conf, "-s", files}, root_ + "/log/cupsd.out", bus);
    if (pid_ < 0) return why = "cannot fork", false;
    // A fork that worked does not prove that cupsd runs; a failed exec or a rejected configuration
    // shows up here.
    if (!WaitUntilAnswering()) {
        why = "cupsd did not answer on its socket: " + ErrorLogTail();
        Stop();
        return false;
    }
    return true;
}

// Returns the child's pid, or -1 when fork fails. A program that cannot be executed is seen only
// later, as exit status 127. Linux ties the death signal to the thread that forked, so that thread
// must live as long as the child is wanted.
pid_t PrivateCupsd::StartChild(const std::vector<std::string>& argv, const std::string& out,
                               const std::string& environment) {
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    // Dies with the test, even when the test crashes.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the parent died before prctl took effect, no signal will come; a changed parent pid shows
    // that case.
    if (::getppid() != parent) ::_exit(127);
    // Output starts afresh at each launch. If the file cannot be opened, the child keeps the
    // parent's stdout and stderr.
    int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        ::dup2(fd, 1);
        ::dup2(fd, 2);
    }
    // putenv stores the pointer, not a copy; the string lives until execv replaces the process.
    if (!environment.empty()) ::putenv(const_cast<char*>(environment.c_str()));
    // The pointers refer to the strings in argv, and execv needs a null pointer after the last
    // one.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
}

// Only builds the address; HasSystemBus tells whether a bus was started.
std::string PrivateCupsd::BusAddress() const { return "unix:path=" + root_ + "/run/system_bus_socket"; }

bool PrivateCupsd::StartSystemBus() {
    if (::access(kBusDaemon, X_OK) != 0) return false;
    const std::string socket = root_ + "/run/system_bus_socket";
    // Anyone may connect and send signals: the scheduler's notifiers run as its user.
    const std::string config =
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig>\n  <listen>unix:path=" + socket + "</listen>\n  <auth>EXTERNAL</auth>\n"
        "  <policy context=\"default\">\n    <allow user=\"*\"/>\n    <allow own=\"*\"/>\n"
        "    <allow send_type=\"signal\"/>\n    <allow send_type=\"method_call\"/>\n"
        "    <allow receive_type=\"signal\"/>\n    <allow send_destination=\"*\"/>\n"
        "    <allow receive_sender=\"*\"/>\n  </policy>\n</busconfig>\n";
    const std::string file = root_ + "/etc/system-bus.conf";
    if (!WriteFile(file, config)) return false;
    // --nofork keeps the daemon as our direct child, which StopSystemBus must be able to wait for.
    busPid_ = StartChild({kBusDaemon, "--nofork", "--nopidfile", "--config-file=" + file}, root_ + "/log/bus.out");
    if (busPid_ < 0) return false;
    // The socket file appearing is the sign of readiness: 500 tries of 10 ms, about 5 s, then the
    // daemon is given up.
    for (int i = 0; i < 500; ++i) {
        if (::access(socket.c_str(), F_OK) == 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    StopSystemBus();
    return false;
}

void PrivateCupsd::StopSystemBus() {
    // The guard matters beyond saving work: kill with pid -1 would signal every process it may.
    if (busPid_ <= 0) return;
    ::kill(busPid_, SIGTERM);
    ::waitpid(busPid_, nullptr, 0);
    // Makes HasSystemBus false and a second call do nothing.
    busPid_ = -1;
}

// Up to 1000 rounds with 10 ms pauses, so at least 10 s unless the scheduler answers or exits
// earlier.
bool PrivateCupsd::WaitUntilAnswering() {
    for (int i = 0; i < 1000; ++i) {
        // Any answer at all: lpstat -r reports success even when nobody listens.
        if (http_t* http = httpConnect2(socket_.c_str(), ippPort(), nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1,
                                        1000, nullptr)) {
            // cupsDoRequest frees the request; the answer is ours to delete. An IPP error, such as
            // no default printer, is still an answer and proves the server is up.
            ipp_t* answer = cupsDoRequest(http, ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/");
            const bool answered = answer != nullptr;
            ippDelete(answer);
            httpClose(http);
            if (answered) return true;
        }
        int status = 0;
        // An exited scheduler ends the wait at once. It is reaped here, so pid_ is cleared to keep
        // Stop from signalling a number that may be reused.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Leaves the folder in place for Restart.
void PrivateCupsd::Stop() {
    StopSystemBus();
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    // Gives cupsd about 5 s to finish after SIGTERM, then kills it. SIGKILL cannot be ignored, so
    // the last wait needs no limit.
    for (int i = 0; i < 500; ++i) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

bool PrivateCupsd::AddQueue(const std::string& name, const std::string& deviceUri, const std::string& maker,
                            const std::string& model, std::string& why) {
    const std::string ppd = root_ + "/ppds/" + name + ".ppd";
    if (!WriteFile(ppd, Ppd(maker, model))) return why = "cannot write " + ppd, false;
    std::string output;
    // The place of -E matters: after -p it enables the queue and accepts jobs, while before it
    // would ask for encryption.
    if (Tool({"lpadmin", "-p", name, "-v", deviceUri, "-P", ppd, "-E"}, &output) != 0)
        return why = "lpadmin " + name + ": " + output, false;
    return true;
}

void PrivateCupsd::SetUsbMode(const std::string& serial, const std::string& mode) {
    // The shell's $(...) drops the newline. The serial must equal the text after "serial=" in the
    // queue's device URI.
    WriteFile(root_ + "/usb-mode/" + serial, mode + "\n");
}

// Finds the server through the environment set by Start. Returns -1 when fork fails or a signal
// ended the tool, and 127 when it could not be executed.
int PrivateCupsd::Tool(const std::vector<std::string>& argv, std::string* output) const {
    // One file for every call, truncated each time, so calls on the same object must not overlap.
    const std::string out = root_ + "/log/tool.out";
    pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            ::dup2(fd, 1);
            ::dup2(fd, 2);
        }
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (output) {
        // Read after waitpid, when the tool has written everything; stdout and stderr are mixed.
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        *output = text.str();
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int PrivateCupsd::Served(const std::string& operation) const {
    std::ifstream log(root_ + "/log/access_log");
    int count = 0;
    // The spaces around the name make it match whole: "Cancel-Job" does not count "Cancel-Jobs".
    // Lines count whatever their status, and a log that does not exist gives 0.
    for (std::string line; std::getline(log, line);)
        if (line.find(" " + operation + " ") != std::string::npos) ++count;
    return count;
}

std::string PrivateCupsd::ErrorLogTail() const {
    std::string text;
    for (const char* name : {"/log/error_log", "/log/cupsd.out"}) {
        std::ifstream in(root_ + name);
        std::stringstream all;
        all << in.rdbuf();
        std::string s = all.str();
        // Keeps the last 1500 bytes of each log: of 4000, those from offset 2500 on.
        if (s.size() > 1500) s = s.substr(s.size() - 1500);
        text += s;
    }
    return text;
}

// Meant to be taken twice and compared as text. File contents are not read; a rewrite shows
// through size or modification time.
std::string PrivateCupsd::SystemSnapshot() const {
    std::ostringstream text;
    std::error_code ignored;
    // With the error_code overload a missing /etc/cups gives an empty listing instead of an
    // exception.
    for (auto it = fs::recursive_directory_iterator("/etc/cups", ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored)) {
        struct stat st {};
        // lstat describes a symbolic link itself, not its target; an entry that vanished meanwhile
        // is skipped.
        if (::lstat(it->path().c_str(), &st) != 0) continue;
        text << it->path().string() << ' ' << st.st_mode << ' ' << st.st_size << ' ' << st.st_mtim.tv_sec << '.'
             << st.st_mtim.tv_nsec << '\n';
    }
    if (const char* home = realHome_.c_str(); *home) text << "home .cups: " << fs::exists(fs::path(home) / ".cups") << '\n';
    return text.str();
}

std::string PrivateCupsd::ClientHome() { return ClientFolder() + "/home"; }
