/*
 * Serves a small FUSE file system whose single file passes hidraw ioctls on to a hid::Device. The
 * constructor mounts it and starts a thread that runs the session loop, and the callbacks on that
 * thread find their State through the request's user data. Feature, descriptor and id requests
 * become calls on the device, and its failures become errno values for the client. The counters in
 * State are the part the test thread reads while the loop runs. The destructor has to end the loop
 * before the session is freed.
 */
#include "HidrawStandIn.h"

// Selects the libfuse interface and must be defined before its header is included.
#define FUSE_USE_VERSION 34
#include <fuse_lowlevel.h>

#include <sys/ioctl.h>  // before linux/hidraw.h, which uses its macros
#include <linux/hidraw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

namespace zp::testing {

struct HidrawStandIn::State {
    explicit State(hid::Device& d) : device(d) {}
    hid::Device& device;
    std::mutex lock;  // the device is the test's: one ioctl at a time
    std::atomic<int> ioctls{0};
    std::atomic<int> opens{0};
    std::atomic<int> closes{0};
};

namespace {

constexpr fuse_ino_t kRoot = FUSE_ROOT_ID;
constexpr fuse_ino_t kNode = 2;
constexpr const char* kNodeName = "hidraw0";

HidrawStandIn::State& StateOf(fuse_req_t req) {
    // This is the pointer the constructor hands to fuse_session_new.
    return *static_cast<HidrawStandIn::State*>(fuse_req_userdata(req));
}

struct stat AttributesOf(fuse_ino_t ino) {
    struct stat st {};
    st.st_ino = ino;
    st.st_uid = ::getuid();
    st.st_gid = ::getgid();
    if (ino == kRoot) {
        st.st_mode = S_IFDIR | 0700;
        st.st_nlink = 2;
    } else {
        st.st_mode = S_IFREG | 0600;
        st.st_nlink = 1;
    }
    return st;
}

void Lookup(fuse_req_t req, fuse_ino_t parent, const char* name) {
    if (parent != kRoot || std::strcmp(name, kNodeName) != 0) {
        fuse_reply_err(req, ENOENT);
        return;
    }
    // The zeroed entry leaves both cache timeouts at zero, so the kernel does not keep the name or
    // the attributes.
    fuse_entry_param entry{};
    entry.ino = kNode;
    entry.attr = AttributesOf(kNode);
    fuse_reply_entry(req, &entry);
}

void GetAttributes(fuse_req_t req, fuse_ino_t ino, fuse_file_info*) {
    if (ino != kRoot && ino != kNode) {
        fuse_reply_err(req, ENOENT);
        return;
    }
    struct stat st = AttributesOf(ino);
    fuse_reply_attr(req, &st, 0);
}

void Open(fuse_req_t req, fuse_ino_t ino, fuse_file_info* fi) {
    if (ino != kNode) {
        fuse_reply_err(req, EISDIR);
        return;
    }
    // Bypasses the page cache for this file, whose reported size is zero.
    fi->direct_io = 1;
    fi->nonseekable = 1;
    StateOf(req).opens++;
    fuse_reply_open(req, fi);
}

// Comes with every close(2) of a descriptor, before close returns; the release that
// follows the last one is asynchronous.
void Flush(fuse_req_t req, fuse_ino_t, fuse_file_info*) {
    // Counting here rather than in Release means that once a client process has ended, its closes
    // are already included, and a test can compare closes() with opens() at once.
    StateOf(req).closes++;
    fuse_reply_err(req, 0);
}

void Release(fuse_req_t req, fuse_ino_t, fuse_file_info*) { fuse_reply_err(req, 0); }

// Answers as drivers/hid/hidraw.c does for the requests our backend makes.
void Ioctl(fuse_req_t req, fuse_ino_t ino, int request, void*, fuse_file_info*, unsigned flags,
           const void* in, size_t inSize, size_t outSize) {
    // Requests that both read and write set the top bit, so the int may be negative; the unsigned
    // form compares correctly with the HIDIOC constants.
    const unsigned cmd = static_cast<unsigned>(request);
    HidrawStandIn::State& state = StateOf(req);
    if (ino != kNode || (flags & FUSE_IOCTL_COMPAT) || _IOC_TYPE(cmd) != 'H') {
        fuse_reply_err(req, ENOTTY);
        return;
    }
    std::lock_guard guard(state.lock);
    // Requests turned away above are not counted, while those that fail further down are.
    state.ioctls++;
    const unsigned nr = _IOC_NR(cmd);
    const size_t size = _IOC_SIZE(cmd);
    if (cmd == HIDIOCGRAWINFO) {
        hid::Attributes a;
        if (!state.device.GetAttributes(a)) return (void)fuse_reply_err(req, EIO);
        hidraw_devinfo info{};
        info.bustype = 3;  // BUS_USB
        // The header declares these fields as signed 16-bit, so an id above 0x7FFF shows as
        // negative but keeps its bits.
        info.vendor = static_cast<__s16>(a.vendorId);
        info.product = static_cast<__s16>(a.productId);
        fuse_reply_ioctl(req, 0, &info, sizeof info);
        return;
    }
    if (cmd == HIDIOCGRDESCSIZE || cmd == HIDIOCGRDESC) {
        std::vector<std::uint8_t> descriptor;
        // The limit is also the size of the reply's value array, so the copy below always fits. A
        // descriptor of exactly that size is refused.
        if (!state.device.GetReportDescriptor(descriptor) || descriptor.size() >= HID_MAX_DESCRIPTOR_SIZE)
            return (void)fuse_reply_err(req, EIO);
        if (cmd == HIDIOCGRDESCSIZE) {
            int n = static_cast<int>(descriptor.size());
            fuse_reply_ioctl(req, 0, &n, sizeof n);
            return;
        }
        // The kernel's restricted ioctl sends no input for a read request, so the size
        // the caller asked for is not seen here: answer the whole descriptor.
        auto out = std::make_unique<hidraw_report_descriptor>();
        out->size = static_cast<__u32>(descriptor.size());
        std::memcpy(out->value, descriptor.data(), descriptor.size());
        fuse_reply_ioctl(req, 0, out.get(), sizeof *out);
        return;
    }
    const bool get = nr == 0x07, set = nr == 0x06;
    // The size encoded in the request must match the bytes that arrived: HIDIOCSFEATURE(18) has to
    // bring 18. At least one byte is needed because byte 0 is the report id.
    if ((get || set) && _IOC_DIR(cmd) == (_IOC_READ | _IOC_WRITE) && size >= 1 && inSize == size) {
        std::vector<std::uint8_t> report(static_cast<const std::uint8_t*>(in), static_cast<const std::uint8_t*>(in) + inSize);
        if (set) {
            if (!state.device.SetFeature(report)) return (void)fuse_reply_err(req, EPIPE);
            // The ioctl's result is the report length. The bytes go back as well because the
            // request is declared read and write, limited to the room the caller has.
            fuse_reply_ioctl(req, static_cast<int>(report.size()), report.data(), std::min(outSize, report.size()));
            return;
        }
        // The device reads the id from byte 0 and fills the same buffer with its answer.
        if (!state.device.GetFeature(report)) return (void)fuse_reply_err(req, EPIPE);
        fuse_reply_ioctl(req, static_cast<int>(report.size()), report.data(), std::min(outSize, report.size()));
        return;
    }
    fuse_reply_err(req, EINVAL);
}

const fuse_lowlevel_ops kOperations = [] {
    // Operations left null are answered by libfuse itself.
    fuse_lowlevel_ops ops{};
    ops.lookup = Lookup;
    ops.getattr = GetAttributes;
    ops.open = Open;
    ops.flush = Flush;
    ops.release = Release;
    ops.ioctl = Ioctl;
    return ops;
}();

}  // namespace

HidrawStandIn::HidrawStandIn(const std::filesystem::path& folder, hid::Device& device)
    : folder_(folder), state_(std::make_unique<State>(device)) {
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
        why_ = "/dev/fuse cannot be opened: " + std::string(std::strerror(errno));
        return;
    }
    // libfuse expects a program name as the first argument, even with no options.
    const char* argv[] = {"hidraw-stand-in", nullptr};
    fuse_args args = FUSE_ARGS_INIT(1, const_cast<char**>(argv));
    fuse_session* session = fuse_session_new(&args, &kOperations, sizeof kOperations, state_.get());
    fuse_opt_free_args(&args);
    if (!session) {
        why_ = "no FUSE session";
        return;
    }
    if (fuse_session_mount(session, folder_.c_str()) != 0) {
        // The destructor skips everything while session_ is null, so a session that failed to
        // mount must be freed here.
        fuse_session_destroy(session);
        why_ = "cannot mount a FUSE file system on " + folder_.string();
        return;
    }
    // Set only after a successful mount, since mounted() tests this pointer.
    session_ = session;
    loop_ = std::thread([session] { fuse_session_loop(session); });
}

HidrawStandIn::~HidrawStandIn() {
    if (!session_) return;
    fuse_session_exit(session_);
    // Unmounting ends the connection, which wakes the loop from its read.
    fuse_session_unmount(session_);
    // The loop still uses the session until it returns, so the join must come after the unmount
    // and before the destroy. state_ is a member and outlives this body, so late callbacks still
    // find it.
    loop_.join();
    fuse_session_destroy(session_);
}

int HidrawStandIn::ioctls() const { return state_->ioctls; }
int HidrawStandIn::opens() const { return state_->opens; }
int HidrawStandIn::closes() const { return state_->closes; }

}  // namespace zp::testing
