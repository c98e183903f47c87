/*
 * Joins cubic curves into a path and answers points and tangent angles by the share of total
 * length travelled. Each added curve begins at the last point, stores its polynomial coefficients
 * and measured length, and lengthens the total. A time query first picks the curve by accumulated
 * length, then turns the rest into that curve's parameter. That last step is linear, so speed can
 * still vary inside a single curve.
 */
#include <library/model/QFNBezierPath.h>

#include <cmath>

using foundation::Point;

namespace {

Point evaluate(const QFNBezierCurve& c, double u) { return c.A * (u * u * u) + c.B * (u * u) + c.C * u + c.D; }

Point bernstein(const QFNBezierCurve& c, double u) {
    const double v = 1.0 - u;
    return c.P0 * (v * v * v) + c.C1 * (3.0 * u * v * v) + c.C2 * (3.0 * u * u * v) + c.P3 * (u * u * u);
}

// Roots of 3A u^2 + 2B u + C = 0 (one coordinate) inside [0, 1], smaller-sign root first.
void appendTurningTimes(double a, double b, double c, QVariantList& out) {
    const double qa = 3.0 * a, qb = 2.0 * b;
    const double disc = qb * qb - 4.0 * qa * c;
    // The strict test leaves out double roots, where the coordinate does not turn back. With qa at
    // 0 it also ensures that qb is not 0 for the division below.
    if (!(qb * qb > 4.0 * qa * c)) return;
    if (qa == 0.0) {
        // No cubic term: the derivative is linear and the quadratic formula would divide by zero.
        const double u = -c / qb;
        if (u >= 0.0 && u <= 1.0) out.append(u);
        return;
    }
    const double root = std::sqrt(disc);
    for (double u : {(-qb - root) / (2.0 * qa), (root - qb) / (2.0 * qa)})
        if (u >= 0.0 && u <= 1.0) out.append(u);
}

} // namespace

void QFNBezierPath::moveToPoint(const Point& point) { lastPoint_ = point; }

void QFNBezierPath::addCurveToPoint(const Point& end, const Point& controlPoint1, const Point& controlPoint2) {
    QFNBezierCurve c;
    c.P0 = lastPoint_;
    c.C1 = controlPoint1;
    c.C2 = controlPoint2;
    c.P3 = end;
    // Power form of the same cubic. Along one axis, points 0, 1, 2, 3 give A = 0, B = 0, C = 3, D
    // = 0, so the value is 3u.
    c.A = c.P3 - 3.0 * c.C2 + 3.0 * c.C1 - c.P0;
    c.B = 3.0 * c.C2 - 6.0 * c.C1 + 3.0 * c.P0;
    c.C = 3.0 * c.C1 - 3.0 * c.P0;
    c.D = c.P0;
    c.L = lengthForCurve(c);
    curves_.push_back(c);
    totalLength_ += c.L;
    lastPoint_ = end;
}

// Sums short chords between sampled points. This is costly, so it runs once per added curve and
// the result is kept in L.
double QFNBezierPath::lengthForCurve(const QFNBezierCurve& curve) {
    constexpr int samples = 10000;
    double length = 0.0;
    Point previous = bernstein(curve, 0.0);
    for (int i = 1; i < samples; ++i) {
        const Point p = bernstein(curve, double(i) / samples);
        length += std::hypot(p.x() - previous.x(), p.y() - previous.y());
        previous = p;
    }
    return length;
}

const QFNBezierCurve* QFNBezierPath::curveAtTime(double t) const {
    if (curves_.empty()) return nullptr;
    // A path without length has no pace; its end stands for every time.
    if (totalLength_ <= 0.0) return &curves_.back();
    double sum = 0.0;
    for (const auto& c : curves_) {
        sum += c.L;
        if (t <= sum / totalLength_) return &c;
    }
    // Reached when t is above 1 or rounding leaves the last share just below it.
    return &curves_.back();
}

// Must pick the same curve as curveAtTime, so both use the same comparison. With lengths 1 and 3,
// t = 0.5 falls in the second curve at (0.5 - 0.25) / 0.75, about 0.33. A negative t is not
// clamped and gives a negative parameter.
double QFNBezierPath::relativeTimeAtTotalTime(double t) const {
    if (totalLength_ <= 0.0) return 1.0;
    double before = 0.0;
    for (const auto& c : curves_) {
        const double after = before + c.L;
        if (after / totalLength_ >= t) {
            // A curve without length stays at one point for any parameter.
            if (c.L <= 0.0) return 0.0;
            return (t - before / totalLength_) / (c.L / totalLength_);
        }
        before = after;
    }
    return 1.0;
}

Point QFNBezierPath::pointAtTime(double t) const {
    const QFNBezierCurve* c = curveAtTime(t);
    if (!c) return lastPoint_;
    return evaluate(*c, relativeTimeAtTotalTime(t));
}

// The direction of the derivative in radians, or 0 for a path without curves.
double QFNBezierPath::angleAtTime(double t) const {
    const QFNBezierCurve* c = curveAtTime(t);
    if (!c) return 0.0;
    const double u = relativeTimeAtTotalTime(t);
    const Point tangent = 3.0 * c->A * (u * u) + 2.0 * c->B * u + c->C;
    return std::atan2(tangent.y(), tangent.x());
}

QVariantList QFNBezierPath::allPoints() const {
    QVariantList points;
    for (const auto& c : curves_)
        for (const Point& p : {c.P0, c.C1, c.C2, c.P3}) points.append(QVariant::fromValue(p));
    return points;
}

// The times are parameters within each curve, not shares of the whole path, and are neither sorted
// nor freed of duplicates.
QVariantList QFNBezierPath::inflectionTimes() const {
    QVariantList times;
    for (const auto& c : curves_) {
        appendTurningTimes(c.A.x(), c.B.x(), c.C.x(), times);
        appendTurningTimes(c.A.y(), c.B.y(), c.C.y(), times);
    }
    if (times.isEmpty() || float(times.last().toDouble()) < 1.0f) times.append(1.0);
    return times;
}

graphics::Path QFNBezierPath::bezierPath() const {
    graphics::Path path;
    Point current(0, 0);
    for (const auto& c : curves_) {
        // Curves that join need no move. The first is compared with the origin, so a path starting
        // there gets none either.
        if (c.P0 != current) path.moveTo(c.P0);
        path.curveTo(c.P3, c.C1, c.C2);
        current = c.P3;
    }
    return path;
}
