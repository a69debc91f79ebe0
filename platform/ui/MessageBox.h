// Message boxes: the program shows them with Qt; tests put a recorder in their place.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class QWidget;

namespace zp::ui {

// Message-box types (the values the callers pass).
inline constexpr std::uint32_t kMessageOk = 0x00;
inline constexpr std::uint32_t kMessageStop = 0x10;
inline constexpr std::uint32_t kMessageInformation = 0x40;
inline constexpr std::uint32_t kMessageYesNo = 0x04;

// Results.
inline constexpr std::int32_t kResultOk = 1;
inline constexpr std::int32_t kResultYes = 6;
inline constexpr std::int32_t kResultNo = 7;

// Shows a modal box owned by owner (may be null) and returns the button chosen.
using MessageBoxFunction =
    std::function<std::int32_t(QWidget* owner, const std::string& text, const std::string& caption, std::uint32_t type)>;

// The Qt message box.
std::int32_t QtMessageBox(QWidget* owner, const std::string& text, const std::string& caption, std::uint32_t type);

// Loads string stringId and the caption string; both non-empty: shows the box and
// returns its result, otherwise shows nothing and returns -1.
std::int32_t ShowMessage(const MessageBoxFunction& box, QWidget* owner, std::uint32_t stringId, std::uint32_t type);
// The same for a text that names something: its first %s becomes argument.
std::int32_t ShowMessage(const MessageBoxFunction& box, QWidget* owner, std::uint32_t stringId, std::uint32_t type,
                         const std::string& argument);

}  // namespace zp::ui
