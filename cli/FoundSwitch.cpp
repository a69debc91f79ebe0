/*
 * Searches the host controllers' root ports for the switch hub and opens its controller through
 * the hub's port 1, all within the constructor. The object then owns both handles until its
 * destructor. outcome_ stays NoSwitch unless a hub was found.
 */
#include "cli/FoundSwitch.h"

#include "cli/ControllerAccess.h"
#include "usbtopo/HostControllerSearch.h"
#include "usbtopo/USBZellport.h"

namespace zp::cli {

FoundSwitch::FoundSwitch() {
    Find();
    if (hub_) OpenController();
}

FoundSwitch::~FoundSwitch() {
    if (controller_) CloseHandle(controller_);
    if (hub_) CloseHandle(hub_);
}

void FoundSwitch::Find() {
    for (std::int32_t c = 0;; ++c) {
        std::int32_t count = 0;
        void* root = InitializeAndGetPorts(&count, c);
        // A host controller that does not open need not end the search; SearchGoesOnAfter decides,
        // told whether this one opened.
        if (!root) {
            if (!usbtopo::SearchGoesOnAfter(c, false)) return;
            continue;
        }
        for (int j = 1; j <= count; ++j) {
            // status goes in as the port number and comes back as the port's status, so it is set
            // anew for each port.
            std::int32_t status = j, type = 0;
            std::uint8_t classBytes[3] = {};
            char name[256] = {};
            void* h = GetZevirERovStatus(root, &status, &type, classBytes, name);
            // Only the switch hub is taken: a HID device on an earlier root port also
            // comes back with a handle, and is not the switch.
            if (h && status == PortSwitchHub) {
                CloseHandle(root);
                hub_ = h;
                hostController_ = c;
                rootPort_ = j;
                return;
            }
            if (h) CloseHandle(h);
        }
        CloseHandle(root);
        if (!usbtopo::SearchGoesOnAfter(c, true)) return;
    }
}

void FoundSwitch::OpenController() {
    std::int32_t status = 1, type = 0;
    std::uint8_t classBytes[3] = {};
    char name[256] = {};
    controller_ = GetZevirERovStatus(hub_, &status, &type, classBytes, name);
    if (controller_) {
        outcome_ = Outcome::Open;
        return;
    }
    outcome_ = Outcome::NoController;
    // hub_ stays open for the diagnosis and is closed by the destructor.
    controllerProblem_ = DiagnoseControllerOpen(hub_);
}

}  // namespace zp::cli
