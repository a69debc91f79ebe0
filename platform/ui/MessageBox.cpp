/*
 * Turns string ids and type flags into modal message boxes. ShowMessage loads the text and
 * caption, fills in an argument if there is one, and calls the supplied box function; QtMessageBox
 * is such a function, built on QMessageBox. All strings stay in the local 8-bit encoding until
 * that last step.
 */
#include "platform/ui/MessageBox.h"

#include <QMessageBox>
#include <QString>

#include "res/strings/StringTable.h"

namespace zp::ui {

namespace {

constexpr std::size_t kMaxTextLength = 255;

QString FromLocal(const std::string& text) { return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

std::int32_t QtMessageBox(QWidget* owner, const std::string& text, const std::string& caption, std::uint32_t type) {
    QMessageBox box(owner);
    box.setWindowTitle(FromLocal(caption));
    box.setText(FromLocal(text));
    // The high four bits of the low byte choose the icon and the low four the buttons: 0x14 is a
    // stop icon with Yes and No.
    switch (type & 0xF0) {
        case kMessageStop: box.setIcon(QMessageBox::Critical); break;
        case kMessageInformation: box.setIcon(QMessageBox::Information); break;
        default: box.setIcon(QMessageBox::NoIcon); break;
    }
    if ((type & 0x0F) == kMessageYesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        // Whatever ends the box other than Yes counts as No.
        return box.exec() == QMessageBox::Yes ? kResultYes : kResultNo;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return kResultOk;
}

std::int32_t ShowMessage(const MessageBoxFunction& box, QWidget* owner, std::uint32_t stringId, std::uint32_t type) {
    char text[kMaxTextLength + 1];
    char caption[kMaxTextLength + 1];
    if (res::LoadString(stringId, text, sizeof text) == 0) return -1;
    if (res::LoadString(res::kIdsAppName, caption, sizeof caption) == 0) return -1;
    // Calling an empty std::function would throw; -1 differs from the result constants 1, 6 and 7.
    if (!box) return -1;
    return box(owner, text, caption, type);
}

std::int32_t ShowMessage(const MessageBoxFunction& box, QWidget* owner, std::uint32_t stringId, std::uint32_t type,
                         const std::string& argument) {
    char text[kMaxTextLength + 1];
    char caption[kMaxTextLength + 1];
    if (res::LoadString(stringId, text, sizeof text) == 0) return -1;
    if (res::LoadString(res::kIdsAppName, caption, sizeof caption) == 0) return -1;
    if (!box) return -1;
    // The argument is put in as it stands (a path may be longer than a loaded text).
    std::string filled(text);
    // Plain replacement, not printf formatting: "%s" inside the argument stays as it is, and a
    // text without "%s" is shown unchanged.
    if (const std::size_t at = filled.find("%s"); at != std::string::npos) filled.replace(at, 2, argument);
    return box(owner, filled, caption, type);
}

}  // namespace zp::ui
