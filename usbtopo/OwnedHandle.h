// A handle this library opened and closes on every way out unless it hands it over.
#pragma once

#include "platform/Handle.h"

namespace zp::usbtopo {

// Holds at most one handle and closes it on destruction or reset. A move empties its source
// through release(), so the handle is not closed twice, and an unusable handle is kept as null, so
// one null test decides whether there is anything to close.
class OwnedHandle {
public:
    OwnedHandle() = default;
    explicit OwnedHandle(Handle h) : handle_(IsUsableHandle(h) ? h : nullptr) {}
    OwnedHandle(OwnedHandle&& other) noexcept : handle_(other.release()) {}
    OwnedHandle& operator=(OwnedHandle&& other) noexcept {
        // Without this test a self-move would close the handle and leave the object empty.
        if (this != &other) {
            reset();
            handle_ = other.release();
        }
        return *this;
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    ~OwnedHandle() { reset(); }

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    Handle release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }
    void reset() {
        if (handle_) CloseHandle(handle_);
        handle_ = nullptr;
    }

private:
    Handle handle_ = nullptr;
};

}  // namespace zp::usbtopo
