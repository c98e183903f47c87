// The value dial: normalised angles, the degree fields, one report per gesture.

#include <editor/inspector/QVEValueDial.h>
#include <editor/widgets/controls/QVENumberTextField.h>

#include <gtest/gtest.h>

#include <tests/editor/inspector/recording_observer.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

struct DialTest : ::testing::Test {
    DialTest() {
        dial.setControlDelegate(&observer);
        dial.setKey(QStringLiteral("angle"));
    }
    // Gives a point at an angle counted from the x axis, with y growing upwards. The dial counts
    // from straight up, so its value is this angle minus 90: 90 here is a value of 0, and 180 is a
    // value of 90.
    QPointF onCircle(double degreesFromX, double distance) const {
        const double a = degreesFromX * std::numbers::pi / 180;
        return dial.center() + QPointF(std::cos(a), std::sin(a)) * distance;
    }
    QVEValueDial dial;
    RecordingObserver observer;
};

// The field column adds 80 to the width, 184 to 264, and moves the centre by the same 80, from 92
// to 172. It therefore stands to the left of the disc, and points computed from an earlier centre
// no longer fit.
TEST_F(DialTest, StartsUprightWithAFullRangeAndGrowsByTheFieldColumn) {
    EXPECT_EQ(dial.value(), 0);
    EXPECT_DOUBLE_EQ(dial.rangeAsDegrees(), 360);
    EXPECT_EQ(dial.intrinsicContentSize(), QSizeF(184, 184));
    EXPECT_EQ(dial.center(), QPointF(92, 92));
    EXPECT_TRUE(dial.valueField()->isHidden());
    dial.setShowFields(true);
    EXPECT_EQ(dial.intrinsicContentSize(), QSizeF(264, 184));
    EXPECT_EQ(dial.center(), QPointF(172, 92));
    EXPECT_FALSE(dial.valueField()->isHidden());
    // Hiding the range takes away only its own field; the value field stays.
    dial.setShowRange(false);
    EXPECT_TRUE(dial.rangeField()->isHidden());
    EXPECT_FALSE(dial.valueField()->isHidden());
}

TEST(DialText, DegreesAreWrittenWithFifteenDigitsInTheCLocale) {
    // Whole numbers get a trailing .0, but text with an exponent does not. Fifteen significant
    // digits cut 1/3 short and hide the binary remainder of 0.1.
    const std::pair<double, const char*> cases[] = {
        {90, "90.0"},          {-45.5, "-45.5"}, {0.1, "0.1"}, {1e20, "1e+20"}, {1.0 / 3, "0.333333333333333"},
        {std::nan(""), "nan"},
    };
    for (auto [degrees, text] : cases) EXPECT_EQ(QVEValueDial::degreeText(degrees), QString::fromLatin1(text));
}

TEST_F(DialTest, AnglesAndRangesAreNormalisedAndNonFiniteInputIgnored) {
    // Values are brought to -180 to 180 by whole turns: 270 - 360 = -90, 725 - 720 = 5. Both ends
    // are kept as given, so 180 and -180 stay distinct although the hand points the same way.
    const std::pair<double, double> values[] = {
        {270, -90}, {-270, 90}, {180, 180}, {-180, -180}, {540, 180}, {725, 5},
    };
    for (auto [given, stored] : values) {
        dial.setValueAsDegrees(given);
        EXPECT_NEAR(dial.valueAsDegrees(), stored, 1e-9) << given;
    }
    dial.setValueAsDegrees(270);
    EXPECT_DOUBLE_EQ(dial.valueField()->standardizedValue().toDouble(), -90);

    // Ranges run from 0 to a full turn, and the two ends differ: 0 stays empty, while 2 pi and 4
    // pi both mean the whole circle and must not fold to 0. Others wrap, as -pi / 2 does to 3 pi /
    // 2.
    const std::pair<double, double> ranges[] = {{-std::numbers::pi / 2, 3 * std::numbers::pi / 2},
                                                {2 * std::numbers::pi, 2 * std::numbers::pi},
                                                {4 * std::numbers::pi, 2 * std::numbers::pi},
                                                {3 * std::numbers::pi, std::numbers::pi},
                                                {0, 0}};
    for (auto [given, stored] : ranges) {
        dial.setRange(given);
        EXPECT_NEAR(dial.range(), stored, 1e-9) << given;
    }

    // Huge values come back in range at once; infinities and NaN change nothing.
    dial.setValue(1e300);
    // Near 1e300 neighbouring doubles lie far more than a turn apart, so no exact angle can be
    // expected, only one within bounds. Taking off one turn at a time would never end, since the
    // subtraction changes nothing.
    EXPECT_GE(dial.value(), -std::numbers::pi);
    EXPECT_LE(dial.value(), std::numbers::pi);
    dial.setValue(1.0);
    dial.setRange(1.0);
    for (double bad :
         {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), std::nan("")}) {
        dial.setValue(bad);
        dial.setRange(bad);
        // The pair setter must be as strict as the two single ones. A NaN let through here would
        // spoil every later sum made with the angle.
        dial.setStandardizedValue(QVariantList{bad, bad});
        EXPECT_EQ(dial.value(), 1.0);
        EXPECT_EQ(dial.range(), 1.0);
    }
    // None of the setters above count as gestures, so the observer has heard nothing.
    EXPECT_TRUE(observer.reports.isEmpty());
}

// With turns kept, the value is no longer folded: 720 typed stays 720 in the dial, in the field
// and, as 4 pi, in the report.
TEST_F(DialTest, ADialThatKeepsTurnsHoldsTheTypedAndTurnedAngleAndOnlyItsHandWraps) {
    dial.setKeepsTurns(true);
    dial.setShowFields(true);
    for (double typed : {360.0, 720.0, 270.0, -450.0, 180.0}) {
        dial.updatedControl(dial.valueField(), typed, QStringLiteral("value"));
        EXPECT_NEAR(dial.valueAsDegrees(), typed, 1e-9);
        EXPECT_DOUBLE_EQ(dial.valueField()->standardizedValue().toDouble(), typed);
        EXPECT_NEAR(observer.reports.last().value.toList()[0].toDouble(), typed * std::numbers::pi / 180, 1e-12);
    }
    // The hand of 720 degrees points as the hand of 0 does.
    dial.setValueAsDegrees(720);
    const QRectF twoTurns = dial.handPath().bounds();
    dial.setValue(0);
    const QRectF none = dial.handPath().bounds();
    for (auto [a, b] : {std::pair{twoTurns.left(), none.left()}, std::pair{twoTurns.top(), none.top()},
                        std::pair{twoTurns.right(), none.right()}, std::pair{twoTurns.bottom(), none.bottom()}})
        EXPECT_NEAR(a, b, 1e-9);

    // Turned on from 350 degrees through the top: 370, not 10.
    dial.setValueAsDegrees(350);
    // A value of 350 puts the hand at 90 + 350 = 440, which is 80 on the circle, so the press
    // lands on the shaft.
    dial.mouseDownAt(onCircle(80, 40));
    ASSERT_EQ(dial.activeHandle(), 0);
    // Each move adds the short way round from the previous pointer position: 80 to 90 gives 360,
    // 90 to 100 gives 370. Taking the angle from the last point alone would give 10.
    dial.mouseDraggedTo(onCircle(90, 50));
    dial.mouseDraggedTo(onCircle(100, 50));
    dial.mouseUpAt(onCircle(100, 50));
    EXPECT_NEAR(dial.valueAsDegrees(), 370, 1e-9);
    // And back down through 0 to below it, turning the other way.
    dial.setValueAsDegrees(10);
    dial.mouseDownAt(onCircle(100, 40));
    dial.mouseDraggedTo(onCircle(90, 50));
    // The release point counts as a last move. From 0 at 90 on the circle, letting go at 60 turns
    // a further 30 back, to -30.
    dial.mouseUpAt(onCircle(60, 50));
    EXPECT_NEAR(dial.valueAsDegrees(), -30, 1e-9);
}

TEST_F(DialTest, DraggingTheHandAroundTheDiscIsSmoothAndReportsOnceAtTheEnd) {
    dial.mouseDownAt(onCircle(90, 40)); // on the shaft, pointing up
    ASSERT_EQ(dial.activeHandle(), 0);
    double last = dial.value();
    // Once round, through the bottom where the angle passes from 180 to -180 degrees.
    for (int degrees = 100; degrees <= 460; degrees += 10) {
        dial.mouseDraggedTo(onCircle(degrees, 50));
        // Past the bottom the stored value jumps from 180 to -170, a difference of -350. The
        // remainder by a full turn makes that 10 again, so one check serves for the whole circle.
        const double step = std::remainder(dial.value() - last, 2 * std::numbers::pi);
        EXPECT_NEAR(step, 10 * std::numbers::pi / 180, 1e-9) << degrees;
        last = dial.value();
    }
    // Moves change the dial but stay silent; the single report comes with the release and holds
    // the final angle.
    EXPECT_TRUE(observer.reports.isEmpty());
    dial.mouseUpAt(onCircle(180, 50)); // straight left of the centre
    EXPECT_NEAR(dial.valueAsDegrees(), 90, 1e-9);
    ASSERT_EQ(observer.reports.size(), 1);
    const QVariantList reported = observer.reports[0].value.toList();
    EXPECT_NEAR(reported[0].toDouble(), std::numbers::pi / 2, 1e-9);
    EXPECT_EQ(observer.reports[0].key, QStringLiteral("angle"));
    EXPECT_FALSE(dial.activeHandle());
}

// Handles are numbered -1 and 1 for the two range ends and 0 for the hand. The range is the full
// spread, so 90 degrees puts handle -1 at 90 + 45 = 135 on the circle.
TEST_F(DialTest, EitherHandleSetsASymmetricRangeAndHiddenHandlesCannotBeGrabbed) {
    dial.setStandardizedValue(QVariantList{0, std::numbers::pi / 2});
    EXPECT_NEAR(dial.handlePoint(-1).x(), onCircle(135, dial.radius()).x(), 1e-9);
    dial.mouseDownAt(dial.handlePoint(-1));
    ASSERT_EQ(dial.activeHandle(), -1);
    // The handle has crossed to the other side of the hand, yet only its distance counts: 30
    // degrees off, doubled, is a range of 60. Releasing on the hand itself closes the range to 0.
    dial.mouseDraggedTo(onCircle(60, 60));
    EXPECT_NEAR(dial.rangeAsDegrees(), 60, 1e-9) << "30 degrees either side of the hand";
    dial.mouseUpAt(onCircle(90, 60));
    EXPECT_NEAR(dial.range(), 0, 1e-9);
    EXPECT_EQ(observer.reports.size(), 1);

    dial.setStandardizedValue(QVariantList{0, std::numbers::pi / 2});
    dial.setShowRange(false);
    // With the range hidden its handle still has a position, but pressing there must take hold of
    // nothing. The release then leaves the range at 90 degrees and sends no report.
    dial.mouseDownAt(dial.handlePoint(1));
    EXPECT_FALSE(dial.activeHandle());
    dial.mouseUpAt(onCircle(0, 60));
    EXPECT_NEAR(dial.range(), std::numbers::pi / 2, 1e-9);
    EXPECT_EQ(observer.reports.size(), 1) << "a click on nothing reports nothing";
}

TEST_F(DialTest, FieldEditsSetDegreesAndReportWhileBadValuesAreIgnored) {
    // The field speaks degrees while the dial and its reports use radians; the range is the second
    // entry of the reported pair. Text that is no number is dropped without a report.
    dial.updatedControl(dial.rangeField(), 45.0, QStringLiteral("range"));
    EXPECT_NEAR(dial.range(), std::numbers::pi / 4, 1e-12);
    EXPECT_DOUBLE_EQ(dial.rangeField()->standardizedValue().toDouble(), 45);
    ASSERT_EQ(observer.reports.size(), 1);
    EXPECT_NEAR(observer.reports[0].value.toList()[1].toDouble(), std::numbers::pi / 4, 1e-12);
    dial.updatedControl(dial.valueField(), QStringLiteral("north"), QStringLiteral("value"));
    EXPECT_EQ(observer.reports.size(), 1);

    // The last list has a good first number and a bad second one. It is refused as a whole, so the
    // value stays 0 and does not become 1.
    for (const QVariant& wrong : {QVariant(QVariantList{1.0, 2.0, 3.0}), QVariant(QVariantList{1.0}),
                                  QVariant(QStringLiteral("1, 2")), QVariant(QVariantList{1.0, QStringLiteral("x")})})
        dial.setStandardizedValue(wrong);
    EXPECT_EQ(dial.value(), 0);
    EXPECT_NEAR(dial.range(), std::numbers::pi / 4, 1e-12);
}

} // namespace
