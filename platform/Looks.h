// A backend that answers from a state other processes share and change (the simulator's
// world file) looks at it for every question, as a kernel answers from the live bus. A
// caller that asks a run of questions as one piece of work (a monitor tick) may hold a
// look: the backend then answers the run from one look at the state, taken at its first
// question, and looks again after anything it writes itself. What another process
// changes meanwhile is seen by the next run, as a change during a transfer is seen by
// the next transfer.
#pragma once

namespace zp {

class Looks {
public:
    virtual ~Looks() = default;
    // False when the look cannot be held here (another thread holds it); Release is then
    // not called.
    virtual bool Hold() = 0;
    virtual void Release() = 0;
};

// A look held for a scope; nothing when the backends keep no look.
class HeldLook {
public:
    explicit HeldLook(Looks* looks) : looks_(looks != nullptr && looks->Hold() ? looks : nullptr) {}
    ~HeldLook() {
        if (looks_) looks_->Release();
    }
    HeldLook(const HeldLook&) = delete;
    HeldLook& operator=(const HeldLook&) = delete;

private:
    Looks* looks_;
};

}  // namespace zp
