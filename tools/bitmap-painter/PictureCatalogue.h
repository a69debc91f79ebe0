// Every picture the program embeds: id, exact size, subject, colours and stored depth.
#pragma once

#include <cstdint>
#include <vector>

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
    QColor colour;            // disc colour, or the monitor's drawing colour
    std::int32_t numeral = 0; // monitors: 1 to 4
    std::int32_t bitsPerPixel = 24;
};

// The colours the pictures are drawn in.
QColor DiscBlue();
QColor DiscRed();
QColor DiscGrey();
QColor MonitorBlue();
QColor MonitorGrey();
QColor KeyGreen();

const std::vector<PictureRecipe>& Catalogue();

}  // namespace zp::tools
