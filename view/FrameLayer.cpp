#include "view/FrameLayer.h"

#include <cmath>

#include "model/CUSBDoc.h"
#include "view/PlacedImage.h"
#include "view/ViewInputs.h"

namespace zp::view {

FrameLayer::Key FrameLayer::KeyOf(const CUSBDoc& document, const ViewInputs& inputs, const Rect& client,
                                  double density) {
    Key key{client, density, inputs.screenWidth, inputs.notConnected, {}, document.hubBox.boxRect};
    for (std::size_t i = 0; i < key.tiles.size(); ++i) {
        const CPCRecord& pc = document.pcs[i];
        key.tiles[i] = Tile{pc.name, pc.frameRect, pc.connected};
    }
    return key;
}

const QImage& FrameLayer::For(const CUSBDoc& document, const ViewInputs& inputs, const Rect& client, double density,
                              const std::function<void(QImage&)>& draw) {
    if (!image_.isNull() && KeyOf(document, inputs, client, density) == key_) return image_;
    // Drawn over in full, so the same buffer serves again.
    KeepPlaced(image_, QSize(int(std::lround(client.width() * density)), int(std::lround(client.height() * density))),
               density, Placement::FrameLayer);
    draw(image_);
    // Taken after drawing: the hub outline gives a box that was never laid out its size.
    key_ = KeyOf(document, inputs, client, density);
    return image_;
}

}  // namespace zp::view
