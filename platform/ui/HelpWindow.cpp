#include "platform/ui/HelpWindow.h"

#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

namespace zp::ui {

HelpWindow::HelpWindow(const QString& page, QWidget* owner) : QWidget(owner, Qt::Window), browser_(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("zellportHelp"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    // Pages of the manual open here; anything else (a web address) goes to the desktop.
    browser_->setOpenExternalLinks(true);
    browser_->document()->setDocumentMargin(12);
    QObject::connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = browser_->documentTitle();
        if (!title.isEmpty()) setWindowTitle(title);
    });
    resize(640, 560);
    ShowPage(page);
}

void HelpWindow::ShowPage(const QString& page) {
    browser_->setSource(QUrl::fromLocalFile(page));
    show();
    raise();
    activateWindow();
}

}  // namespace zp::ui
