// What the HID core does with a feature report whose length is not its report id's
// declared length, asked of a controller whose reports differ in length (report 2: five
// bytes, the others two) and that takes a report only at its declared length.
#include <fcntl.h>
#include <sys/ioctl.h>  // before linux/hidraw.h, which uses its macros
#include <linux/hidraw.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "hubctl/ZellportHID.h"
#include "platform/Handle.h"
#include "tests/realkernel/HidGuestChecks.h"

namespace zp::realkernel {
namespace {

// Asks how a feature report of the wrong length travels, first with bare ioctls and then through
// the library. RawIoctl makes one call and returns a Probe with its result, error and the requests
// the device saw; ArrivedLength and Verdict turn that into a length and a phrase for the log. The
// raw descriptor is closed before the device is opened again through HidrawAccess. The second half
// then shows that the library sends and reads each report at its declared length although its
// buffer is longer.
struct Probe {
    int result = 0;
    int error = 0;
    std::vector<ReportRequest> requests;
};

// The buffer is a copy, so what a read writes into it is dropped; callers judge the returned
// length and the recorded requests. The requests must have been emptied beforehand, or older ones
// would count as this call's.
Probe RawIoctl(UhidDevice& device, int fd, unsigned long request, std::vector<std::uint8_t> buffer) {
    Probe p;
    p.result = ::ioctl(fd, request, buffer.data());
    // errno is saved before TakeRequests runs, since a later call may overwrite it.
    p.error = p.result < 0 ? errno : 0;
    p.requests = device.TakeRequests();
    return p;
}

// How many bytes of a SET the device got, or -1 when none arrived.
int ArrivedLength(const Probe& p) {
    // A request counts as arrived even if the device then refused it; the error is not looked at
    // here.
    return p.requests.size() == 1 && p.requests[0].kind == ReportRequest::Kind::Set
               ? static_cast<int>(p.requests[0].data.size())
               : -1;
}

// The order of the tests matters: -1 has to be ruled out first, and an unchanged length is
// recognized before the declared one. For 5 bytes sent and 2 declared, 5 arriving is "unchanged"
// and 2 is "cut or padded".
std::string Verdict(int sent, int declared, int arrived) {
    if (arrived < 0) return "refused before the device";
    if (arrived == sent) return "passed on unchanged (" + std::to_string(arrived) + " bytes reached the device)";
    if (arrived == declared) return "cut or padded to the declared " + std::to_string(declared) + " bytes";
    return "changed to " + std::to_string(arrived) + " bytes";
}

}  // namespace

void CheckReportLengths(GuestChecks& checks, hid::HidrawAccess& access) {
    UhidDevice device(SwitchControllerModel(SwitchControllerModel::Layout::Unpadded, GuestWorld(), kGuestReader),
                      "Zellport test controller (reports of two lengths)", 0x0103);
    const std::string node = device.error().empty() ? device.WaitForHidraw(10) : "";
    if (!checks.Expect(!node.empty(), "two lengths: hidraw node", "%s%s", node.c_str(), device.error().c_str())) return;

    // The kernel asked directly, without our code in between.
    const int fd = ::open(node.c_str(), O_RDWR | O_CLOEXEC);
    // On failure the text of errno is added to the node name; on success both extra pieces are
    // empty.
    if (!checks.Expect(fd >= 0, "two lengths: raw open", "%s%s%s", node.c_str(), fd < 0 ? ": " : "",
                       fd < 0 ? std::strerror(errno) : "")) {
        return;
    }
    // Empties the record, so that the first probe sees only its own request.
    device.TakeRequests();
    // Three bytes too many: report 3 is its id plus one byte.
    const Probe longer = RawIoctl(device, fd, HIDIOCSFEATURE(5), {0x03, 0x21, 0, 0, 0});
    // The opposite case, three bytes too few for report 2. Together the two show whether the
    // kernel cuts or pads.
    const Probe shorter = RawIoctl(device, fd, HIDIOCSFEATURE(2), {0x02, 0x21});
    // The buffer has room for 5 bytes, but the first one asks for report 3, whose answer is 2
    // bytes long.
    const Probe read = RawIoctl(device, fd, HIDIOCGFEATURE(5), {0x03, 0, 0, 0, 0});
    ::close(fd);
    // The check passes on the length that arrived, not on the result of the ioctl: the device may
    // refuse the report and the ioctl fail, which is only printed.
    checks.Expect(ArrivedLength(longer) == 5, "HIDIOCSFEATURE(5) for report 3 (declared 2 bytes)",
                  "ioctl %d%s%s; %s", longer.result, longer.error ? " " : "",
                  longer.error ? strerrorname_np(longer.error) : "", DescribeRequests(longer.requests).c_str());
    checks.Expect(ArrivedLength(shorter) == 2, "HIDIOCSFEATURE(2) for report 2 (declared 5 bytes)",
                  "ioctl %d%s%s; %s", shorter.result, shorter.error ? " " : "",
                  shorter.error ? strerrorname_np(shorter.error) : "", DescribeRequests(shorter.requests).c_str());
    checks.Expect(read.result == 2, "HIDIOCGFEATURE(5) for report 3 (declared 2 bytes)",
                  "ioctl %d: the answer is as long as the device made it; %s", read.result,
                  DescribeRequests(read.requests).c_str());
    // Repeats the two conditions in order to choose the wording of the summary line. That line is
    // information for the log and is not counted as a check.
    const bool unchanged = ArrivedLength(longer) == 5 && ArrivedLength(shorter) == 2;
    std::printf("[hid] report-length answer: a feature report longer than its report id's declared length is %s; "
                "one shorter is %s. %s (this device answered the longer one with %s).\n",
                Verdict(5, 2, ArrivedLength(longer)).c_str(), Verdict(2, 5, ArrivedLength(shorter)).c_str(),
                unchanged ? "The HID core accepts both and neither pads nor cuts: the length given to HIDIOCSFEATURE "
                            "is the length of the device's SET_REPORT, so a device that checks it refuses a longer one"
                          : "The HID core changes the length",
                longer.requests.empty() || !longer.requests[0].error ? "ok" : "EIO");

    // Our code: the buffer has the longest report's five bytes; a report of two goes out.
    const Handle handle = access.Open(node);
    // The early return leaves out all that follows, because each later step needs this handle.
    if (!checks.Expect(handle != nullptr, "two lengths: open", "HidrawAccess::Open(%s)", node.c_str())) return;
    device.TakeRequests();
    // Usage 26 lives in report 3, so two bytes are expected: the id and 0x44.
    const int sent = SetDEDOruFeatures(handle, 26, 0x44);
    std::vector<ReportRequest> requests = device.TakeRequests();
    // Exactly one request also means that the library did not try a longer report first and then
    // repeat it.
    const bool exact = requests.size() == 1 && requests[0].reportNumber == 3 &&
                       requests[0].data == std::vector<std::uint8_t>{0x03, 0x44} && requests[0].error == 0;
    // The list may be empty when the call failed, so the byte count is guarded before its first
    // element is read.
    checks.Expect(sent == 1 && exact, "SetDEDOruFeatures through HidrawDevice: exact length",
                  "returned %d; %zu bytes crossed hidraw for report 3 (declared 2, buffer 5): %s", sent,
                  requests.empty() ? 0 : requests[0].data.size(), DescribeRequests(requests).c_str());
    std::printf("[hid] HidrawDevice::SetFeature sent report 3 (declared 2 bytes) from a 5-byte buffer as %zu "
                "bytes.\n", requests.empty() ? 0 : requests[0].data.size());

    HubFeatures features{};
    const int ok = GetDEDOruFeatures(handle, &features);
    requests = device.TakeRequests();
    // Ten reports are read, one request each. Every answer has to be error-free and of its own
    // length: 5 bytes for report 2 and 2 for the others.
    bool lengthsAsDeclared = requests.size() == 10;
    for (const ReportRequest& r : requests) lengthsAsDeclared = lengthsAsDeclared && !r.error &&
                                                                r.data.size() == (r.reportNumber == 2 ? 5u : 2u);
    // Slot 4 returns the 0x44 just written, which proves that the short report was applied. Slots
    // 0 and 8 still show the values of the starting world.
    checks.Expect(ok == 1 && features.entries[4].value == 0x44 && features.entries[0].value == 0x4A &&
                      features.entries[8].value == 0x0B && lengthsAsDeclared,
                  "GetDEDOruFeatures with answers of two lengths", "returned %d, usage 26 = %02x; %s", ok,
                  features.entries[4].value, DescribeRequests(requests).c_str());
    checks.Expect(CloseHandle(handle), "two lengths: close", "the handle closed");
}

}  // namespace zp::realkernel
