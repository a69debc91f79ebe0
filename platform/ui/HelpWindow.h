// The program's own help window: the HTML manual in a browser that follows its links
// and shows its pictures, one window per owner, raised again when asked a second time.
#pragma once

#include <QString>
#include <QWidget>

class QTextBrowser;

namespace zp::ui {

class HelpWindow : public QWidget {
public:
    // A window of its own (owner only keeps it); starts at page.
    HelpWindow(const QString& page, QWidget* owner);

    QTextBrowser* browser() const { return browser_; }
    // Goes back to page and brings the window to the front.
    void ShowPage(const QString& page);

private:
    QTextBrowser* browser_;
};

}  // namespace zp::ui
