#include <animation/timingfunction.h>

#include <algorithm>
#include <cmath>

namespace animation {

TimingFunction::TimingFunction() : p_{0.f, 0.f, 1.f, 1.f} {}

TimingFunction::TimingFunction(float c1x, float c1y, float c2x, float c2y) : p_{c1x, c1y, c2x, c2y} {}

TimingFunction TimingFunction::named(TimingFunctionName name) {
    switch (name) {
    case TimingFunctionName::Linear: return TimingFunction(0.f, 0.f, 1.f, 1.f);
    case TimingFunctionName::EaseIn: return TimingFunction(0.42f, 0.f, 1.f, 1.f);
    case TimingFunctionName::EaseOut: return TimingFunction(0.f, 0.f, 0.58f, 1.f);
    case TimingFunctionName::EaseInEaseOut: return TimingFunction(0.42f, 0.f, 0.58f, 1.f);
    case TimingFunctionName::Default: return TimingFunction(0.25f, 0.1f, 0.25f, 1.f);
    }
    return TimingFunction();
}

std::optional<TimingFunction> TimingFunction::functionWithName(const QString& name) {
    if (name == QLatin1String("linear")) return named(TimingFunctionName::Linear);
    if (name == QLatin1String("easeIn")) return named(TimingFunctionName::EaseIn);
    if (name == QLatin1String("easeOut")) return named(TimingFunctionName::EaseOut);
    if (name == QLatin1String("easeInEaseOut")) return named(TimingFunctionName::EaseInEaseOut);
    if (name == QLatin1String("default")) return named(TimingFunctionName::Default);
    return std::nullopt;
}

void TimingFunction::getControlPointAtIndex(size_t index, float values[2]) const {
    switch (index) {
    case 0: values[0] = 0.f; values[1] = 0.f; break;
    case 1: values[0] = p_[0]; values[1] = p_[1]; break;
    case 2: values[0] = p_[2]; values[1] = p_[3]; break;
    case 3: values[0] = 1.f; values[1] = 1.f; break;
    default: break;
    }
}

QPointF TimingFunction::controlPointAtIndex(size_t index) const {
    float v[2] = {0.f, 0.f};
    getControlPointAtIndex(index, v);
    return QPointF(v[0], v[1]);
}

double TimingFunction::evaluate(double x) const {
    if (!(x > 0.0)) return 0.0; // also NaN
    if (x >= 1.0) return 1.0;
    if (isLinear()) return x;
    // Polynomial coefficients of B(t) = 3(1-t)^2 t P1 + 3(1-t) t^2 P2 + t^3, in double
    // from the single-precision control points.
    const double cx = 3.0 * double(p_[0]);
    const double bx = 3.0 * (double(p_[2]) - double(p_[0])) - cx;
    const double ax = 1.0 - cx - bx;
    const double cy = 3.0 * double(p_[1]);
    const double by = 3.0 * (double(p_[3]) - double(p_[1])) - cy;
    const double ay = 1.0 - cy - by;
    auto sampleX = [&](double t) { return ((ax * t + bx) * t + cx) * t; };
    auto sampleY = [&](double t) { return ((ay * t + by) * t + cy) * t; };
    auto sampleDX = [&](double t) { return (3.0 * ax * t + 2.0 * bx) * t + cx; };
    // Newton's method from t = x converges in a few steps on ordinary curves; stop on
    // the step in t, since near a vertical tangent a tiny error in x is a large one in y.
    double t = x;
    for (int i = 0; i < 10; ++i) {
        const double d = sampleDX(t);
        if (std::fabs(d) < 1e-6) break;
        const double step = (sampleX(t) - x) / d;
        t -= step;
        if (t < 0.0 || t > 1.0) break;
        if (std::fabs(step) < 1e-13) return sampleY(t);
    }
    // Bisection where the slope vanishes or Newton leaves [0, 1]; x(t) is monotone for
    // control points with x in [0, 1]. Near a vertical tangent t moves with the cube root
    // of the error in x, so x is solved in extended precision there (the coefficients
    // from single-precision points are exact in it).
    using Wide = long double;
    const Wide wcx = Wide(cx), wbx = 3 * (Wide(p_[2]) - Wide(p_[0])) - wcx, wax = 1 - wcx - wbx;
    const Wide wx = x;
    Wide lo = 0, hi = 1;
    for (int i = 0; i < 70 && hi - lo > Wide(1e-19); ++i) {
        const Wide mid = (lo + hi) / 2;
        if (((wax * mid + wbx) * mid + wcx) * mid < wx) lo = mid; else hi = mid;
    }
    return sampleY(double((lo + hi) / 2));
}

bool TimingFunction::operator==(const TimingFunction& o) const {
    return std::equal(p_, p_ + 4, o.p_);
}

} // namespace animation
