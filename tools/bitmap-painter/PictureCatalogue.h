// How each picture of the picture table is drawn: exact size, subject, colours and
// stored depth, in the table's order.
#pragma once

#include <cstdint>
#include <span>

#include <QColor>

namespace zp::tools {

enum class Subject {
    Monitor,   // a monitor marked with its computer's Roman numeral
    PlainDisc, // a disc without a symbol
    Camera,
    Ethernet,
    Mouse,
    Generic,   // the USB trident
    Joystick,
    Hub,
    Printer,
    Keyboard,
    Storage,
    Scanner,
    Audio,
    Backdrop,  // plain white
};

struct PictureRecipe {
    std::int32_t id;
    std::int32_t width;
    std::int32_t height;
    Subject subject;
    QRgb rgb;                 // disc colour, or the monitor's drawing colour
    std::int32_t numeral = 0; // monitors: 1 to 4
    std::int32_t bitsPerPixel = 24;

    QColor colour() const { return QColor::fromRgb(rgb); }
};

// The colours the pictures are drawn in.
inline constexpr QRgb kDiscBlue = qRgb(99, 190, 231);
inline constexpr QRgb kDiscRed = qRgb(222, 36, 49);
inline constexpr QRgb kDiscGrey = qRgb(198, 195, 198);
inline constexpr QRgb kMonitorBlue = qRgb(35, 106, 168);
inline constexpr QRgb kMonitorGrey = qRgb(204, 204, 204);
inline constexpr QRgb kBackdropWhite = qRgb(255, 255, 255);
inline QColor KeyGreen() { return QColor(0, 255, 0); }

std::span<const PictureRecipe> Catalogue();

}  // namespace zp::tools
