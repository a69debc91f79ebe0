#include "platform/Handle.h"

#include <mutex>
#include <unordered_map>

namespace zp {
namespace {

// The table is process-wide by nature: it stands in for the kernel's, and the
// program, both libraries and the print watcher thread share it.
struct HandleTable {
    std::mutex lock;
    std::unordered_map<std::uintptr_t, std::unique_ptr<HandleObject>> objects;
    std::uintptr_t next = 0x100;
};

HandleTable& Table() {
    static HandleTable table;
    return table;
}

}  // namespace

Handle RegisterHandle(std::unique_ptr<HandleObject> object) {
    if (!object) return nullptr;
    HandleTable& t = Table();
    std::lock_guard guard(t.lock);
    std::uintptr_t id = t.next;
    t.next += 4;  // like kernel handles: multiples of four, never reused soon
    t.objects.emplace(id, std::move(object));
    return reinterpret_cast<Handle>(id);
}

HandleObject* LookupHandle(Handle h) {
    if (!IsUsableHandle(h)) return nullptr;
    HandleTable& t = Table();
    std::lock_guard guard(t.lock);
    auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(h));
    return it == t.objects.end() ? nullptr : it->second.get();
}

bool CloseHandle(Handle h) {
    if (!IsUsableHandle(h)) return false;
    std::unique_ptr<HandleObject> doomed;
    {
        HandleTable& t = Table();
        std::lock_guard guard(t.lock);
        auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(h));
        if (it == t.objects.end()) return false;
        doomed = std::move(it->second);
        t.objects.erase(it);
    }
    // Destroyed outside the lock: a destructor may close handles of its own.
    return true;
}

std::size_t OpenHandleCount() {
    HandleTable& t = Table();
    std::lock_guard guard(t.lock);
    return t.objects.size();
}

}  // namespace zp
