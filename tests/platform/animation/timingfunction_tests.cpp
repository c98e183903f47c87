#include <platform/animation/timingfunction.h>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

using animation::TimingFunction;
using animation::TimingFunctionName;

namespace {

// Independent reference: bisection on the parametric curve in long double.
long double referenceY(const TimingFunction& f, long double x) {
    const long double x1 = f.controlPointAtIndex(1).x(), y1 = f.controlPointAtIndex(1).y();
    const long double x2 = f.controlPointAtIndex(2).x(), y2 = f.controlPointAtIndex(2).y();
    auto bez = [](long double a, long double b, long double t) {
        const long double u = 1 - t;
        return 3 * u * u * t * a + 3 * u * t * t * b + t * t * t;
    };
    long double lo = 0, hi = 1;
    for (int i = 0; i < 200; ++i) {
        const long double mid = (lo + hi) / 2;
        (bez(x1, x2, mid) < x ? lo : hi) = mid;
    }
    return bez(y1, y2, (lo + hi) / 2);
}

} // namespace

TEST(TimingFunction, KnownCurveValues) {
    struct Case {
        TimingFunctionName name;
        double x, y;
    };
    // Published values of the standard cubic curves.
    const Case cases[] = {
        {TimingFunctionName::EaseInEaseOut, 0.5, 0.5},    {TimingFunctionName::Linear, 0.3, 0.3},
        {TimingFunctionName::Default, 0.5, 0.8024033877}, {TimingFunctionName::EaseIn, 0.5, 0.3153568125},
        {TimingFunctionName::EaseOut, 0.5, 0.6846431875}, {TimingFunctionName::Default, 0.0, 0.0},
        {TimingFunctionName::Default, 1.0, 1.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(TimingFunction::named(c.name).evaluate(c.x), c.y, 1e-6) << int(c.name) << " at " << c.x;
}

TEST(TimingFunction, MatchesReferenceAcrossCurves) {
    struct Curve {
        TimingFunction f;
        double tolerance;
    };
    const Curve curves[] = {
        {TimingFunction::named(TimingFunctionName::Default), 1e-9},
        {TimingFunction::named(TimingFunctionName::EaseIn), 1e-9},
        {TimingFunction::named(TimingFunctionName::EaseOut), 1e-9},
        {TimingFunction::named(TimingFunctionName::EaseInEaseOut), 1e-9},
        {TimingFunction(0.f, 1.f, 0.f, 1.f), 1e-9},      // steep start
        {TimingFunction(0.1f, -0.5f, 0.9f, 1.5f), 1e-9}, // overshoots in y
        // x'(t) vanishes at x = 0.5 (a vertical tangent): t moves with the cube root of
        // any error in x there, the hardest case for the required 1e-6.
        {TimingFunction(1.f, 0.f, 0.f, 1.f), 1e-6},
        {TimingFunction(0.9f, 0.2f, 0.1f, 0.8f), 1e-6},
    };
    for (const Curve& c : curves) {
        for (int i = 0; i <= 1000; ++i) {
            const double x = i / 1000.0;
            ASSERT_NEAR(c.f.evaluate(x), double(referenceY(c.f, x)), c.tolerance) << "x " << x;
        }
        for (double x : {0.5, 0.5 + 1e-12, 0.5 - 1e-9, 0.5 + 1e-7})
            ASSERT_NEAR(c.f.evaluate(x), double(referenceY(c.f, x)), c.tolerance) << "x " << x;
    }
}

TEST(TimingFunction, ControlPointsAreSinglePrecision) {
    const TimingFunction f = TimingFunction::named(TimingFunctionName::Default);
    float v[2] = {-1, -1};
    f.getControlPointAtIndex(0, v);
    EXPECT_EQ(v[0], 0.f);
    EXPECT_EQ(v[1], 0.f);
    f.getControlPointAtIndex(1, v);
    EXPECT_EQ(v[0], 0.25f);
    EXPECT_EQ(v[1], 0.1f);
    EXPECT_EQ(double(f.controlPointAtIndex(1).y()), double(0.1f)); // not 0.1
    f.getControlPointAtIndex(2, v);
    EXPECT_EQ(v[0], 0.25f);
    EXPECT_EQ(v[1], 1.f);
    f.getControlPointAtIndex(3, v);
    EXPECT_EQ(v[0], 1.f);
    EXPECT_EQ(v[1], 1.f);
    v[0] = v[1] = 7.f;
    f.getControlPointAtIndex(4, v);
    EXPECT_EQ(v[0], 7.f);
}

TEST(TimingFunction, NamesAndOutOfRangeInput) {
    EXPECT_EQ(*TimingFunction::functionWithName("easeInEaseOut"), TimingFunction(0.42f, 0.f, 0.58f, 1.f));
    EXPECT_EQ(*TimingFunction::functionWithName("easeOut"), TimingFunction(0.f, 0.f, 0.58f, 1.f));
    EXPECT_FALSE(TimingFunction::functionWithName("bounce"));
    const TimingFunction f = TimingFunction::named(TimingFunctionName::EaseIn);
    EXPECT_EQ(f.evaluate(-0.5), 0.0);
    EXPECT_EQ(f.evaluate(1.5), 1.0);
    EXPECT_EQ(f.evaluate(std::nan("")), 0.0);
}

// Curves solved side by side must give each curve's own value to the last bit, whatever
// their neighbours: lanes that converge early, fall back to bisection (vanishing slope,
// Newton leaving [0, 1]), answer at once (linear, out of range, NaN), and batches that do
// not fill their last group.
TEST(TimingFunction, ManyCurvesAtOnceGiveEachItsOwnValue) {
    const TimingFunction kinds[] = {
        TimingFunction::named(TimingFunctionName::Default),
        TimingFunction::named(TimingFunctionName::EaseIn),
        TimingFunction::named(TimingFunctionName::EaseInEaseOut),
        TimingFunction(),                        // linear
        TimingFunction(0.f, 1.f, 0.f, 1.f),      // steep start
        TimingFunction(1.f, 0.f, 0.f, 1.f),      // vertical tangent at x = 0.5
        TimingFunction(0.1f, -0.5f, 0.9f, 1.5f), // overshoots in y
        TimingFunction(1.5f, 0.2f, -0.5f, 0.8f), // x not monotone: Newton may leave [0, 1]
        TimingFunction(0.3f, 0.9f, 0.2f, 0.1f),
    };
    std::vector<double> xs = {0.0, -0.25, 1.0, 1.5, std::nan(""), 0.5, 0.5 + 1e-12, 1e-9, 1e-4, 0.999999};
    for (int k = 1; k < 37; ++k) xs.push_back(k / 37.0);
    // Every curve at every x, in an order that mixes the kinds of lane in each group.
    const size_t total = std::size(kinds) * xs.size();
    std::vector<const TimingFunction*> curves;
    std::vector<double> x;
    for (size_t i = 0; i < total; ++i) {
        const size_t j = (i * 211) % total; // 211 is prime to total
        curves.push_back(&kinds[j % std::size(kinds)]);
        x.push_back(xs[j / std::size(kinds)]);
    }
    for (size_t count : {size_t(1), size_t(7), size_t(8), size_t(9), size_t(64), total}) {
        std::vector<double> y(count, -1.0);
        TimingFunction::evaluateMany(curves.data(), x.data(), y.data(), count);
        for (size_t i = 0; i < count; ++i) {
            const double want = curves[i]->evaluate(x[i]);
            ASSERT_EQ(std::bit_cast<uint64_t>(y[i]), std::bit_cast<uint64_t>(want))
                << "curve " << (curves[i] - kinds) << " at " << x[i] << " (" << i << " of " << count << ")";
        }
    }
}
