/*
 * Tests a slider paired with a number field behind one control. A value set on the control goes to
 * both parts, but the field rounds it and may exceed the slider's range, while the slider clamps.
 * Reports come from the control itself, once per change, and carry the field's number. Showing a
 * value from outside reports nothing.
 */
#include <platform/appkit/geometry.h>
#include <editor/widgets/compound/QVESliderWithFieldControl.h>
#include <editor/widgets/controls/QVENumberTextField.h>
#include <editor/widgets/controls/QVESlider.h>

#include <gtest/gtest.h>

#include <tests/editor/widgets/observer_recorder.h>
#include <tests/editor/widgets/test_input.h>

namespace {

TEST(SliderWithField, ConstructionGeometry) {
    QVESliderWithFieldControl control({150, 20}, {40, 22}, 8);
    EXPECT_EQ(appkit::frame(control.slider()), QRectF(0, 0, 150, 20));
    // The field starts at 150 + 8 = 158 and ends at 198. Its middle is at 3 + 11 = 14, 4 away from
    // the slider's middle at 10, which makes the frame 3 + 22 = 25 high, while the intrinsic
    // height stays the slider's 20.
    EXPECT_EQ(appkit::frame(control.field()), QRectF(158, 3, 40, 22));
    EXPECT_EQ(appkit::frame(&control).size(), QSizeF(198, 25));
    EXPECT_EQ(control.intrinsicContentSize(), QSizeF(198, 20));
    EXPECT_EQ(control.firstKeyView(), control.field());
    EXPECT_EQ(control.slider()->focusPolicy(), Qt::NoFocus);
    // This control does not take up auto layout: the request is ignored and the getter stays
    // false.
    control.setUsesAutoLayout(true);
    EXPECT_FALSE(control.usesAutoLayout());
}

struct LimitCase {
    bool limit;
    // The number set on the control, then what the field and the slider should hold afterwards.
    double given, field, slider;
};

class SliderWithFieldLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(SliderWithFieldLimit, CapsOnlyAtTheMaximumWhenAsked) {
    const LimitCase& c = GetParam();
    QVESliderWithFieldControl control({150, 20}, {40, 22}, 8);
    control.setMinValue(0);
    control.setMaxValue(1);
    control.setLimitFieldValue(c.limit);
    ObserverRecorder observer;
    control.setKey(QStringLiteral("opacity"));
    control.setControlDelegate(&observer);
    control.setValue(c.given);
    EXPECT_DOUBLE_EQ(control.field()->standardizedValue().toDouble(), c.field);
    EXPECT_DOUBLE_EQ(control.slider()->doubleValue(), c.slider);
    ASSERT_EQ(observer.calls.size(), 1u);
    // The report carries the field's number, which differs from the slider's when the limit is off
    // or the number is rounded.
    EXPECT_DOUBLE_EQ(observer.calls[0].value.toDouble(), c.field);
    EXPECT_EQ(observer.calls[0].key, QStringLiteral("opacity"));
    EXPECT_EQ(observer.calls[0].control, &control);
}

// With the limit, 1.5 becomes 1 in both parts; without it the field keeps 1.5 and the slider stops
// at 1. The limit does not touch the lower end: -3 stays in the field while the slider stops at 0.
// 0.4567 shows as 0.5 in the field, but the slider keeps the exact number.
INSTANTIATE_TEST_SUITE_P(Values, SliderWithFieldLimit,
                         ::testing::Values(LimitCase{true, 1.5, 1, 1}, LimitCase{false, 1.5, 1.5, 1},
                                           LimitCase{true, -3, -3, 0}, LimitCase{false, 0.4567, 0.5, 0.4567}),
                         [](const auto& param) { return "case" + std::to_string(param.index); });

TEST(SliderWithField, ADragReportsTheRoundedNumberAndTheSliderItselfNothing) {
    QWidget window;
    window.resize(300, 60);
    auto* control = new QVESliderWithFieldControl({150, 20}, {40, 22}, 8, &window);
    ObserverRecorder observer;
    observer.configureControl(*control, QStringLiteral("duration"), false, {}, 0.2);
    EXPECT_EQ(control->field()->text(), QStringLiteral("0.2"));
    test_input::present(window);
    test_input::click(control->slider(), QPointF(100, 10));
    ASSERT_EQ(observer.calls.size(), 1u);
    EXPECT_EQ(observer.calls[0].control, control) << "one report, from the control";
    const double shown = control->slider()->doubleValue();
    // The expected number is worked out from the slider's own position, so the test does not
    // depend on how a point maps to a value. A slider at 0.64 must report 0.6.
    EXPECT_DOUBLE_EQ(observer.calls[0].value.toDouble(), std::round(shown * 10) / 10);
}

TEST(SliderWithField, ShowingAValueNeverReports) {
    QVESliderWithFieldControl control({150, 20}, {40, 22}, 8);
    ObserverRecorder observer;
    control.setControlDelegate(&observer);
    control.setStandardizedValue(0.5);
    control.setStandardizedValue(QStringLiteral("0.9"));
    EXPECT_DOUBLE_EQ(control.value(), 0.5) << "a string is ignored";
    control.setHasMultipleValues(true);
    // An integer is accepted as a number, and showing it does not clear the multiple-values mark.
    control.setStandardizedValue(3);
    EXPECT_EQ(control.field()->text(), QStringLiteral("3"));
    EXPECT_TRUE(control.hasMultipleValues());
    EXPECT_TRUE(observer.calls.empty());
    // A report from some other control is not its field's.
    QVENumberTextField stranger;
    // The control listens to its own field through these two calls, so it has to compare the
    // sender; otherwise this 7 would be passed on as its own change.
    control.updatedControl(&stranger, 7, QStringLiteral("x"));
    control.updatedValue(&stranger);
    EXPECT_TRUE(observer.calls.empty());
}

} // namespace

namespace {

TEST(SliderWithField, ReLayoutInASuperview) {
    QWidget parent;
    parent.resize(300, 60);
    auto* control = new QVESliderWithFieldControl({150, 20}, {40, 22}, 8, &parent);
    appkit::setFrame(control, QRectF(10, 20, 198, 30));
    // A height of 30 instead of 25 moves both parts, yet the field stays 3 below the slider's
    // origin, as at construction: -4 + 3 = -1.
    EXPECT_EQ(appkit::frame(control->slider()).topLeft(), QPointF(0, -4));
    EXPECT_EQ(appkit::frame(control->field()), QRectF(158, -1, 40, 22)) << "centred 4 above the slider's middle";
    EXPECT_EQ(appkit::frame(control).size(), QSizeF(198, 30));
}

} // namespace
