// The view's store of decoded pictures and of their keyed, stretched forms. Pictures are
// immutable resources, so a picture decoded once, and a composition made once for one
// target size, key colour and stretch mode, are the same on every later paint. The view
// owns one and hands it to its device contexts; without one every draw decodes afresh.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <tuple>

#include <QImage>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/ColorRef.h"
#include "platform/gdi/StretchMode.h"

namespace zp::gdi {

class PictureCache {
public:
    // The resource's picture, decoded on first use; none when it cannot be loaded.
    std::optional<Bitmap> Load(std::int32_t id, std::int32_t scale = 1);

    // The composition DrawKeyedBitmap draws for (id at scale, size, key, mode), made by
    // compose on first use; a null image when compose fails.
    template <typename Compose>
    const QImage& Keyed(std::int32_t id, std::int32_t scale, std::int32_t width, std::int32_t height, ColorRef key,
                        StretchMode mode, Compose compose) {
        const KeyedId k{id, scale, width, height, key, static_cast<int>(mode)};
        if (auto found = keyed_.find(k); found != keyed_.end()) return found->second;
        // A window is laid out at a handful of sizes; start over rather than grow when
        // the sizes keep changing.
        if (keyed_.size() >= kMaxKeyed) keyed_.clear();
        return keyed_.emplace(k, compose()).first->second;
    }

    std::size_t keyedCount() const { return keyed_.size(); }

private:
    using KeyedId = std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t, ColorRef, int>;
    static constexpr std::size_t kMaxKeyed = 128;

    std::map<std::pair<std::int32_t, std::int32_t>, std::optional<Bitmap>> decoded_;
    std::map<KeyedId, QImage> keyed_;
};

}  // namespace zp::gdi
