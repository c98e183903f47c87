#include <platform/animation/timingfunction.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace animation {

TimingFunction::TimingFunction() : p_{0.f, 0.f, 1.f, 1.f} {}

TimingFunction::TimingFunction(float c1x, float c1y, float c2x, float c2y) : p_{c1x, c1y, c2x, c2y} {}

TimingFunction TimingFunction::named(TimingFunctionName name) {
    switch (name) {
    case TimingFunctionName::Linear:
        return TimingFunction(0.f, 0.f, 1.f, 1.f);
    case TimingFunctionName::EaseIn:
        return TimingFunction(0.42f, 0.f, 1.f, 1.f);
    case TimingFunctionName::EaseOut:
        return TimingFunction(0.f, 0.f, 0.58f, 1.f);
    case TimingFunctionName::EaseInEaseOut:
        return TimingFunction(0.42f, 0.f, 0.58f, 1.f);
    case TimingFunctionName::Default:
        return TimingFunction(0.25f, 0.1f, 0.25f, 1.f);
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
    case 0:
        values[0] = 0.f;
        values[1] = 0.f;
        break;
    case 1:
        values[0] = p_[0];
        values[1] = p_[1];
        break;
    case 2:
        values[0] = p_[2];
        values[1] = p_[3];
        break;
    case 3:
        values[0] = 1.f;
        values[1] = 1.f;
        break;
    default:
        break;
    }
}

QPointF TimingFunction::controlPointAtIndex(size_t index) const {
    float v[2] = {0.f, 0.f};
    getControlPointAtIndex(index, v);
    return QPointF(v[0], v[1]);
}

// One curve solved for one x; the polynomial coefficients of
// B(t) = 3(1-t)^2 t P1 + 3(1-t) t^2 P2 + t^3, in double from the single-precision points.
struct TimingFunction::Solve {
    double ax, bx, cx, ay, by, cy, x;

    Solve(const float p[4], double targetX) : x(targetX) {
        cx = 3.0 * double(p[0]);
        bx = 3.0 * (double(p[2]) - double(p[0])) - cx;
        ax = 1.0 - cx - bx;
        cy = 3.0 * double(p[1]);
        by = 3.0 * (double(p[3]) - double(p[1])) - cy;
        ay = 1.0 - cy - by;
    }
    double sampleX(double t) const { return ((ax * t + bx) * t + cx) * t; }
    double sampleY(double t) const { return ((ay * t + by) * t + cy) * t; }
    double sampleDX(double t) const { return (3.0 * ax * t + 2.0 * bx) * t + cx; }

    // Bisection where the slope vanishes or Newton leaves [0, 1]; x(t) is monotone for
    // control points with x in [0, 1]. Near a vertical tangent t moves with the cube root
    // of the error in x, so x is solved in extended precision there (the coefficients
    // from single-precision points are exact in it).
    double bisect(const float p[4]) const {
        using Wide = long double;
        const Wide wcx = Wide(cx), wbx = 3 * (Wide(p[2]) - Wide(p[0])) - wcx, wax = 1 - wcx - wbx;
        const Wide wx = x;
        Wide lo = 0, hi = 1;
        for (int i = 0; i < 70 && hi - lo > Wide(1e-19); ++i) {
            const Wide mid = (lo + hi) / 2;
            if (((wax * mid + wbx) * mid + wcx) * mid < wx)
                lo = mid;
            else
                hi = mid;
        }
        return sampleY(double((lo + hi) / 2));
    }
};

namespace {
constexpr int kNewtonSteps = 10;
constexpr double kFlatSlope = 1e-6, kConverged = 1e-13;
} // namespace

double TimingFunction::evaluate(double x) const {
    if (!(x > 0.0)) return 0.0; // also NaN
    if (x >= 1.0) return 1.0;
    if (isLinear()) return x;
    const Solve s(p_, x);
    // Newton's method from t = x converges in a few steps on ordinary curves; stop on
    // the step in t, since near a vertical tangent a tiny error in x is a large one in y.
    double t = x;
    for (int i = 0; i < kNewtonSteps; ++i) {
        const double d = s.sampleDX(t);
        if (std::fabs(d) < kFlatSlope) break;
        const double step = (s.sampleX(t) - x) / d;
        t -= step;
        if (t < 0.0 || t > 1.0) break;
        if (std::fabs(step) < kConverged) return s.sampleY(t);
    }
    return s.bisect(p_);
}

#ifdef __SSE2__
namespace {

// Two curves stepping Newton's method side by side: lane by lane the operations of
// evaluate, each lane stopping where evaluate returns (converged) or falls back to
// bisection (not converged).
struct Lanes {
    __m128d ax, bx, cx, x, t;
    __m128d running; // all ones while stepping
    __m128d converged;
};

} // namespace
#endif

void TimingFunction::evaluateMany(const TimingFunction* const* curves, const double* xs, double* ys, size_t count) {
#ifdef __SSE2__
    // Groups of kLanes curves step together until all of theirs are done.
    constexpr size_t kVectors = 4, kLanes = 2 * kVectors;
    alignas(16) double ax[kLanes], bx[kLanes], cx[kLanes], x[kLanes], t[kLanes];
    alignas(16) uint64_t done[kLanes];
    size_t index[kLanes];
    size_t filled = 0;
    auto run = [&] {
        for (size_t k = filled; k < kLanes; ++k) { // idle lanes repeat the first
            ax[k] = ax[0];
            bx[k] = bx[0];
            cx[k] = cx[0];
            x[k] = x[0];
        }
        const __m128d abs = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFF));
        const __m128d three = _mm_set1_pd(3.0), two = _mm_set1_pd(2.0), zero = _mm_setzero_pd(), one = _mm_set1_pd(1.0),
                      flatSlope = _mm_set1_pd(kFlatSlope), converged = _mm_set1_pd(kConverged);
        Lanes l[kVectors];
        for (size_t v = 0; v < kVectors; ++v) {
            l[v].ax = _mm_load_pd(ax + 2 * v);
            l[v].bx = _mm_load_pd(bx + 2 * v);
            l[v].cx = _mm_load_pd(cx + 2 * v);
            l[v].x = _mm_load_pd(x + 2 * v);
            l[v].t = l[v].x;
            l[v].running = _mm_castsi128_pd(_mm_set1_epi64x(-1));
            l[v].converged = zero;
        }
        for (int i = 0; i < kNewtonSteps; ++i) {
            int any = 0;
            for (size_t v = 0; v < kVectors; ++v) {
                Lanes& L = l[v];
                const __m128d d = _mm_add_pd(
                    _mm_mul_pd(_mm_add_pd(_mm_mul_pd(_mm_mul_pd(three, L.ax), L.t), _mm_mul_pd(two, L.bx)), L.t), L.cx);
                const __m128d flat = _mm_cmplt_pd(_mm_and_pd(d, abs), flatSlope);
                const __m128d sx =
                    _mm_mul_pd(_mm_add_pd(_mm_mul_pd(_mm_add_pd(_mm_mul_pd(L.ax, L.t), L.bx), L.t), L.cx), L.t);
                const __m128d step = _mm_div_pd(_mm_sub_pd(sx, L.x), d);
                const __m128d next = _mm_sub_pd(L.t, step);
                const __m128d stepping = _mm_andnot_pd(flat, L.running);
                const __m128d outside = _mm_or_pd(_mm_cmplt_pd(next, zero), _mm_cmpgt_pd(next, one));
                const __m128d close = _mm_andnot_pd(outside, _mm_cmplt_pd(_mm_and_pd(step, abs), converged));
                L.t = _mm_or_pd(_mm_and_pd(stepping, next), _mm_andnot_pd(stepping, L.t));
                L.converged = _mm_or_pd(L.converged, _mm_and_pd(stepping, close));
                L.running = _mm_andnot_pd(_mm_or_pd(outside, close), stepping);
                any |= _mm_movemask_pd(L.running);
            }
            if (!any) break;
        }
        for (size_t v = 0; v < kVectors; ++v) {
            _mm_store_pd(t + 2 * v, l[v].t);
            _mm_store_pd(reinterpret_cast<double*>(done + 2 * v), l[v].converged);
        }
        for (size_t k = 0; k < filled; ++k) {
            const TimingFunction& c = *curves[index[k]];
            const Solve s(c.p_, x[k]);
            ys[index[k]] = done[k] ? s.sampleY(t[k]) : s.bisect(c.p_);
        }
        filled = 0;
    };
    for (size_t i = 0; i < count; ++i) {
        const double xi = xs[i];
        const TimingFunction& c = *curves[i];
        if (!(xi > 0.0))
            ys[i] = 0.0;
        else if (xi >= 1.0)
            ys[i] = 1.0;
        else if (c.isLinear())
            ys[i] = xi;
        else {
            const Solve s(c.p_, xi);
            ax[filled] = s.ax;
            bx[filled] = s.bx;
            cx[filled] = s.cx;
            x[filled] = xi;
            index[filled++] = i;
            if (filled == kLanes) run();
        }
    }
    if (filled) run();
#else
    for (size_t i = 0; i < count; ++i) ys[i] = curves[i]->evaluate(xs[i]);
#endif
}

bool TimingFunction::operator==(const TimingFunction& o) const { return std::equal(p_, p_ + 4, o.p_); }

} // namespace animation
