#include "app/MenuResources.h"

#include <array>

namespace {

constexpr std::array kDocumentEdit{
    MenuItemResource{"Computer Name &1", 32773},
    MenuItemResource{"Computer Name &2", 32774},
    MenuItemResource{"Computer Name &3", 32775},
    MenuItemResource{"Computer Name &4", 32776},
};
// F1 here is part of the text; the help key itself is handled by the frame.
constexpr std::array kDocumentHelp{MenuItemResource{"&Contents       F1", 32771},
                                   MenuItemResource{"&About...", 57664}};
constexpr std::array kDocumentMenu{MenuResource{"&Edit", kDocumentEdit}, MenuResource{"&Help", kDocumentHelp}};

}  // namespace

std::span<const MenuResource> DocumentMenu() { return kDocumentMenu; }
