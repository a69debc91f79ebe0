// The program's own help window: the HTML manual in a browser that follows its links
// and shows its pictures, one window per owner, raised again when asked a second time.
#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

class QTextBrowser;

namespace zp::ui {

class HelpWindow : public QWidget {
public:
    // A window of its own (owner only keeps it), placed beside owner; starts at page.
    // Escape and Ctrl+W close it.
    HelpWindow(const QString& page, QWidget* owner);

    // Where the window goes: on the wider free side of owner's frame within screen, as
    // wide as that side allows (down to a readable width); when neither side has room,
    // against the screen's right edge. Always inside screen as far as its size allows.
    static QRect PlaceBeside(const QRect& owner, const QRect& screen, const QSize& preferred);

    QTextBrowser* browser() const { return browser_; }
    // Goes back to page and brings the window to the front.
    void ShowPage(const QString& page);

private:
    QTextBrowser* browser_;
};

}  // namespace zp::ui
