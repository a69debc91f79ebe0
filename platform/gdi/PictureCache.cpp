/*
 * Looks up pictures by id and scale, decoding on a miss and remembering a failed load too.
 */
#include "platform/gdi/PictureCache.h"

namespace zp::gdi {

std::optional<Bitmap> PictureCache::Load(std::int32_t id, std::int32_t scale) {
    if (auto found = decoded_.find({id, scale}); found != decoded_.end()) return found->second;
    return decoded_.emplace(std::pair{id, scale}, Bitmap::LoadResource(id, scale)).first->second;
}

}  // namespace zp::gdi
