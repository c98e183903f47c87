#pragma once

// Cubic timing curves from (0, 0) to (1, 1), shaped by two control points held in
// single precision, and the named curves.

#include <QPointF>
#include <QString>

#include <cstddef>
#include <optional>

namespace animation {

enum class TimingFunctionName { Linear, EaseIn, EaseOut, EaseInEaseOut, Default };

class TimingFunction {
public:
    // Linear.
    TimingFunction();
    TimingFunction(float c1x, float c1y, float c2x, float c2y);

    static TimingFunction named(TimingFunctionName name);
    // "linear", "easeIn", "easeOut", "easeInEaseOut", "default"; none for other names.
    static std::optional<TimingFunction> functionWithName(const QString& name);

    // Index 0 is (0, 0), 1 and 2 the control points, 3 is (1, 1). Other indices leave values untouched.
    void getControlPointAtIndex(size_t index, float values[2]) const;
    QPointF controlPointAtIndex(size_t index) const;

    // y of the curve at x (x clamped to [0, 1]), solving the curve for x.
    double evaluate(double x) const;
    double operator()(double x) const { return evaluate(x); }

    bool isLinear() const { return linear_; }
    bool operator==(const TimingFunction& o) const;

private:
    void prepare();
    double sampleX(double t) const { return ((ax_ * t + bx_) * t + cx_) * t; }
    double sampleY(double t) const { return ((ay_ * t + by_) * t + cy_) * t; }
    double sampleDX(double t) const { return (3.0 * ax_ * t + 2.0 * bx_) * t + cx_; }

    float p_[4];
    bool linear_ = true;
    double ax_ = 0, bx_ = 0, cx_ = 0, ay_ = 0, by_ = 0, cy_ = 0;
};

} // namespace animation
