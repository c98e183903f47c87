#pragma once

// A path of cubic Bezier curves that can be walked at an even pace: a normalized
// time in [0, 1] is shared out among the curves by their lengths.

#include <platform/foundation/values.h>
#include <platform/graphics/path.h>

#include <QVariantList>

#include <vector>

struct QFNBezierCurve {
    foundation::Point P0, C1, C2, P3;
    // Power-basis coefficients: point(u) = A u^3 + B u^2 + C u + D.
    foundation::Point A, B, C, D;
    double L = 0.0;
};

class QFNBezierPath {
public:
    QFNBezierPath() = default;

    void moveToPoint(const foundation::Point& point);
    void addCurveToPoint(const foundation::Point& end, const foundation::Point& controlPoint1,
                         const foundation::Point& controlPoint2);

    // Point and direction of travel (radians) at normalized time t.
    foundation::Point pointAtTime(double t) const;
    double angleAtTime(double t) const;

    // P0, C1, C2, P3 of every curve in order, as boxed points.
    QVariantList allPoints() const;
    // Curve parameters where a curve turns in x or y, ending with 1.0.
    QVariantList inflectionTimes() const;
    // The same curves as a drawable path.
    graphics::Path bezierPath() const;

    const std::vector<QFNBezierCurve>& curves() const { return curves_; }
    foundation::Point lastPoint() const { return lastPoint_; }
    double totalLength() const { return totalLength_; }

    // Polyline length of a curve over 10,000 evenly spaced parameter samples.
    static double lengthForCurve(const QFNBezierCurve& curve);

private:
    const QFNBezierCurve* curveAtTime(double t) const;
    double relativeTimeAtTotalTime(double t) const;

    std::vector<QFNBezierCurve> curves_;
    foundation::Point lastPoint_{0, 0};
    double totalLength_ = 0.0;
};
