// Kernel-style handles: every device, hub or spooler object the platform opens is
// reached through an opaque handle from one process-wide table, so a leak shows up
// as a count that does not return to where it started.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace zp {

using Handle = void*;

// The all-bits-set value the callers treat as invalid, as well as null.
inline Handle InvalidHandleValue() { return reinterpret_cast<Handle>(~std::uintptr_t{0}); }
inline bool IsUsableHandle(Handle h) { return h != nullptr && h != InvalidHandleValue(); }

// What a handle refers to; closing the handle destroys it.
class HandleObject {
public:
    virtual ~HandleObject() = default;
};

// Takes ownership and returns a fresh handle (never null, never invalid).
Handle RegisterHandle(std::unique_ptr<HandleObject> object);

// The object behind a handle, or null for a closed, foreign or unusable handle.
HandleObject* LookupHandle(Handle h);

template <class T>
T* LookupHandleAs(Handle h) {
    return dynamic_cast<T*>(LookupHandle(h));
}

// False for a handle that is not open.
bool CloseHandle(Handle h);

std::size_t OpenHandleCount();

}  // namespace zp
