// The menu resources: the frame's menu while no document is open, and the document's.
#pragma once

#include <cstdint>
#include <span>

struct MenuItemResource {
    const char* text;
    std::uint32_t command;
};

struct MenuResource {
    const char* title;
    std::span<const MenuItemResource> items;
};

// Menu 128: File and Help.
std::span<const MenuResource> FrameMenu();
// Menu 129: Edit and Help; shown while the child frame is active, which is always.
std::span<const MenuResource> DocumentMenu();
