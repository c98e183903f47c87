/*
 * Tests a slider with a lower and an upper handle, two number fields and captions, whose value is
 * a list of two numbers. The Limits fixture lays one out in a window and turns values into pointer
 * positions, so that drags aim at where handles really are. The pair can change through a shown
 * value, the setters, typing or dragging, and in each case the lower value must stay at or below
 * the upper. Typing and finished drags are reported to the observer; changes made from code are
 * not.
 */
#include <platform/appkit/constraints.h>
#include <platform/appkit/geometry.h>
#include <editor/widgets/controls/QVELabelTextField.h>
#include <editor/widgets/controls/QVENumberTextField.h>
#include <editor/widgets/customdrawn/QVETwoHandleSlider.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <gtest/gtest.h>

#include <tests/editor/widgets/observer_recorder.h>
#include <tests/editor/widgets/test_input.h>

#include <cmath>

namespace {

// The colour expected of both the track and the ticks while the slider is enabled.
const QColor kTrack(0x63, 0x66, 0x6E);

// The rotation limits as the inspector makes them: -180 to 180, 3 ticks, 185 wide.
struct Limits {
    // Declared before the slider, whose initialiser takes its address. As the parent, the window
    // also deletes the slider, so the raw pointer needs no cleanup here.
    QWidget window;
    QVETwoHandleSlider* slider = new QVETwoHandleSlider(&window);
    ObserverRecorder observer;

    explicit Limits(double width = 185) {
        window.resize(int(width) + 20, 80);
        slider->setMinValue(-180);
        slider->setMaxValue(180);
        slider->setNumberOfTickMarks(3);
        slider->setUnit(QStringLiteral("°"));
        slider->setMinSubtitle(QStringLiteral("Min"));
        slider->setMaxSubtitle(QStringLiteral("Max"));
        // The -1 leaves the height to the slider, which works out 63 itself. The width is only a
        // preference until the layout pass at the end of the constructor turns it into geometry.
        slider->setPreferredContentSize({width, -1});
        slider->move(10, 5);
        observer.configureControl(*slider, QStringLiteral("rotationLimits"), false, {}, QVariantList{-180, 180});
        appkit::LayoutEngine::layoutIfNeeded(&window);
    }
    std::pair<double, double> pair() const { return {slider->leftValue(), slider->rightValue()}; }
    // A point of the control's own coordinates (y up) as Qt's.
    QPointF qt(double x, double y = QVETwoHandleSlider::TrackY) const { return appkit::toQt(slider, QPointF(x, y)); }
    // Goes through handleRect, so a test that presses here hits the handle at whatever width the
    // slider was given.
    double centreOf(double value) const { return slider->handleRect(value).center().x(); }
    void press(double x) { test_input::mouse(slider, QEvent::MouseButtonPress, qt(x), Qt::LeftButton); }
    void drag(double x) { test_input::mouse(slider, QEvent::MouseMove, qt(x), Qt::LeftButton); }
    void release(double x) { test_input::mouse(slider, QEvent::MouseButtonRelease, qt(x), Qt::NoButton); }
};

TEST(TwoHandleSlider, GeometryAtTheWidthItWasMadeFor) {
    Limits l;
    EXPECT_EQ(l.slider->geometry(), QRect(10, 5, 185, 63)) << "placed by its owner, sized by itself";
    EXPECT_EQ(l.slider->intrinsicContentSize(), QSizeF(185, 63));
    // At 185 wide the handle centres run from 7.5 to 177.5, a travel of 170 for 360 degrees. The
    // ticks and the track reach a little further out on both sides.
    EXPECT_EQ(l.slider->handleRect(-180), QRectF(3, 48.5, 9, 9));
    EXPECT_EQ(l.slider->handleRect(180), QRectF(173, 48.5, 9, 9));
    EXPECT_EQ(l.slider->tickMarkPositions(), (QList<double>{5.5, 92.5, 179.5}));
    EXPECT_EQ(l.slider->trackLine(), QLineF(4.5, 53, 180.5, 53));
    const QImage img = test_input::render(*l.slider);
    for (int x : {7, 177}) EXPECT_EQ(img.pixelColor(x, 10), QColor(0xD8, 0xD8, 0xD8)) << "handle centred at " << x;
    // Fields 14 above the bottom, the lower one ending 7 left of the middle, the upper
    // starting on it; each caption centred under its field.
    const QRectF low = appkit::frame(l.slider->minField());
    const QRectF high = appkit::frame(l.slider->maxField());
    EXPECT_EQ(low.size(), QSizeF(50, 20));
    // These frames are y-up, so top() is the smaller y and thus the lower edge on screen: the
    // field starts 14 above the bottom. For the same reason the caption's bottom() meets the
    // field's top() below.
    EXPECT_EQ(low.top(), 14);
    EXPECT_EQ(high.top(), 14);
    EXPECT_NEAR(low.right(), 92.5 - 7, 0.5);
    EXPECT_NEAR(high.left(), 92.5, 0.5);
    const QRectF caption = appkit::frame(l.slider->maxSubtitleLabel());
    EXPECT_NEAR(caption.center().x(), high.center().x(), 0.5);
    EXPECT_LT(caption.width(), 30) << "as wide as its text";
    EXPECT_EQ(caption.bottom(), high.top()) << "right under the field";
    EXPECT_EQ(l.slider->maxField()->text(), QStringLiteral("180°"));
    EXPECT_EQ(l.slider->minField()->nextInFocusChain(), l.slider->maxField());
}

TEST(TwoHandleSlider, TheTrackAndTicksFollowTheWidth) {
    struct Case {
        double width;
        int ticks;
        QList<double> expected;
    };
    // One tick sits in the middle of the run that more ticks would span.
    for (const Case& c : {Case{250, 2, {5.5, 244.5}}, Case{185, 1, {92.5}}, Case{185, 0, {}}}) {
        Limits l(c.width);
        l.slider->setNumberOfTickMarks(c.ticks);
        EXPECT_EQ(l.slider->tickMarkPositions(), c.expected) << c.width << " " << c.ticks;
        EXPECT_EQ(l.slider->trackLine().x2(), c.width - 4.5);
        l.slider->setStandardizedValue(QVariantList{-90, 90}); // handles clear of the ticks
        const QImage img = test_input::render(*l.slider);
        // At width 185 the values -90 and 90 put the handles at 50 and 135, away from the ticks.
        // Sampling 4 rows above the track then finds a tick's colour and not the track's or a
        // handle's.
        const int trackRow = int(l.qt(0).y());
        EXPECT_EQ(img.pixelColor(int(c.width) - 6, trackRow), kTrack) << "the track reaches the right end";
        for (double x : c.expected) EXPECT_EQ(img.pixelColor(int(x), trackRow - 4), kTrack) << "tick at " << x;
    }
}

// Disabled, the track dims and each handle turns flat and dim, with no track through it.
TEST(TwoHandleSlider, ADisabledSliderLooksDisabledOnThePanel) {
    Limits l;
    l.slider->setStandardizedValue(QVariantList{-90, 90});
    const QColor panel = QVEStyle::sidePanelColor();
    // The handle for -90 is centred at 50 and is 9 wide, so it begins at 45.5 and the sample at 40
    // shows bare track.
    const QPoint handle = l.qt(l.centreOf(-90)).toPoint(), track = l.qt(40).toPoint();
    const QImage enabled = test_input::renderOver(*l.slider, panel);
    l.slider->setEnabled(false);
    const QImage disabled = test_input::renderOver(*l.slider, panel);
    EXPECT_GE(test_input::contrast(enabled.pixelColor(handle), disabled.pixelColor(handle)), 2.0) << "handle";
    EXPECT_GE(test_input::contrast(enabled.pixelColor(track), disabled.pixelColor(track)), 1.5) << "track";
    EXPECT_EQ(disabled.pixelColor(handle), disabled.pixelColor(handle - QPoint(0, 3))) << "no track through it";
}

TEST(TwoHandleSlider, ShowingAPairClampsItToTheRangeWithTheLowerAtOrBelowTheUpper) {
    struct Case {
        QVariant value;
        double low, high;
    };
    for (const Case& c : {
             Case{QVariantList{20, 30}, 20, 30}, // was held against the old upper value, giving (10, 30)
             Case{QVariantList{-200, 200}, -180, 180},
             Case{QVariantList{50, 40}, 40, 40},
             Case{QVariantList{1, 2, 3}, 0, 10},
             Case{QStringLiteral("20,30"), 0, 10},
             Case{QVariant(), 0, 10},
         }) {
        Limits l;
        // Gives each case the same earlier pair, so that a value of the wrong shape can be seen to
        // leave 0 and 10 untouched. For (50, 40) the lower value gives way and becomes 40.
        l.slider->setStandardizedValue(QVariantList{0, 10});
        l.observer.calls.clear();
        l.slider->setStandardizedValue(c.value);
        EXPECT_EQ(l.pair(), std::make_pair(c.low, c.high)) << c.value.toString().toStdString();
        EXPECT_TRUE(l.observer.calls.empty());
    }
}

TEST(TwoHandleSlider, SettersClampWithoutReporting) {
    Limits l;
    l.slider->setStandardizedValue(QVariantList{-10, 10});
    l.slider->setLeftValue(50);
    EXPECT_EQ(l.slider->leftValue(), 10) << "held at the upper handle";
    l.slider->setLeftValue(-500);
    EXPECT_EQ(l.slider->leftValue(), -180);
    // The lower value is at the minimum by now, so the upper one comes down to -180 and the two
    // meet there.
    l.slider->setRightValue(-500);
    EXPECT_EQ(l.slider->rightValue(), -180) << "held at the lower handle";
    EXPECT_TRUE(l.observer.calls.empty());
}

TEST(TwoHandleSlider, TypingClampsAndReports) {
    Limits l;
    test_input::present(l.window);
    QVENumberTextField* field = l.slider->maxField();
    field->setFocus();
    // Selects the old text so that the typed 500 replaces it. Ending the edit clamps the number to
    // 180 and rewrites the text with its unit.
    field->selectAll();
    test_input::type(field, QStringLiteral("500"));
    field->endEditing();
    EXPECT_EQ(l.slider->rightValue(), 180);
    EXPECT_EQ(field->text(), QStringLiteral("180°"));
    // The upper value was 180 before, yet the edit is reported once, with the slider and not the
    // field as the sender and with the whole pair as the value.
    ASSERT_EQ(l.observer.calls.size(), 1u);
    EXPECT_EQ(l.observer.calls[0].control, l.slider);
    EXPECT_EQ(l.observer.calls[0].key, QStringLiteral("rotationLimits"));
    EXPECT_EQ(l.observer.calls[0].value, QVariant(QVariantList{-180.0, 180.0}));
}

TEST(TwoHandleSlider, DraggingAHandle) {
    Limits l;
    l.slider->setStandardizedValue(QVariantList{-90, 90});
    // A press on a handle's centre keeps its value: the drag maps the pointer onto the
    // handle's centre line, as the handle is placed.
    l.press(l.centreOf(-90));
    // -1 stands for the lower handle. The result is an optional that is empty when no handle is
    // held, which is what the EXPECT_FALSE after the release checks.
    EXPECT_EQ(l.slider->activeHandle(), -1);
    EXPECT_EQ(l.slider->leftValue(), -90);
    // The view follows every move; past the other handle it stops at its value.
    for (double to : {-45.0, 0.0, 45.0}) {
        l.drag(l.centreOf(to));
        EXPECT_EQ(l.slider->leftValue(), to);
    }
    l.drag(l.centreOf(150));
    // The lower handle stops at the upper one's 90 and does not push it on towards 150.
    EXPECT_EQ(l.pair(), std::make_pair(90.0, 90.0));
    EXPECT_TRUE(l.observer.calls.empty()) << "nothing reported before the release";
    l.release(l.centreOf(150));
    ASSERT_EQ(l.observer.calls.size(), 1u) << "one drag, one report, one undoable edit";
    EXPECT_EQ(l.observer.calls.back().value, QVariant(QVariantList{90.0, 90.0}));
    EXPECT_FALSE(l.slider->activeHandle());

    // A click on a handle that moves nothing makes no edit.
    l.observer.calls.clear();
    l.press(l.centreOf(90));
    l.release(l.centreOf(90));
    EXPECT_TRUE(l.observer.calls.empty());

    // A press beside both handles starts nothing.
    l.observer.calls.clear();
    // Both handles are at 90 now, centred at 135, while value 0 lies at 92.5. The press misses
    // them, so the move and release that follow have nothing to drag.
    l.press(l.centreOf(0));
    l.drag(l.centreOf(20));
    l.release(l.centreOf(20));
    EXPECT_TRUE(l.observer.calls.empty());
    EXPECT_EQ(l.pair(), std::make_pair(90.0, 90.0));
}

TEST(TwoHandleSlider, HandlesThatMetPartTheWayTheDragGoes) {
    struct Case {
        double at; // both handles here
        double to; // dragged to
        double low, high;
    };
    // Both at the minimum the lower one used to take every press and could not move.
    for (const Case& c : {Case{-180, 0, -180, 0}, Case{180, 0, 0, 180}, Case{30, 60, 30, 60}, Case{30, 0, 0, 30}}) {
        Limits l;
        l.slider->setStandardizedValue(QVariantList{c.at, c.at});
        // With both handles under the pointer the press cannot tell them apart, so the first move
        // decides: to the right takes the upper handle, to the left the lower. From 30, a drag to
        // 60 gives (30, 60) and a drag to 0 gives (0, 30). At either end of the range this picks
        // the handle that still has room.
        l.press(l.centreOf(c.at));
        EXPECT_FALSE(l.slider->activeHandle()) << "undecided until it moves";
        l.drag(l.centreOf(c.to));
        EXPECT_EQ(l.pair(), std::make_pair(c.low, c.high)) << c.at << " to " << c.to;
        l.release(l.centreOf(c.to));
        EXPECT_EQ(l.observer.calls.size(), 1u) << "the gesture";
    }
}

} // namespace
