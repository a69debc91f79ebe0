#include "PictureCatalogue.h"

namespace zp::tools {

QColor DiscBlue() { return QColor(99, 190, 231); }
QColor DiscRed() { return QColor(222, 36, 49); }
QColor DiscGrey() { return QColor(198, 195, 198); }
QColor MonitorBlue() { return QColor(35, 106, 168); }
QColor MonitorGrey() { return QColor(204, 204, 204); }
QColor KeyGreen() { return QColor(0, 255, 0); }

const std::vector<PictureRecipe>& Catalogue() {
    static const std::vector<PictureRecipe> pictures = {
        {130, 72, 72, Subject::Monitor, MonitorGrey(), 1},
        {131, 72, 72, Subject::Monitor, MonitorGrey(), 2},
        {132, 72, 72, Subject::Monitor, MonitorGrey(), 3},
        {133, 72, 72, Subject::Monitor, MonitorGrey(), 4},
        {134, 56, 55, Subject::PlainDisc, DiscGrey()},
        {135, 53, 53, Subject::Camera, DiscBlue()},
        {136, 53, 52, Subject::Camera, DiscRed()},
        {137, 56, 55, Subject::Ethernet, DiscBlue()},
        {138, 53, 53, Subject::Ethernet, DiscRed()},
        {139, 72, 72, Subject::Monitor, MonitorBlue(), 1},
        {140, 72, 72, Subject::Monitor, MonitorBlue(), 2},
        {141, 72, 72, Subject::Monitor, MonitorBlue(), 3},
        {142, 72, 72, Subject::Monitor, MonitorBlue(), 4},
        {143, 56, 54, Subject::PlainDisc, DiscBlue()},
        {144, 56, 54, Subject::Mouse, DiscBlue()},
        {145, 53, 52, Subject::Mouse, DiscRed()},
        {146, 56, 55, Subject::Generic, DiscBlue()},
        {147, 53, 52, Subject::Generic, DiscRed()},
        {148, 56, 55, Subject::Joystick, DiscBlue()},
        {149, 53, 52, Subject::Joystick, DiscRed()},
        {150, 51, 52, Subject::Hub, DiscBlue()},
        {151, 53, 52, Subject::Hub, DiscRed()},
        {152, 54, 54, Subject::Printer, DiscBlue()},
        {153, 53, 53, Subject::Printer, DiscRed()},
        {154, 54, 53, Subject::Keyboard, DiscBlue()},
        {155, 53, 54, Subject::Keyboard, DiscRed()},
        {156, 55, 56, Subject::Storage, DiscBlue()},
        {157, 53, 52, Subject::Storage, DiscRed()},
        {158, 52, 52, Subject::Scanner, DiscBlue()},
        {159, 53, 53, Subject::Scanner, DiscRed()},
        {160, 54, 53, Subject::Audio, DiscBlue()},
        {161, 53, 54, Subject::Audio, DiscRed()},
        {179, 32, 32, Subject::Hub, DiscGrey(), 0, 8},
        {180, 51, 52, Subject::Hub, DiscBlue()},      // the same picture as 150
        {189, 54, 54, Subject::Printer, DiscBlue()},  // the same picture as 152
        {191, 71, 72, Subject::Backdrop, QColor(255, 255, 255), 0, 4},
    };
    return pictures;
}

}  // namespace zp::tools
