#pragma once

// The boxes a frame's changed pixels are drawn in. Each box is a pass over the whole
// frame's draws, so a few boxes that cover the change beat many small ones, and one box
// around scattered changes draws far more than they cover.

#include <platform/foundation/export.h>

#include <QRect>
#include <QRegion>

#include <vector>

namespace scene {

class Damage {
public:
    // At most this many boxes.
    static constexpr int MostPieces = 8;
    // Two boxes whose common box adds at most this many pixels are drawn as one.
    static constexpr qint64 PassPixels = 64 * 64;

    // Boxes that do not overlap and together cover region, each pixel of region in one.
    static std::vector<QRect> pieces(const QRegion& region);
    // The pixels the boxes cover.
    static QRegion covered(const std::vector<QRect>& pieces);
};

} // namespace scene
