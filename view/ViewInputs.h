// The main frame's fields that the view reads while it lays out and paints. The view
// takes them from its main frame; a view without one (tests) uses values set on it.
#pragma once

#include <cstdint>

struct PictureList;

namespace zp::view {

struct ViewInputs {
    std::int32_t screenWidth = 1024;
    std::int32_t notConnected = 0;
    std::int32_t defaultPrinterPortActive = 0;
    const PictureList* pictureList = nullptr;
};

}  // namespace zp::view
