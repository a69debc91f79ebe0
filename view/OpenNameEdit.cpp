// Opening the name box over a computer's label, and what a click elsewhere does to it.
#include "view/CUSBView.h"

#include "model/ComputerName.h"
#include "model/CUSBDoc.h"
#include "model/SwitchAppState.h"
#include "platform/ui/MessageBox.h"
#include "res/strings/StringTable.h"
#include "view/CNameEdit.h"
#include "view/QtRect.h"

namespace {

bool InRect(const Rect& rect, QPoint point) {
    return rect.left <= point.x() && point.x() < rect.right && rect.top <= point.y() && point.y() < rect.bottom;
}

}  // namespace

std::int32_t CUSBView::OpenNameEdit(std::int32_t index, bool chained) {
    SwitchAppState* state = appState();
    if (document_ == nullptr || state == nullptr || index < 0 || index > 3) return -1;

    // The open box may be the one whose key is being handled: it goes at the next turn
    // of the loop.
    if (renameEdit != nullptr) {
        renameEdit->hide();
        InvalidateRect(renameEdit->boxRect);
        renameEdit.release()->deleteLater();
    }

    CPCRecord& pc = document_->pcs[index];
    const Rect frame = pc.frameRect;
    const std::int32_t half = (frame.right - frame.left) / 2;
    const Rect box{frame.left + half - 52, frame.top - 30, frame.right - half + 52, frame.top - 10};

    renameEdit = std::make_unique<CNameEdit>(this);
    CNameEdit& edit = *renameEdit;
    edit.setGeometry(zp::view::ToQRect(box));
    edit.show();
    edit.setFocus();
    edit.pcIndex = index;
    edit.boxRect = box;
    edit.setText(QString::fromUtf8(std::string(ShortenComputerName(pc.name.view())).c_str()));

    if (state->hubLevel == 0 || pc.name.view() != kHubName) {
        edit.setSelection(0, CNameEdit::kMaxCharacters);
        return -1;
    }
    // The parent hub's tile in a cascaded instance keeps its name.
    InvalidateRect(box);
    if (chained) {
        renameEdit.reset();
        return index == 3 ? 0 : index + 1;
    }
    edit.setReadOnly(true);
    ShowMessage(zp::res::kIdsEditingNotPermitted, zp::ui::kMessageInformation);
    renameEdit.reset();
    return -1;
}

bool CUSBView::FinishRenameOnClick(QPoint point) {
    if (renameEdit == nullptr || InRect(renameEdit->boxRect, point)) return true;
    if (renameEdit->WindowGone()) {
        renameEdit.reset();
        return false;
    }
    if (!renameEdit->ValidateName()) return false;
    renameEdit->ApplyName();
    InvalidateRect(renameEdit->boxRect);
    renameEdit.reset();
    return true;
}
