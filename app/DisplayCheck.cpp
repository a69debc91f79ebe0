/*
 * Ends a start without a usable display with a readable line instead of Qt's abort.
 * MissingDisplayReason judges by the arguments and environment alone, before any connection is
 * tried. DisplayStartGuard covers what that cannot foresee: while it lives, a fatal Qt message
 * prints the reason and ends the process. The handler it replaced is kept in a file-wide variable,
 * so guards must not be nested.
 */
#include "app/DisplayCheck.h"

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

QtMessageHandler handlerBeforeDisplayGuard = nullptr;

std::string_view DisplayVariable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

// -platform NAME on the command line wins over QT_QPA_PLATFORM, as in Qt.
std::string_view ChosenPlatform(int argc, const char* const* argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (argv[i] && argv[i + 1] && std::strcmp(argv[i], "-platform") == 0) return argv[i + 1];
    }
    return DisplayVariable("QT_QPA_PLATFORM");
}

std::string UnreachableDisplayReason() {
    std::string text = "Zellport: cannot open a window: no display could be reached (DISPLAY=";
    text += DisplayVariable("DISPLAY");
    text += ", WAYLAND_DISPLAY=";
    text += DisplayVariable("WAYLAND_DISPLAY");
    text += "); set DISPLAY or WAYLAND_DISPLAY to a running display";
    return text;
}

// Messages below fatal go on to the earlier handler, if there was one.
void EndOnFatal(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        if (handlerBeforeDisplayGuard) handlerBeforeDisplayGuard(type, context, message);
        return;
    }
    // Qt's own advice here (reinstalling) is wrong for a missing display.
    std::fprintf(stderr, "%s\n", UnreachableDisplayReason().c_str());
    // _Exit runs no destructors or exit handlers and need not flush streams, so the line is
    // flushed first.
    std::fflush(stderr);
    std::_Exit(1);
}

}  // namespace

std::string MissingDisplayReason(int argc, const char* const* argv) {
    const std::string_view platform = ChosenPlatform(argc, argv);
    if (!platform.empty() && platform != "xcb") return {};
    if (!DisplayVariable("DISPLAY").empty()) return {};
    // WAYLAND_DISPLAY counts only while no platform is chosen; with xcb chosen, DISPLAY alone
    // decides.
    if (platform.empty() && !DisplayVariable("WAYLAND_DISPLAY").empty()) return {};
    return "Zellport: cannot open a window: neither DISPLAY nor WAYLAND_DISPLAY is set (run it on a desktop, or "
           "under xvfb-run)";
}

DisplayStartGuard::DisplayStartGuard() { handlerBeforeDisplayGuard = qInstallMessageHandler(EndOnFatal); }

DisplayStartGuard::~DisplayStartGuard() { qInstallMessageHandler(handlerBeforeDisplayGuard); }
