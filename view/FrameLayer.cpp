#include "view/FrameLayer.h"

#include "model/CUSBDoc.h"
#include "view/ViewInputs.h"

namespace zp::view {

FrameLayer::Key FrameLayer::KeyOf(const CUSBDoc& document, const ViewInputs& inputs, const Rect& client) {
    Key key{client, inputs.screenWidth, inputs.notConnected, {}, document.hubBox.boxRect};
    for (std::size_t i = 0; i < key.tiles.size(); ++i) {
        const CPCRecord& pc = document.pcs[i];
        key.tiles[i] = Tile{pc.name, pc.frameRect, pc.connected};
    }
    return key;
}

const QImage& FrameLayer::For(const CUSBDoc& document, const ViewInputs& inputs, const Rect& client,
                              const std::function<void(QImage&)>& draw) {
    if (!image_.isNull() && KeyOf(document, inputs, client) == key_) return image_;
    image_ = QImage(client.width(), client.height(), QImage::Format_RGB32);
    draw(image_);
    // Taken after drawing: the hub outline gives a box that was never laid out its size.
    key_ = KeyOf(document, inputs, client);
    return image_;
}

}  // namespace zp::view
