/*
 * Exercises the segmented control from its layout through hit testing to selection, hover and
 * disabled drawing. The tests work in the control's own y-up coordinates; small helpers convert
 * them with qt() and then send the event or sample a rendered pixel. Most tests start from
 * threeSegments(), whose boundaries at 40, 70 and 120 explain the x values used for clicks and
 * hovers. Selection and hover are separate states that meet in the fill and title colours, so both
 * are checked together and apart.
 */
#include <platform/graphics/fonts.h>
#include <platform/appkit/geometry.h>
#include <platform/appkit/image.h>
#include <editor/widgets/customdrawn/QVESegmentedControl.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <gtest/gtest.h>

#include <QFontMetricsF>

#include <tests/editor/widgets/observer_recorder.h>
#include <tests/editor/widgets/test_input.h>

namespace {

// Three segments 40, 30 and 50 wide, 22 high, in a control as big as they are.
std::unique_ptr<QVESegmentedControl> threeSegments() {
    auto control = std::make_unique<QVESegmentedControl>(QStringList{"A", "B", "C"});
    const double widths[] = {40, 30, 50};
    for (int i = 0; i < 3; ++i) control->setSize({widths[i], 22}, i);
    // Comes after the sizes are set, because the intrinsic size is their sum: 40 + 30 + 50 = 120
    // wide and 22 high.
    appkit::setFrameSize(control.get(), control->intrinsicContentSize());
    return control;
}

// A point of the control's own coordinates (y up) as Qt's.
QPointF qt(QWidget* w, QPointF p) { return appkit::toQt(w, p); }

void hover(QWidget* w, QPointF ownPoint) { test_input::mouse(w, QEvent::MouseMove, qt(w, ownPoint), Qt::NoButton); }

void leave(QWidget* w) {
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

void clickAt(QWidget* w, QPointF ownPoint) { test_input::click(w, qt(w, ownPoint)); }

QColor pixelAt(QWidget& w, QPointF ownPoint) {
    const QPointF p = qt(&w, ownPoint);
    // Renders afresh on each call, so the colour reflects the state at that moment. The casts cut
    // the fraction off to get the pixel that holds the point.
    return test_input::render(w).pixelColor(int(p.x()), int(p.y()));
}

TEST(SegmentedControl, TitledSegmentsFitTheirTitles) {
    QVESegmentedControl control(QStringList{"Starts", "Ends"});
    EXPECT_EQ(control.segmentCount(), 2);
    const QFontMetricsF metrics(graphics::layoutFont(QVEStyle::mediumBoldFont()));
    for (int i = 0; i < 2; ++i) {
        const QSizeF s = control.segmentSize(i);
        EXPECT_GE(s.width(), 32);
        EXPECT_GE(s.height(), 22);
        // A segment is its title's advance plus 16, but at least 32 wide. The font has to be the
        // one the control lays out with, or the advances would not match.
        EXPECT_DOUBLE_EQ(s.width(), std::max(32.0, metrics.horizontalAdvance(control.text(i)) + 16));
    }
    EXPECT_EQ(control.selectedSegment(), -1);
    EXPECT_FALSE(control.standardizedValue().isValid());

    // A count raised later gives the new segment the default size.
    control.setSegmentCount(3);
    EXPECT_EQ(control.segmentSize(2), QSizeF(32, 22));
    control.setSegmentCount(-2);
    // A negative count is treated as 0, after which the control has no size and no position hits a
    // segment.
    EXPECT_EQ(control.segmentCount(), 0);
    EXPECT_EQ(control.intrinsicContentSize(), QSizeF(0, 0));
    EXPECT_EQ(control.segmentAtPosition({1, 1}), -1);
}

TEST(SegmentedControl, FramesTouchWithSeparatorsOnTheBoundaries) {
    auto control = threeSegments();
    EXPECT_EQ(control->intrinsicContentSize(), QSizeF(120, 22));
    EXPECT_EQ(control->segmentFrames(), (QList<QRectF>{{0, 0, 40, 22}, {40, 0, 30, 22}, {70, 0, 50, 22}}));
    // 2 wide, 80 % of the height (2.2 to 19.8), rounded outwards.
    EXPECT_EQ(control->seperatorFrames(), (QList<QRectF>{{39, 2, 2, 18}, {69, 2, 2, 18}}));

    // A taller neighbour sets the height; the shorter segment is centred in it.
    control->setSize({30, 30}, 1);
    EXPECT_EQ(control->intrinsicContentSize(), QSizeF(120, 30));
    // The row is now 30 high, so a segment of 22 starts at (30 - 22) / 2 = 4.
    EXPECT_EQ(control->segmentFrames()[0], QRectF(0, 4, 40, 22));
    control->setWidth(60, 1);
    EXPECT_EQ(control->segmentSize(1), QSizeF(60, 30)) << "the width alone changes";
}

// Inside the control the last segment also takes the room to its right, so 140 gives 2 although
// the segments end at 120, and y 28 still hits although they are 22 high. A boundary belongs to
// the segment on its right: 39.9 gives 0 and 40 gives 1. Outside the control's bounds the answer
// is -1.
TEST(SegmentedControl, HitTestingComparesXOnly) {
    auto control = threeSegments();
    appkit::setFrameSize(control.get(), {150, 30}); // room right of and above the segments
    struct Case {
        QPointF at;
        int segment;
    };
    for (const Case& c :
         {Case{{0, 10}, 0}, Case{{39.9, 10}, 0}, Case{{40, 10}, 1}, Case{{119, 10}, 2}, Case{{140, 10}, 2},
          Case{{50, 28}, 1}, Case{{-1, 10}, -1}, Case{{160, 10}, -1}, Case{{50, 31}, -1}, Case{{150, 10}, -1},
          Case{{149.5, 10}, 2}}) // the far edge belongs to what lies beyond
        EXPECT_EQ(control->segmentAtPosition(c.at), c.segment) << c.at.x() << "," << c.at.y();
}

TEST(SegmentedControl, AChangedSelectionReportsOrGoesToTheTarget) {
    auto control = threeSegments();
    ObserverRecorder observer;
    observer.configureControl(*control, QStringLiteral("state"), false, {}, QStringLiteral("B"));
    EXPECT_EQ(control->selectedSegment(), 1);
    clickAt(control.get(), {80, 11});
    ASSERT_EQ(observer.calls.size(), 1u);
    EXPECT_EQ(observer.calls[0].value, QVariant(QStringLiteral("C")));
    EXPECT_EQ(observer.calls[0].key, QStringLiteral("state"));
    clickAt(control.get(), {80, 11});
    EXPECT_EQ(observer.calls.size(), 1u) << "the selected segment again: nothing";

    // With a target the observer is never told.
    struct Target : QObject {
        int sent = 0;
        void act(QObject*) { ++sent; }
    } target;
    control->targetAction().set(&target, &Target::act);
    // The selection still changes when a target is set; just the receiver differs, so sent rises
    // while the observer's count stays at 1.
    clickAt(control.get(), {10, 11});
    EXPECT_EQ(target.sent, 1);
    EXPECT_EQ(observer.calls.size(), 1u);
    EXPECT_EQ(control->selectedSegment(), 0);

    // An image-only segment has no value.
    control->targetAction().clear();
    // The fourth segment begins at 120, outside the present frame. The control is therefore
    // resized to its new intrinsic width before the click at 130 can reach it.
    control->setSegmentCount(4);
    control->setImage(std::make_shared<appkit::Image>(QSizeF(10, 10)), 3);
    appkit::setFrameSize(control.get(), control->intrinsicContentSize());
    clickAt(control.get(), {130, 11});
    ASSERT_EQ(observer.calls.size(), 2u);
    EXPECT_FALSE(observer.calls[1].value.isValid());
}

TEST(SegmentedControl, ShowingATitleSelectsWithoutReporting) {
    auto control = threeSegments();
    ObserverRecorder observer;
    control->setControlDelegate(&observer);
    control->setStandardizedValue(QStringLiteral("C"));
    EXPECT_EQ(control->selectedSegment(), 2);
    // A value that is not a string is ignored and C stays selected, whereas a string that matches
    // no title, such as Z below, clears the selection to -1.
    control->setStandardizedValue(3);
    EXPECT_EQ(control->selectedSegment(), 2) << "not a string";
    control->setHasMultipleValues(true);
    EXPECT_EQ(control->selectedSegment(), 2);
    control->setStandardizedValue(QStringLiteral("Z"));
    EXPECT_EQ(control->selectedSegment(), -1);
    EXPECT_TRUE(observer.calls.empty());
}

TEST(SegmentedControl, HoverWinsTheTitleColourAndSelectionTheFill) {
    auto control = threeSegments();
    control->setHighlightColor(Qt::red);
    control->setSelectedColor(Qt::blue);
    control->setSelectedSegment(1);
    // Both points lie 3 inside the left edge of their segment. For the second this also clears the
    // separator, which covers 39 to 41.
    const QPointF inFirst(3, 11), inSecond(43, 11);
    EXPECT_EQ(pixelAt(*control, inFirst), control->backgroundColor());
    EXPECT_EQ(pixelAt(*control, inSecond), QColor(Qt::blue));
    EXPECT_EQ(control->textColorOfSegment(1), control->selectedTextColor());

    hover(control.get(), inFirst);
    EXPECT_EQ(control->highlightedSegment(), 0);
    EXPECT_EQ(pixelAt(*control, inFirst), QColor(Qt::red));
    EXPECT_EQ(control->textColorOfSegment(0), control->highlightTextColor());
    hover(control.get(), inSecond);
    EXPECT_EQ(pixelAt(*control, inSecond), QColor(Qt::blue)) << "selection keeps its fill";
    EXPECT_EQ(control->textColorOfSegment(1), control->highlightTextColor()) << "hover wins the title";
    EXPECT_EQ(control->textColorOfSegment(0), control->textColor());
    leave(control.get());
    EXPECT_EQ(control->highlightedSegment(), -1);
    EXPECT_EQ(control->textColorOfSegment(1), control->selectedTextColor());
}

TEST(SegmentedControl, DefaultTitlesReadInEveryState) {
    QVESegmentedControl control(QStringList{"Starts", "Ends", "Both"});
    appkit::setFrameSize(&control, control.intrinsicContentSize());
    const QList<QRectF> frames = control.segmentFrames();
    struct Case {
        const char* name;
        int selected, hovered;
    } cases[] = {{"normal", -1, -1}, {"selected", 1, -1}, {"hovered", -1, 1}, {"selected and hovered", 1, 1}};
    QColor normalTitle;
    // The order of the cases matters: the normal state comes first and fills normalTitle, which
    // the hovered cases then compare with. Hover is set or cleared each time, as the one control
    // is reused.
    for (const Case& c : cases) {
        control.setSelectedSegment(c.selected);
        if (c.hovered >= 0) {
            hover(&control, frames[1].center());
        } else {
            leave(&control);
        }
        const QImage img = test_input::render(control);
        // The middle segment's fill, just inside its rounded corner, against its title's pixels.
        const QRect segment = QRectF(qt(&control, frames[1].topLeft()), qt(&control, frames[1].bottomRight()))
                                  .normalized()
                                  .toRect()
                                  .adjusted(3, 3, -3, -3);
        // In y-up coordinates topLeft is the lower corner, so the converted rectangle has a
        // negative height until normalized() turns it round. The inset of 3 then keeps the sample
        // off the separators as well.
        const QColor fill = img.pixelColor(segment.topLeft());
        EXPECT_GE(test_input::strongestContrast(img, segment, fill), 3.0) << c.name;
        if (c.selected < 0 && c.hovered < 0) normalTitle = control.textColorOfSegment(1);
        if (c.hovered >= 0) {
            EXPECT_NE(control.textColorOfSegment(1), normalTitle) << c.name << ": hover shows";
        }
    }
}

TEST(SegmentedControl, DisabledItIgnoresThePointerButLetsTheHighlightGo) {
    // An image-only segment beside two titled ones.
    auto control = threeSegments();
    // The new segment has the default width of 32 and so spans 120 to 152, which puts its centre
    // at 136.
    control->setSegmentCount(4);
    appkit::setFrameSize(control.get(), control->intrinsicContentSize());
    QImage white(10, 10, QImage::Format_ARGB32_Premultiplied);
    white.fill(Qt::white);
    control->setImage(std::make_shared<appkit::Image>(white), 3);
    const QPointF imageCentre(136, 11);
    EXPECT_EQ(pixelAt(*control, imageCentre), QVEStyle::segmentedControlImageColor());
    hover(control.get(), {50, 11});
    ASSERT_EQ(control->highlightedSegment(), 1);

    ObserverRecorder observer;
    control->setControlDelegate(&observer);
    control->setEnabled(false);
    EXPECT_EQ(pixelAt(*control, imageCentre), QVEStyle::segmentedControlDisabledImageColor());
    hover(control.get(), {80, 11});
    EXPECT_EQ(control->highlightedSegment(), 1) << "moves are ignored";
    appkit::MouseEvent up;
    up.type = appkit::MouseEvent::Type::Up;
    up.locationInWindow = {80, 11}; // the control is its own window
    // Called directly because QWidget::event drops mouse events for a disabled widget. This way
    // the control's own handler has to refuse the release, which lies on segment 2 and would
    // otherwise select it.
    control->mouseUp(up);
    EXPECT_EQ(control->selectedSegment(), -1);
    // Leaving is still honoured while disabled. If it were ignored like the moves, segment 1 would
    // stay lit after the pointer had gone.
    leave(control.get());
    EXPECT_EQ(control->highlightedSegment(), -1);
    EXPECT_TRUE(observer.calls.empty());

    // Without an image colour an enabled image keeps its own colours.
    control->setEnabled(true);
    control->setImageColor(std::nullopt);
    EXPECT_EQ(pixelAt(*control, imageCentre), QColor(Qt::white));
}

} // namespace
