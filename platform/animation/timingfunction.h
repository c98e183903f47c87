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
    // y[i] = curves[i]->evaluate(x[i]) for count curves, to the last bit; the curves are
    // solved side by side, which the processor overlaps where one after another each
    // waits for the last.
    static void evaluateMany(const TimingFunction* const* curves, const double* x, double* y, size_t count);

    bool isLinear() const { return p_[0] == p_[1] && p_[2] == p_[3]; }
    bool operator==(const TimingFunction& o) const;

private:
    struct Solve;
    // Only the control points are kept (16 bytes): animations hold many curves, and the
    // polynomial coefficients cost a few multiplications per evaluation.
    float p_[4];
};

} // namespace animation
