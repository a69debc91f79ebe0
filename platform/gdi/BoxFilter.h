// Area-averaging resampling: each target pixel is the average of the source pixels it
// covers, weighted by the covered area, computed exactly in integers and rounded.
#pragma once

#include <QImage>
#include <QRect>

namespace zp::gdi {

// Resamples source's sourceRect (must lie inside source) into target's targetRect;
// only the pixels inside target and inside writable (all of target when it is null) are
// computed and written, each the same as in the whole resampling. Both images are
// Format_RGB32. False when either rectangle is empty.
bool BoxStretch(const QImage& source, const QRect& sourceRect, QImage& target,
                const QRect& targetRect, const QRect& writable = QRect());

// Nearest source pixel for each target pixel centre (the non-halftone modes).
bool NearestStretch(const QImage& source, const QRect& sourceRect, QImage& target,
                    const QRect& targetRect, const QRect& writable = QRect());

}  // namespace zp::gdi
