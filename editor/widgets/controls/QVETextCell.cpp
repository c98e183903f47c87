/*
 * Computes rectangles and paths from its arguments alone, holding no state.
 */
#include <editor/widgets/controls/QVETextCell.h>

#include <algorithm>
#include <cmath>

QRectF QVETextCell::titleRectForBounds(const QRectF& bounds, double naturalHeight) {
    // Bounds 25 high with text 16 high give floor(4.5) = 4 and a title 17 high; taller text turns
    // d negative and the rectangle grows.
    const double d = std::floor((bounds.height() - naturalHeight) / 2);
    return bounds.adjusted(0, d, 0, -d);
}

double QVETextCell::clipRadius(double borderRadius, const QRectF& frame) {
    return std::min(borderRadius, std::min(frame.width(), frame.height()) / 2);
}

graphics::Path QVETextCell::borderPath(double borderRadius, const QRectF& frame) {
    return graphics::Path::roundedRect(frame, clipRadius(borderRadius, frame));
}
