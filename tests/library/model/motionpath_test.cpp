#include <library/model/QFNBezierPath.h>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using foundation::Point;

namespace {

// A straight curve from a to b with control points a third of the way apart,
// so the curve's own parameter runs at an even pace.
void addEvenLine(QFNBezierPath& path, Point a, Point b) {
    path.moveToPoint(a);
    path.addCurveToPoint(b, a + (b - a) / 3.0, a + (b - a) * 2.0 / 3.0);
}

void expectPoint(Point actual, Point expected, double tolerance = 1e-6) {
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
}

} // namespace

TEST(MotionPath, StraightCurveLengthAndMidpoint) {
    QFNBezierPath path;
    path.moveToPoint({0, 0});
    path.addCurveToPoint({100, 0}, {0, 0}, {100, 0});
    // The last sample interval is not measured.
    EXPECT_LT(path.totalLength(), 100.0);
    EXPECT_GT(path.totalLength(), 99.9);
    expectPoint(path.pointAtTime(0.5), {50, 0});
    expectPoint(path.pointAtTime(0.0), {0, 0});
    expectPoint(path.pointAtTime(1.0), {100, 0});
    EXPECT_EQ(path.lastPoint(), Point(100, 0));
}

TEST(MotionPath, TimeIsSharedByLength) {
    QFNBezierPath path;
    addEvenLine(path, {0, 0}, {100, 0});
    path.addCurveToPoint({100, 300}, {100, 100}, {100, 200});
    ASSERT_EQ(path.curves().size(), 2u);
    EXPECT_NEAR(path.curves()[1].L / path.curves()[0].L, 3.0, 1e-9);

    const struct {
        double t;
        Point expected;
    } cases[] = {
        {0.0, {0, 0}}, {0.125, {50, 0}}, {0.25, {100, 0}}, {0.625, {100, 150}}, {1.0, {100, 300}}, {1.5, {100, 300}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        expectPoint(path.pointAtTime(c.t), c.expected, 1e-6);
    }
    EXPECT_EQ(path.allPoints().size(), 8);
    EXPECT_EQ(path.allPoints()[4].value<Point>(), Point(100, 0));
}

TEST(MotionPath, TangentAngles) {
    QFNBezierPath path;
    addEvenLine(path, {0, 0}, {100, 0});
    path.addCurveToPoint({100, 100}, {100, 100.0 / 3}, {100, 200.0 / 3});
    path.addCurveToPoint({0, 0}, {200.0 / 3, 200.0 / 3}, {100.0 / 3, 100.0 / 3});
    EXPECT_NEAR(path.angleAtTime(0.1), 0.0, 1e-9);
    EXPECT_NEAR(path.angleAtTime(0.4), std::numbers::pi / 2, 1e-9);
    EXPECT_NEAR(path.angleAtTime(0.9), -3 * std::numbers::pi / 4, 1e-9);
}

TEST(MotionPath, InflectionTimes) {
    QFNBezierPath straight;
    addEvenLine(straight, {0, 0}, {100, 0});
    EXPECT_EQ(straight.inflectionTimes(), QVariantList{1.0});

    // An arch: y rises and falls back, turning at u = 0.5; x runs on evenly.
    QFNBezierPath arch;
    arch.moveToPoint({0, 0});
    arch.addCurveToPoint({90, 0}, {30, 60}, {60, 60});
    const QVariantList times = arch.inflectionTimes();
    ASSERT_EQ(times.size(), 2);
    EXPECT_NEAR(times[0].toDouble(), 0.5, 1e-12);
    EXPECT_EQ(times[1].toDouble(), 1.0);

    // An S in x: two turning times inside the curve, the last below 1 so 1.0 follows.
    QFNBezierPath loop;
    loop.moveToPoint({0, 0});
    loop.addCurveToPoint({0, 30}, {100, 10}, {-100, 20});
    const QVariantList s = loop.inflectionTimes();
    ASSERT_EQ(s.size(), 3);
    EXPECT_GT(s[0].toDouble(), 0.0);
    EXPECT_LT(s[1].toDouble(), 1.0);
    EXPECT_EQ(s[2].toDouble(), 1.0);
}

TEST(MotionPath, EmptyPathAnswersItsStart) {
    QFNBezierPath path;
    path.moveToPoint({5, 7});
    EXPECT_EQ(path.pointAtTime(0.5), Point(5, 7));
    EXPECT_EQ(path.angleAtTime(0.5), 0.0);
    EXPECT_EQ(path.inflectionTimes(), QVariantList{1.0});

    path.addCurveToPoint({5, 7}, {5, 7}, {5, 7});
    EXPECT_NEAR(path.totalLength(), 0.0, 1e-9);
    EXPECT_EQ(path.pointAtTime(0.3), Point(5, 7));

    // A curve without length ahead of a real one stays a point, not NaN.
    addEvenLine(path, {5, 7}, {105, 7});
    expectPoint(path.pointAtTime(0.0), {5, 7});
    EXPECT_FALSE(std::isnan(path.angleAtTime(0.0)));
    expectPoint(path.pointAtTime(0.5), {55, 7});
}

TEST(MotionPath, DrawablePathMovesOnlyAtGaps) {
    QFNBezierPath path;
    path.addCurveToPoint({10, 0}, {3, 0}, {6, 0});
    path.moveToPoint({20, 0});
    path.addCurveToPoint({30, 0}, {23, 0}, {26, 0});
    const QPainterPath drawn = path.bezierPath().qpath();
    // Implicit start at the origin, one curve, a move, another curve: 1 + 3 + 1 + 3 elements.
    ASSERT_EQ(drawn.elementCount(), 8);
    EXPECT_TRUE(drawn.elementAt(4).isMoveTo());
    EXPECT_EQ(QPointF(drawn.elementAt(4)), QPointF(20, 0));
    EXPECT_EQ(drawn.currentPosition(), QPointF(30, 0));
}
