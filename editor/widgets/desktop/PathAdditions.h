#pragma once

// A path as a list of elements in the order of the original drawing calls.

#include <platform/graphics/path.h>

#include <QPointF>
#include <QRectF>

#include <vector>

struct PathElement {
    enum class Kind { MoveTo, LineTo, CurveTo, CloseSubpath };
    Kind kind = Kind::MoveTo;
    // MoveTo and LineTo: the point; CurveTo: control 1, control 2, end.
    QPointF points[3];
    bool operator==(const PathElement& o) const {
        return kind == o.kind && points[0] == o.points[0] && points[1] == o.points[1] && points[2] == o.points[2];
    }
};

// The path's elements; a closed subpath ends in CloseSubpath (the line back to its
// start that Qt stores is the close). No transform is applied.
std::vector<PathElement> cgPath(const graphics::Path& path);

// A rectangle whose two corners at its maximum y (the top of an unflipped view) are
// quarter arcs of the radius, the other two square: a tab or header shape.
graphics::Path topRoundedRectPath(const QRectF& rect, double radius);
