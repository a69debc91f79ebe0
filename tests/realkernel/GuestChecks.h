// One line per check on stdout, "ok" or "FAIL", and a count at the end; the host reads
// the guest's console for them.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

namespace zp::realkernel {

class GuestChecks {
public:
    explicit GuestChecks(std::string guest) : guest_(std::move(guest)) {}

    __attribute__((format(printf, 4, 5))) bool Expect(bool ok, const char* name, const char* detailFormat, ...) {
        char detail[2048];
        va_list args;
        va_start(args, detailFormat);
        std::vsnprintf(detail, sizeof detail, detailFormat, args);
        va_end(args);
        ++checks_;
        if (!ok) ++failures_;
        std::printf("[%s] %-4s %s: %s\n", guest_.c_str(), ok ? "ok" : "FAIL", name, detail);
        std::fflush(stdout);
        return ok;
    }

    // The process exit code: the number of failed checks, at most 100.
    int Finish() const {
        std::printf("[%s] %d checks, %d failed\n", guest_.c_str(), checks_, failures_);
        std::fflush(stdout);
        return failures_ > 100 ? 100 : failures_;
    }

private:
    std::string guest_;
    int checks_ = 0;
    int failures_ = 0;
};

}  // namespace zp::realkernel
