/*
 * Builds vector paths on a QPainterPath, with calls that return the path itself so they can be
 * chained. The static makers start from an empty path and use the same adding methods. started_ is
 * set by whatever adds geometry or a current point, and decides whether arc() draws a joining line
 * and whether addPath() has something to copy.
 */
#include <platform/graphics/path.h>

#include <cmath>
#include <numbers>

namespace graphics {

Path Path::rect(const QRectF& r) { return Path().addRect(r); }
Path Path::roundedRect(const QRectF& r, double rx, double ry) { return Path().addRoundedRect(r, rx, ry); }
Path Path::ellipse(const QRectF& r) { return Path().addEllipse(r); }
Path Path::line(const QPointF& from, const QPointF& to) { return Path().moveTo(from).lineTo(to); }

Path& Path::moveTo(const QPointF& p) {
    path_.moveTo(p);
    started_ = true;
    return *this;
}
Path& Path::lineTo(const QPointF& p) {
    path_.lineTo(p);
    started_ = true;
    return *this;
}

// The end point comes first here but last in Qt's cubicTo().
Path& Path::curveTo(const QPointF& end, const QPointF& c1, const QPointF& c2) {
    path_.cubicTo(c1, c2, end);
    started_ = true;
    return *this;
}

Path& Path::arc(const QPointF& centre, double radius, double startDegrees, double endDegrees, bool clockwise) {
    // Written as a negation so that a NaN radius is refused along with negative ones; the path
    // then stays unchanged.
    if (!(radius >= 0) || !std::isfinite(startDegrees) || !std::isfinite(endDegrees)) return *this;
    double sweep = endDegrees - startDegrees;
    // Brings a sweep of the wrong sign round to the requested direction: 350 to 10 is -340 and
    // becomes 20, while clockwise 10 to 350 is 340 and becomes -20. Sweeps already in that
    // direction are kept.
    if (!clockwise && sweep < 0) sweep = std::fmod(sweep, 360.0) + 360.0;
    if (clockwise && sweep > 0) sweep = std::fmod(sweep, 360.0) - 360.0;
    const double a = startDegrees * std::numbers::pi / 180.0;
    const QPointF start(centre.x() + radius * std::cos(a), centre.y() + radius * std::sin(a));
    // Without the move, a new path would get a line from Qt's implicit start at (0, 0).
    if (started_)
        path_.lineTo(start);
    else
        path_.moveTo(start);
    started_ = true;
    // Qt measures angles towards -y; our angles run towards +y, hence the negations.
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    path_.arcTo(box, -startDegrees, -sweep);
    return *this;
}

Path& Path::addRect(const QRectF& r) {
    path_.addRect(r.normalized());
    started_ = true;
    return *this;
}

Path& Path::addRoundedRect(const QRectF& r, double rx, double ry) {
    // Rectangles of negative width or height are flipped to positive ones first, and negative
    // radii count as 0, giving square corners.
    path_.addRoundedRect(r.normalized(), std::max(0.0, rx), std::max(0.0, ry));
    started_ = true;
    return *this;
}

Path& Path::addEllipse(const QRectF& r) {
    path_.addEllipse(r.normalized());
    started_ = true;
    return *this;
}

Path& Path::addPath(const Path& other) {
    const Qt::FillRule rule = path_.fillRule();
    if (other.started_) {
        path_.addPath(other.path_);
        started_ = true;
    }
    // This path's own fill rule holds for the combined shape; the other path's rule and stroke
    // attributes are not taken over.
    path_.setFillRule(rule);
    return *this;
}

Path& Path::close() {
    path_.closeSubpath();
    return *this;
}

Path& Path::translate(double dx, double dy) {
    path_.translate(dx, dy);
    return *this;
}

} // namespace graphics
