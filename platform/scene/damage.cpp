#include <platform/scene/damage.h>

#include <limits>

namespace scene {

namespace {

// Past this many pieces of region, pairing them up costs more than the pixels it spares.
constexpr size_t kMostConsidered = 32;

qint64 area(const QRect& r) { return qint64(r.width()) * r.height(); }

} // namespace

std::vector<QRect> Damage::pieces(const QRegion& region) {
    if (region.isEmpty()) return {};
    std::vector<QRect> boxes(region.begin(), region.end());
    if (boxes.size() > kMostConsidered) return {region.boundingRect()};
    while (boxes.size() > 1) {
        // The pair whose common box adds the fewest pixels; boxes that overlap go first,
        // so that no pixel is drawn twice.
        size_t first = 0, second = 1;
        qint64 least = std::numeric_limits<qint64>::max();
        for (size_t i = 0; i + 1 < boxes.size(); ++i) {
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const QRect &a = boxes[i], &b = boxes[j];
                const qint64 added = a.intersects(b) ? -1 : area(a | b) - area(a) - area(b);
                if (added < least) least = added, first = i, second = j;
            }
        }
        if (least > PassPixels && boxes.size() <= size_t(MostPieces)) break;
        boxes[first] |= boxes[second];
        boxes.erase(boxes.begin() + long(second));
    }
    return boxes;
}

QRegion Damage::covered(const std::vector<QRect>& pieces) {
    QRegion region;
    for (const QRect& r : pieces) region += r;
    return region;
}

} // namespace scene
