#include "view/SwitchLayout.h"

#include <cstdint>

#include "model/CUSBDoc.h"

namespace zp::view {
namespace {

// The f factors are single-precision constants (0.24f is a hair under 0.24), but the
// products are formed in double, so a product that "should" be whole truncates to one
// less: 800 x 0.24f gives 191.99999..., and the tiles start at 31, not 32.
constexpr double kTilePitch = static_cast<double>(0.24f);
constexpr double kTileMargin = static_cast<double>(0.04f);
constexpr double kTileWidth = static_cast<double>(0.2f);
constexpr double kSlotSide = static_cast<double>(0.35f);
constexpr double kPortGap = static_cast<double>(0.2f);
constexpr double kPortTop = static_cast<double>(0.2f);

std::int32_t Trunc(double value) { return static_cast<std::int32_t>(value); }

void LayOutTile(CPCRecord& pc, int index, const Rect& client, std::int32_t width, std::int32_t height) {
    Rect& frame = pc.frameRect;
    frame.left = Trunc(index * (width * kTilePitch) + client.left + width * kTileMargin);
    frame.top = Trunc(client.top + height * 0.15);
    // This one product is rounded to single precision before the addition.
    frame.right = Trunc(frame.left + static_cast<float>(width * kTileWidth));
    frame.bottom = Trunc(client.bottom - height * 0.335);

    const std::int32_t x0 = frame.left;
    const std::int32_t y0 = frame.top;
    const std::int32_t w = frame.right - frame.left;
    const std::int32_t h = frame.bottom - frame.top;
    const std::int32_t quarter = h / 4;

    Rect& picture = pc.pictureRect;
    picture.left = x0 + w / 6;
    picture.top = y0 + (4 * quarter) / 13;
    picture.right = x0 + w / 6 + (2 * w) / 3;
    picture.bottom = Trunc(h * 0.4 + y0);

    for (int j = 0; j < 4; ++j) {
        Rect& square = pc.slots[j].slotRect;
        const double column = (j % 2 == 0) ? 0.11 : 0.53;
        square.left = Trunc(w * column + x0);
        square.right = Trunc(square.left + w * kSlotSide);
        square.top = y0 + ((j < 2 ? 22 : 32) * quarter) / 11;
        square.bottom = square.top + (square.right - square.left);
    }
}

void LayOutHubBox(CHubBox& hub, const Rect& client, std::int32_t width, std::int32_t height,
                  std::int32_t side) {
    Rect& box = hub.boxRect;
    box.left = Trunc(client.left + width * 0.31);
    box.top = Trunc(height * 0.74 + client.top);
    box.right = Trunc(client.left + width * 0.69);
    box.bottom = Trunc(height * 0.9 + client.top);

    const std::int32_t boxWidth = box.right - box.left;
    const std::int32_t boxHeight = box.bottom - box.top;
    const std::int32_t gap = Trunc((boxWidth - 4 * side) * kPortGap);
    for (int k = 0; k < 4; ++k) {
        Rect& square = hub.ports[k].portRect;
        square.left = box.left + (k + 1) * gap + k * side;
        square.right = square.left + side;
        square.top = Trunc(boxHeight * kPortTop + box.top);
        // 97 % of the bottom coordinate itself, not of the height: the port squares are
        // a little taller than wide.
        square.bottom = Trunc(box.bottom * 0.97);
    }
}

}  // namespace

void LayOutSwitch(CUSBDoc& document, const Rect& client) {
    const std::int32_t width = client.right - client.left;
    const std::int32_t height = client.bottom - client.top;
    for (int i = 0; i < 4; ++i) LayOutTile(document.pcs[i], i, client, width, height);
    const Rect& lastSlot = document.pcs[3].slots[3].slotRect;
    LayOutHubBox(document.hubBox, client, width, height, lastSlot.right - lastSlot.left);
}

}  // namespace zp::view
