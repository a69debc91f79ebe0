// The in-place box in which a computer is renamed: a one-line field over the tile's name
// label. It lets through only the characters a name may have, and only whole characters
// within the name's 8 bytes of UTF-8, so that what it shows is what the tile and the names
// file get. A character it refuses or cannot fit beeps.
#pragma once

#include <QLineEdit>
#include <QString>

#include <cstdint>

#include "model/Rect.h"
#include "platform/FixedString.h"

class CUSBView;

class CNameEdit : public QLineEdit {
public:
    static constexpr int kControlId = 1000;
    static constexpr int kMaxCharacters = 8;

    explicit CNameEdit(CUSBView* view);
    ~CNameEdit() override;

    // Checks text; when refused the message has been shown and the focus is back here.
    bool ValidateName();
    // Copies text into the computer's name and into the names to be saved.
    void ApplyName();
    // The box's window is gone (Enter or Escape) but the object waits for the view.
    bool WindowGone() const { return windowGone_; }
    void DestroyWindow();

    // One typed character, as the window's character message brings it.
    void OnChar(char32_t character);

    std::int32_t pcIndex = 0;
    Rect boxRect{};
    zp::FixedString<kMaxCharacters + 1> text;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void OnEditChange(const QString& contents);
    void InsertFiltered(const QString& insertion);
    // The longest start of insertion, in whole characters, that fits in place of the
    // selection; beeps when that is not all of it.
    QString FittingPart(const QString& insertion);

    CUSBView* view_;
    QString accepted_;  // the contents last let through
    bool windowGone_ = false;
};
