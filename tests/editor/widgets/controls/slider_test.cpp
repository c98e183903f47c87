/*
 * Checks how a slider settles into a frame, what it reports while it is used, how it looks when
 * disabled and how its values snap to ticks. Knob positions are read in the control's own
 * coordinates and go through appkit::toQt before test_input sends events there or reads pixels. An
 * ObserverRecorder gathers reports in calls, so an empty list means the slider stayed silent.
 * Snapping runs as a parameterised suite with one SnapCase per run.
 */
#include <platform/appkit/constraints.h>
#include <platform/appkit/geometry.h>
#include <editor/widgets/controls/QVELabelTextField.h>
#include <editor/widgets/controls/QVESlider.h>
#include <editor/widgets/controls/QVESliderTickMarkLabels.h>
#include <editor/widgets/controls/QVETickMarkedSlider.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <gtest/gtest.h>

#include <tests/editor/widgets/observer_recorder.h>
#include <tests/editor/widgets/test_input.h>

#include <functional>

namespace {

// The frame handed in is outer room: the slider takes 8 off each side, so x becomes 8 and the
// width 200 - 16 = 184. The height is left alone.
TEST(Slider, LaysItselfOutInsideItsFrame) {
    QWidget window;
    QVESlider slider(QRectF(0, 0, 200, 20), &window);
    EXPECT_EQ(slider.preferredContentSize(), QSizeF(200, 20));
    slider.setFrame(QRectF(0, 0, 200, 20));
    EXPECT_EQ(appkit::frame(&slider), QRectF(8, 0, 184, 20));
    EXPECT_EQ(slider.intrinsicContentSize().height(), 20);
    slider.setPreferredContentSize({-1, 44});
    EXPECT_EQ(slider.intrinsicContentSize().height(), 20) << "whatever the preferred height";
}

// Each route hands over the same 200 x 20 rectangle and must end at the same frame. A route that
// narrowed twice would give x 16 and width 168, one that skipped it x 0 and width 200.
TEST(Slider, EveryWayOfPlacingItNarrowsItOnce) {
    struct Way {
        const char* name;
        std::function<void(QVESlider&)> place;
    };
    for (const Way& way : {
             Way{"its own setFrame", [](QVESlider& s) { s.setFrame(QRectF(0, 0, 200, 20)); }},
             Way{"the kit's setFrame", [](QVESlider& s) { appkit::setFrame(&s, QRectF(0, 0, 200, 20)); }},
             Way{"a layout pass", [](QVESlider& s) { appkit::setQtGeometry(&s, QRect(0, 0, 200, 20)); }},
             Way{"constraints",
                 [](QVESlider& s) {
                     using A = appkit::LayoutAttribute;
                     QWidget* w = s.parentWidget();
                     // Turned off so that the autoresizing mask adds no constraints that would
                     // compete with the four activated next.
                     appkit::setTranslatesAutoresizingMaskIntoConstraints(&s, false);
                     appkit::LayoutConstraint::activate(
                         {appkit::LayoutConstraint::make(&s, A::Left, appkit::LayoutRelation::Equal, w, A::Left, 1, 0),
                          appkit::LayoutConstraint::make(&s, A::Top, appkit::LayoutRelation::Equal, w, A::Top, 1, 0),
                          appkit::LayoutConstraint::make(&s, A::Width, 200),
                          appkit::LayoutConstraint::make(&s, A::Height, 20)});
                     appkit::LayoutEngine::layoutIfNeeded(w);
                 }},
         }) {
        QWidget window;
        window.resize(300, 60);
        auto* slider = new QVESlider(&window);
        way.place(*slider);
        EXPECT_EQ(appkit::frame(slider), QRectF(8, 0, 184, 20)) << way.name;
    }
    // Moving, resizing and autoresizing a placed slider keep what it took.
    QWidget window;
    window.resize(300, 60);
    auto* slider = new QVESlider(&window);
    slider->setAutoresizingMask(appkit::ViewWidthSizable);
    slider->setFrame(QRectF(0, 0, 200, 20));
    appkit::setFrameOrigin(slider, {10, 0});
    EXPECT_EQ(appkit::frame(slider), QRectF(10, 0, 184, 20));
    appkit::setFrameSize(slider, {150, 20});
    EXPECT_EQ(appkit::frame(slider), QRectF(10, 0, 150, 20));
    // Two steps, so that a repeated inset would show: the window goes from 300 to 320 to 340 and
    // the slider from 150 to 170 to 190.
    for (double width : {320, 340}) appkit::setFrameSize(&window, {width, 60});
    EXPECT_EQ(appkit::frame(slider), QRectF(10, 0, 190, 20)) << "the growth only";
}

TEST(Slider, ReportsOnlyWhatTheAuthorChanged) {
    QWidget window;
    window.resize(200, 40);
    auto* slider = new QVESlider(&window);
    appkit::setFrameSize(slider, {100, 20});
    ObserverRecorder observer;
    observer.configureControl(*slider, QStringLiteral("volume"), false, {}, 0.5);
    // At the knob's centre the press and the first move ask for the value already shown, 0.5. The
    // move 20 further right is the first real change.
    const QPointF knob = appkit::toQt(slider, slider->knobRect().center());
    test_input::mouse(slider, QEvent::MouseButtonPress, knob, Qt::LeftButton);
    test_input::mouse(slider, QEvent::MouseMove, knob, Qt::LeftButton);
    EXPECT_TRUE(observer.calls.empty()) << "a press on the knob changes nothing";
    test_input::mouse(slider, QEvent::MouseMove, knob + QPointF(20, 0), Qt::LeftButton);
    ASSERT_EQ(observer.calls.size(), 1u);
    EXPECT_GT(observer.calls[0].value.toDouble(), 0.5);
    slider->setFocus();
    slider->setStandardizedValue(1.0);
    // Emptied after the value is set from code, so that the counts below cover the two keys alone.
    observer.calls.clear();
    test_input::key(slider, Qt::Key_Right); // already at the maximum
    EXPECT_TRUE(observer.calls.empty());
    test_input::key(slider, Qt::Key_Left);
    EXPECT_EQ(observer.calls.size(), 1u);
}

// Disabled, the bar dims and the knob turns flat and dim, with no bar showing through it.
TEST(Slider, ADisabledSliderLooksDisabledOnThePanel) {
    QVESlider slider;
    appkit::setFrameSize(&slider, {100, 20});
    slider.setNumberOfTickMarks(3);
    slider.setDoubleValue(0.5);
    const QPoint knob = appkit::toQt(&slider, slider.knobRect().center()).toPoint();
    const QPoint bar(20, 10);
    const QImage enabled = test_input::renderOver(slider, QVEStyle::sidePanelColor());
    slider.setEnabled(false);
    const QImage disabled = test_input::renderOver(slider, QVEStyle::sidePanelColor());
    EXPECT_GE(test_input::contrast(enabled.pixelColor(knob), disabled.pixelColor(knob)), 2.0) << "knob";
    EXPECT_GE(test_input::contrast(enabled.pixelColor(bar), disabled.pixelColor(bar)), 1.5) << "bar";
    // Both pixels lie on the knob, 3 apart vertically. A bar drawn through the centre would make
    // them differ.
    EXPECT_EQ(disabled.pixelColor(knob), disabled.pixelColor(knob - QPoint(0, 3))) << "no bar through the knob";
}

TEST(Slider, TrackAndTicksFromTheTrackRectangle) {
    // Three ticks run from 6 to 170 in steps of 82. A single one takes the middle of that run, (6
    // + 170) / 2 = 88.
    const auto track = QVESlider::trackGeometry(QRectF(0, 0, 184, 20));
    EXPECT_EQ(track.minBounds, 5);
    EXPECT_EQ(track.maxBounds, 174);
    EXPECT_EQ(track.knobTrackPosition, 10);
    EXPECT_EQ(QVESlider::tickMarkPositions(track, 3), (QList<double>{6, 88, 170}));
    EXPECT_EQ(QVESlider::tickMarkPositions(track, 1), (QList<double>{88})) << "one tick sits in the middle";
    EXPECT_TRUE(QVESlider::tickMarkPositions(track, 0).isEmpty());
}

struct SnapCase {
    double min, max;
    int ticks;
    double given, shown;
};

class SliderSnapping : public ::testing::TestWithParam<SnapCase> {};

TEST_P(SliderSnapping, LandsOnTheNearestDrawnTick) {
    const SnapCase& c = GetParam();
    QVESlider slider;
    // Range, tick count and the ticks-only switch come before the value, so that it is snapped
    // against the final ticks.
    slider.setMinValue(c.min);
    slider.setMaxValue(c.max);
    slider.setNumberOfTickMarks(c.ticks);
    slider.setAllowsTickMarkValuesOnly(true);
    slider.setStandardizedValue(c.given);
    EXPECT_NEAR(slider.standardizedValue().toDouble(), c.shown, 1e-12) << c.given;
}

INSTANTIATE_TEST_SUITE_P(Ticks, SliderSnapping,
                         ::testing::Values(SnapCase{0, 10, 4, 7.4, 20.0 / 3}, SnapCase{0, 10, 4, 9.9, 10},
                                           SnapCase{0, 10, 4, -1, 0}, SnapCase{0, 1, 11, 0.99, 1.0},
                                           SnapCase{0, 1, 11, 0.94, 0.9}, SnapCase{0, 1, 11, 0.5, 0.5},
                                           SnapCase{2, 4, 1, 3.9, 3}, SnapCase{0, 10, 2, 4.9, 0}),
                         [](const auto& param) { return "case" + std::to_string(param.index); });

TEST(Slider, WithoutTickValuesOnlyTheValueIsKept) {
    QVESlider slider;
    slider.setNumberOfTickMarks(5);
    slider.setStandardizedValue(0.33);
    EXPECT_EQ(slider.standardizedValue(), 0.33);
}

// Zero lies below the range 1 to 5, so it is held at the minimum: the slider reads 1, not the 3 it
// had.
TEST(Slider, MultipleValuesAskForZeroWithinTheRange) {
    QVESlider slider;
    slider.setMinValue(1);
    slider.setMaxValue(5);
    slider.setStandardizedValue(3);
    slider.setHasMultipleValues(true);
    EXPECT_EQ(slider.standardizedValue(), 1.0);
}

TEST(Slider, TickMarkedPresetAndLabelStrip) {
    QVETickMarkedSlider slider;
    EXPECT_EQ(slider.numberOfTickMarks(), 11);
    EXPECT_TRUE(slider.allowsTickMarkValuesOnly());
    slider.setMinValue(0);
    slider.setMaxValue(2);
    QVESliderTickMarkLabels labels(slider, nullptr);
    EXPECT_EQ(labels.minLabel()->text(), QStringLiteral("0"));
    EXPECT_EQ(labels.midLabel()->text(), QStringLiteral("1"));
    EXPECT_EQ(labels.maxLabel()->text(), QStringLiteral("2"));
    QVESliderTickMarkLabels percent(slider, [](double v) { return QString::number(v * 50) + u'%'; });
    EXPECT_EQ(percent.maxLabel()->text(), QStringLiteral("100%"));

    // Sized before the strip is laid out, because the label is centred by its own width: (200 -
    // 20) / 2 = 90.
    appkit::setFrameSize(labels.midLabel(), {20, 10});
    labels.setFrame(QRectF(0, 0, 200, 14));
    EXPECT_EQ(appkit::frame(labels.midLabel()), QRectF(90, 0, 20, 14));

    QVESlider plain; // not tick-values-only: the strip stays empty
    QVESliderTickMarkLabels empty(plain, nullptr);
    EXPECT_TRUE(empty.minLabel()->text().isEmpty());
}

} // namespace
