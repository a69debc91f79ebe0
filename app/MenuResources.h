// The menu resources. The frame's own menu (File, Help) would show only while no
// document is open, which never happens: the one document lives as long as the frame.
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

// Menu 129: Edit and Help; shown while the child frame is active, which is always.
std::span<const MenuResource> DocumentMenu();
