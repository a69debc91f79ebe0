/*
 * Builds a small fixed-size dialog whose labels and button are placed by hand in dialog units. The
 * constructor sets the font first, derives the unit size from it, and then converts each rectangle
 * to pixels, so no layout takes part.
 */
#include "app/CAboutDlg.h"

#include <QLabel>
#include <QPushButton>

#include "app/ProgramIcon.h"
#include "ZellportVersion.h"
#include "res/strings/StringTable.h"

namespace {

// The dialog is laid out in dialog units of its 8-point font: a quarter of the average
// character width across, an eighth of the character height down.
struct DialogUnits {
    double x;
    double y;
    QRect operator()(int left, int top, int width, int height) const {
        return QRect(static_cast<int>(left * x), static_cast<int>(top * y), static_cast<int>(width * x),
                     static_cast<int>(height * y));
    }
};

// Averages the width of the 52 upper and lower case letters. With an average of 6 pixels and a
// height of 16, x is 1.5 and y is 2, so 243 by 55 units become 364 by 110 pixels, fractions being
// cut off.
DialogUnits UnitsOf(const QFont& font) {
    QFontMetrics metrics(font);
    const double average =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52.0;
    return DialogUnits{average / 4.0, metrics.height() / 8.0};
}

}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About USB Zellport"));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    setFont(font);
    const DialogUnits du = UnitsOf(this->font());
    setFixedSize(du(0, 0, 243, 55).size());

    auto* icon = new QLabel(this);
    const int iconSide = static_cast<int>(20 * du.y);
    icon->setPixmap(ProgramIcon().pixmap(iconSide, iconSide));
    // Only the rectangle's corner is used; the side comes from the vertical unit, which keeps the
    // icon square when the two units differ.
    icon->setGeometry(du(13, 16, 21, 20).topLeft().x(), du(13, 16, 21, 20).topLeft().y(), iconSide, iconSide);

    version_ = new QLabel(QStringLiteral("USB Zellport Version " ZELLPORT_VERSION), this);
    version_->move(du(44, 14, 0, 0).topLeft());
    version_->adjustSize();

    secondLine_ = new QLabel(QStringLiteral("Utility for the USB sharing switch"), this);
    secondLine_->setGeometry(du(44, 30, 146, 8));

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setGeometry(du(185, 9, 50, 14));
    ok_->setDefault(true);
    ok_->setFocus();
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

    // The initialisation puts the program's name in the title.
    char title[256];
    // The title set above stays in place when the string cannot be loaded.
    if (zp::res::LoadString(zp::res::kIdsAppName, title, sizeof title) > 0) setWindowTitle(QString::fromLocal8Bit(title));
}

CAboutDlg::~CAboutDlg() = default;
