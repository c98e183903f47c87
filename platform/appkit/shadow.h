#pragma once

// A shadow as drawing state: offset in unflipped base coordinates (y up, so (0, -2)
// falls below the shape whatever the view's flippedness), blur radius in points.

#include <QColor>
#include <QPointF>

namespace appkit {

struct Shadow {
    QPointF offset;
    double blurRadius = 0;
    QColor color = QColor(0, 0, 0, 85);
    bool operator==(const Shadow&) const = default;
};

} // namespace appkit
