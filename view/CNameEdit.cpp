/*
 * Edits one computer's name in place. Typed keys, pasted text and input method commits come in by
 * separate paths, but each is filtered by character and trimmed to the free bytes before it goes
 * into the field. OnEditChange then runs on the change, copies the contents to text, or puts the
 * last accepted contents back if they are too long. ValidateName must accept text before ApplyName
 * stores it. Enter and Escape leave a hidden box marked as gone, while Tab moves on to another
 * computer's box.
 */
#include "view/CNameEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <array>

#include "model/CUSBDoc.h"
#include "model/SwitchAppState.h"
#include "platform/ui/MessageBox.h"
#include "view/CUSBView.h"
#include "view/NameRules.h"

namespace {

constexpr char32_t kBackspace = 8;
constexpr char32_t kTab = 9;
constexpr char32_t kEnter = 13;
constexpr char32_t kEscape = 27;

// Works on whole code points, so a surrogate pair is judged as one character. Backspace is
// excluded by name because IsNameCharacter accepts it, which OnChar relies on.
QString FilteredText(const QString& text) {
    QString kept;
    for (const char32_t c : text.toUcs4()) {
        if (c != kBackspace && zp::view::IsNameCharacter(c)) kept += QString::fromUcs4(&c, 1);
    }
    return kept;
}

qsizetype Utf8Length(const QString& text) { return text.toUtf8().size(); }

}  // namespace

CNameEdit::CNameEdit(CUSBView* view) : QLineEdit(view), view_(view) {
    // Qt counts UTF-16 units here, not bytes: eight é pass this limit but take 16 bytes. The byte
    // limit is kept by FittingPart and OnEditChange.
    setMaxLength(kMaxCharacters);
    setFrame(true);
    // Paste by menu, drop or middle button would go round the character filter.
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    setDragEnabled(false);
    QObject::connect(this, &QLineEdit::textChanged, this, [this](const QString& contents) { OnEditChange(contents); });
}

CNameEdit::~CNameEdit() = default;

// The edit-change notification. A name read from the file may hold characters of
// several bytes; the box never holds more bytes than the name can store.
void CNameEdit::OnEditChange(const QString& contents) {
    const QByteArray bytes = contents.toUtf8();
    if (bytes.size() > kMaxCharacters) {
        // The restored contents may be shorter than the refused ones, so the caret is held within
        // them.
        const int cursor = std::min<int>(cursorPosition(), int(accepted_.size()));
        // Without the blocker setText would emit textChanged and run this method again.
        const QSignalBlocker block(this);
        setText(accepted_);
        setCursorPosition(cursor);
        view_->Beep();
        return;
    }
    accepted_ = contents;
    text = std::string_view(bytes.constData(), std::size_t(bytes.size()));
}

bool CNameEdit::ValidateName() {
    CUSBDoc* doc = view_->GetDocument();
    if (doc == nullptr) return false;
    const SwitchAppState* state = view_->appState();
    std::array<std::string_view, 4> names;
    for (int i = 0; i < 4; ++i) names[i] = doc->pcs[i].name.view();
    const zp::view::NameCheck check =
        zp::view::CheckName(text.view(), pcIndex, names, state != nullptr && state->hubLevel > 0);
    // The checker's form of the name replaces text even on a refusal, and it is this form that
    // ApplyName stores, not the field's contents.
    text = check.text;
    if (check.refusal == 0) return true;
    view_->ShowMessage(check.refusal, zp::ui::kMessageInformation);
    // A box that is already closed must not take the focus back.
    if (!windowGone_) setFocus();
    return false;
}

void CNameEdit::ApplyName() {
    CUSBDoc* doc = view_->GetDocument();
    if (doc == nullptr || pcIndex < 0 || pcIndex > 3) return;
    doc->pcs[pcIndex].name = text.view();
    if (SwitchAppState* state = view_->appState()) state->savedNames[pcIndex] = text.view();
}

// The label under the box shows again, with the name it now has.
void CNameEdit::DestroyWindow() {
    if (windowGone_) return;
    // Set before the hide and the focus change, so that a call they lead back here returns at
    // once.
    windowGone_ = true;
    hide();
    view_->InvalidateRect(boxRect);
    view_->setFocus();
}

void CNameEdit::OnChar(char32_t character) {
    switch (character) {
        case kEscape:
            DestroyWindow();
            return;
        case kEnter:
            if (!ValidateName()) return;
            ApplyName();
            DestroyWindow();
            return;
        case kTab: {
            if (!ValidateName()) return;
            ApplyName();
            // Opening the next box closes this one; nothing of it is used afterwards.
            CUSBView* view = view_;
            // Wraps round the four computers: after 3 comes 0.
            const std::int32_t next = (pcIndex + 1) % 4;
            // If that computer cannot be edited, the chained call returns another index to try.
            // The second call is not chained, so the search stops there and cannot go round for
            // ever.
            const std::int32_t skipTo = view->OpenNameEdit(next, true);
            if (skipTo != -1) view->OpenNameEdit(skipTo, false);
            return;
        }
        default:
            break;
    }
    if (!zp::view::IsNameCharacter(character)) {
        view_->Beep();
        return;
    }
    if (character == kBackspace) {
        backspace();
    } else if (const QString fitting = FittingPart(QString::fromUcs4(&character, 1)); !fitting.isEmpty()) {
        // insert deletes the selection first, so it is not called when nothing fits; the selected
        // text then stays.
        insert(fitting);
    }
}

QString CNameEdit::FittingPart(const QString& insertion) {
    QString kept = QLineEdit::text();
    if (hasSelectedText()) kept.remove(selectionStart(), selectedText().size());
    // The selection is about to be replaced, so its bytes count as free. With "abcdef" in the
    // field and "ef" selected, 4 bytes are free: inserting "xéyz" uses 1, 2 and 1 for "xéy", then
    // z would bring room to -1 and is left out with a beep.
    qsizetype room = kMaxCharacters - Utf8Length(kept);
    QString fitting;
    for (const char32_t c : insertion.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        room -= Utf8Length(one);
        if (room < 0) break;
        fitting += one;
    }
    if (fitting.size() < insertion.size()) view_->Beep();
    return fitting;
}

// Tab and Shift+Tab would move the focus before the key handler sees them.
bool CNameEdit::event(QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            !(key->modifiers() & Qt::ControlModifier)) {
            // Shift+Tab goes forward too, as OnChar has no backward step. Nothing of this box is
            // touched after the call, since another may have been opened in its place.
            OnChar(kTab);
            return true;
        }
    }
    return QLineEdit::event(event);
}

void CNameEdit::keyPressEvent(QKeyEvent* event) {
    // Keys handled here must not travel on to the parent view.
    event->accept();
    if (event->matches(QKeySequence::Paste)) {
        InsertFiltered(QApplication::clipboard()->text());
        return;
    }
    switch (event->key()) {
        case Qt::Key_Escape: OnChar(kEscape); return;
        case Qt::Key_Return:
        case Qt::Key_Enter: OnChar(kEnter); return;
        case Qt::Key_Backspace: OnChar(kBackspace); return;
        // Deleting needs no filter, and the key's text can be a control character that OnChar
        // would refuse.
        case Qt::Key_Delete: QLineEdit::keyPressEvent(event); return;
        default: break;
    }
    const QList<uint> characters = event->text().toUcs4();
    // Keys without a character move the caret or select; control keys are the field's
    // own editing commands (copy, select all, undo), which insert nothing new.
    if (characters.isEmpty() || ((characters.front() < 32 || characters.front() == 127) &&
                                 (event->modifiers() & Qt::ControlModifier))) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    for (const uint c : characters) OnChar(char32_t(c));
}

void CNameEdit::inputMethodEvent(QInputMethodEvent* event) {
    // Text still being composed is not part of the contents yet, so only a commit is filtered.
    if (event->commitString().isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    const QString allowed = FilteredText(event->commitString());
    if (allowed.size() < event->commitString().size()) view_->Beep();
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    // The event is rebuilt because only its commit string may change; the composition and the
    // replacement range are carried over as they came.
    filtered.setCommitString(FittingPart(allowed), event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
    // The base class saw only the copy, so the original is accepted here.
    event->accept();
}

// The middle button pastes the selection on X.
void CNameEdit::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void CNameEdit::mouseReleaseEvent(QMouseEvent* event) {
    // Qt pastes the X selection on the release, so swallowing the press alone would not stop it.
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void CNameEdit::InsertFiltered(const QString& insertion) {
    const QString allowed = FilteredText(insertion);
    if (allowed.size() < insertion.size()) view_->Beep();
    // Filtering comes before fitting, so that refused characters do not use up the free bytes.
    insert(FittingPart(allowed));
}
