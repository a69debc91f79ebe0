#include "platform/gdi/PictureCache.h"

namespace zp::gdi {

std::optional<Bitmap> PictureCache::Load(std::int32_t id) {
    if (auto found = decoded_.find(id); found != decoded_.end()) return found->second;
    return decoded_.emplace(id, Bitmap::LoadResource(id)).first->second;
}

}  // namespace zp::gdi
