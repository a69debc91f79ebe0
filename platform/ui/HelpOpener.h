// Finds the HTML manual and shows it in the program's own help window.
#pragma once

#include <string>

class QWidget;

namespace zp::ui {

// The manual's contents page: in $ZELLPORT_HELP_DIR when that is set (and only there),
// else installed beside the program (<bin>/../share/zellport/help), else in a build tree
// (<bin>/help). Empty when there is none.
std::string ManualContentsPage(const std::string& programDir);

// Shows page in owner's help window, made on first use. Nothing happens, false, for an
// empty page.
bool ShowManual(QWidget* owner, const std::string& page);

}  // namespace zp::ui
