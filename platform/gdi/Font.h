// A font request in the terms of the view's code: face, height and weight.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace zp::gdi {

struct Font {
    std::string face = "Arial";
    // Positive: the character cell height in pixels (ascent + descent), as the view asks
    // for "12 pixels". Negative: the em height. Zero: the default height of 16.
    std::int32_t height = 16;
    std::int32_t weight = 400;  // 400 normal, 700 bold
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    static Font Bold(std::string face, std::int32_t height) {
        Font f;
        f.face = std::move(face);
        f.height = height;
        f.weight = 700;
        return f;
    }
    friend bool operator==(const Font&, const Font&) = default;
};

}  // namespace zp::gdi
