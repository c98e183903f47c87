#pragma once

// The geometry a kit text field draws by: the vertically centred title rectangle and
// the rounded border that clips the field and is stroked inside its frame.

#include <platform/graphics/path.h>

#include <QRectF>

class QVETextCell {
public:
    // The bounds inset vertically by half the spare height, rounded down.
    static QRectF titleRectForBounds(const QRectF& bounds, double naturalHeight);
    // The corner radius used in a frame: never more than half its shorter side.
    static double clipRadius(double borderRadius, const QRectF& frame);
    static graphics::Path borderPath(double borderRadius, const QRectF& frame);
};
