/*
 * Shows manual pages in a text browser inside a separate window. The constructor wires up the
 * title and the closing keys, settles size and position, and only then loads the first page
 * through ShowPage, which later requests use as well. Placement is pure arithmetic on rectangles,
 * so it needs no window.
 */
#include "platform/ui/HelpWindow.h"

#include <QKeySequence>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace zp::ui {

namespace {

constexpr int kHelpWidth = 640;
constexpr int kHelpHeight = 560;
// Narrower than this the pages wrap too much to read.
constexpr int kNarrowestHelp = 320;

}  // namespace

QRect HelpWindow::PlaceBeside(const QRect& owner, const QRect& screen, const QSize& preferred) {
    const int height = std::min(preferred.height(), screen.height());
    // height is already cut to the screen's, so the upper bound cannot fall below the lower one,
    // as clamp requires.
    const int y = std::clamp(owner.top(), screen.top(), screen.bottom() + 1 - height);
    const int right = screen.right() - owner.right();
    const int left = owner.left() - screen.left();
    const int room = std::max(right, left);
    if (room >= kNarrowestHelp) {
        const int width = std::min(preferred.width(), room);
        // QRect's right() is the last column inside, hence the + 1. On a screen spanning 0 to 1919
        // with the owner at 100 to 899, right is 1020 and left 100, so the window is 640 wide at x
        // = 900.
        const int x = right >= left ? owner.right() + 1 : owner.left() - width;
        return QRect(x, y, width, height);
    }
    // Neither side is wide enough, as with a maximised owner, so the window overlaps it.
    const int width = std::min(preferred.width(), screen.width());
    return QRect(screen.right() + 1 - width, y, width, height);
}

HelpWindow::HelpWindow(const QString& page, QWidget* owner) : QWidget(owner, Qt::Window), browser_(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("zellportHelp"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    // Pages of the manual open here; anything else (a web address) goes to the desktop.
    browser_->setOpenExternalLinks(true);
    browser_->document()->setDocumentMargin(12);
    // Connected before the first page loads, so that page sets the title too; a page without a
    // title keeps the previous one.
    QObject::connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = browser_->documentTitle();
        if (!title.isEmpty()) setWindowTitle(title);
    });
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, this, &QWidget::close);
    }
    const QSize preferred(kHelpWidth, kHelpHeight);
    QScreen* screen = owner ? owner->screen() : nullptr;
    // A hidden owner gives no useful position to sit beside, so only the size is set then.
    if (owner && owner->isVisible() && screen) {
        const QRect placed = PlaceBeside(owner->frameGeometry(), screen->availableGeometry(), preferred);
        resize(placed.size());
        move(placed.topLeft());  // a window's position is its frame's
    } else {
        resize(preferred);
    }
    ShowPage(page);
}

void HelpWindow::ShowPage(const QString& page) {
    browser_->setSource(QUrl::fromLocalFile(page));
    show();
    raise();
    activateWindow();
}

}  // namespace zp::ui
