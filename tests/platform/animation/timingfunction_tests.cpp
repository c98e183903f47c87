#include <animation/timingfunction.h>

#include <gtest/gtest.h>

#include <cmath>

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
        {TimingFunctionName::EaseInEaseOut, 0.5, 0.5},
        {TimingFunctionName::Linear, 0.3, 0.3},
        {TimingFunctionName::Default, 0.5, 0.8024033877},
        {TimingFunctionName::EaseIn, 0.5, 0.3153568125},
        {TimingFunctionName::EaseOut, 0.5, 0.6846431875},
        {TimingFunctionName::Default, 0.0, 0.0},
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
        {TimingFunction(0.f, 1.f, 0.f, 1.f), 1e-9},     // steep start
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
