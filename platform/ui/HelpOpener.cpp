/*
 * Locates the manual's contents page and shows it, reusing a help window that the owner already
 * has. The page path from the lookup is handed to ShowManual, which takes an empty path to mean
 * there is no manual.
 */
#include "platform/ui/HelpOpener.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/ui/HelpWindow.h"

#ifndef ZELLPORT_MANUAL_FROM_BIN
#define ZELLPORT_MANUAL_FROM_BIN "../share/zellport/help"
#endif

namespace zp::ui {
namespace fs = std::filesystem;

namespace {

std::string ContentsPageIn(const fs::path& folder) {
    std::error_code error;
    fs::path page = folder / "index.html";
    if (!fs::is_regular_file(page, error)) return {};
    // Resolves links and ".." steps; if that fails, the unresolved path is still usable.
    fs::path whole = fs::weakly_canonical(page, error);
    return error ? page.string() : whole.string();
}

}  // namespace

std::string ManualContentsPage(const std::string& programDir) {
    if (const char* chosen = std::getenv("ZELLPORT_HELP_DIR"); chosen && *chosen) return ContentsPageIn(chosen);
    if (programDir.empty()) return {};
    for (const char* below : {ZELLPORT_MANUAL_FROM_BIN, "help"}) {
        std::string page = ContentsPageIn(fs::path(programDir) / below);
        if (!page.empty()) return page;
    }
    return {};
}

bool ShowManual(QWidget* owner, const std::string& page) {
    if (page.empty()) return false;
    const QString path = QString::fromStdString(page);
    if (owner) {
        // The name must match the one HelpWindow gives itself. A closed window is only hidden
        // while its owner lives, so it is found here and shown again.
        auto* child = owner->findChild<QWidget*>(QStringLiteral("zellportHelp"), Qt::FindDirectChildrenOnly);
        if (auto* open = dynamic_cast<HelpWindow*>(child)) {
            open->ShowPage(path);
            return true;
        }
    }
    auto* window = new HelpWindow(path, owner);
    // Without an owner nothing else would delete the window.
    if (!owner) window->setAttribute(Qt::WA_DeleteOnClose);
    return true;
}

}  // namespace zp::ui
