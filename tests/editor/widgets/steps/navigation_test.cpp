/*
 * Checks the step indicators, a row of page dots and a numbered segmented control, and two views
 * that draw gradients. Both indicators map a click to a column by its x and report the index to a
 * delegate, which here is a recorder. They differ on repeats: clicking the selected dot notifies
 * again, clicking the selected segment does not, while writing the same index from code notifies
 * in both. Positions are checked in computed rectangles and constraints, colours in rendered
 * pixels, where rows count from the top.
 */
#include <platform/appkit/geometry.h>
#include <editor/widgets/steps/QVEDotNavigationView.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <gtest/gtest.h>

#include <tests/editor/widgets/test_input.h>

namespace {

// The sender is kept next to the index so that a test can check which view made the call.
struct DotRecorder : QVEDotNavigationViewDelegate {
    void dotNavigator(QVEDotNavigationView* view, int selected) override { calls.push_back({view, selected}); }
    std::vector<std::pair<QVEDotNavigationView*, int>> calls;
};

// A dot's column is 10 wide and 15 high, so four make 40 by 15. The dot itself is 5 by 5 in the
// middle, at x 2.5 + 10 * i: 2.5 for the first and 32.5 for the last. Negative counts become 0.
TEST(DotNavigation, IntrinsicSizeAndClicksByColumn) {
    QVEDotNavigationView dots;
    EXPECT_EQ(dots.intrinsicContentSize(), QSizeF(0, 0));
    dots.setIndexCount(1);
    EXPECT_EQ(dots.intrinsicContentSize(), QSizeF(0, 0)) << "a single page shows no dots";
    dots.setIndexCount(-3);
    EXPECT_EQ(dots.indexCount(), 0);
    dots.setIndexCount(4);
    EXPECT_EQ(dots.intrinsicContentSize(), QSizeF(40, 15));
    EXPECT_EQ(dots.dotRect(0), QRectF(2.5, 5, 5, 5));
    EXPECT_EQ(dots.dotRect(3), QRectF(32.5, 5, 5, 5));

    auto delegate = std::make_shared<DotRecorder>();
    dots.setDelegate(delegate);
    // The extra 20 points give the clicks somewhere to land past the last column: x 45 would be
    // column 4, which is brought back to 3.
    appkit::setFrame(&dots, {0, 0, 60, 15}); // wider than its dots
    struct Case {
        double x;
        int selected;
    } cases[] = {{0, 0}, {9.9, 0}, {10, 1}, {39.9, 3}, {45, 3}, {59, 3}};
    for (const Case& c : cases) {
        // The y of 3 lies outside the dots, which span 5 to 10, so the whole column takes the
        // click and not just the dot.
        test_input::click(&dots, {c.x, 3});
        // back() on an empty vector is undefined, so the test stops here if the first click is not
        // reported.
        ASSERT_FALSE(delegate->calls.empty());
        EXPECT_EQ(delegate->calls.back().second, c.selected) << c.x;
        EXPECT_EQ(dots.selectedIndex(), c.selected) << c.x << ": never past the last page";
    }
    EXPECT_EQ(delegate->calls.size(), std::size(cases)) << "the selected dot again notifies again";
    EXPECT_EQ(delegate->calls.back().first, &dots);

    dots.setSelectedIndex(3);
    EXPECT_EQ(delegate->calls.size(), std::size(cases) + 1) << "the same value notifies";

    QVEDotNavigationView empty;
    appkit::setFrame(&empty, {0, 0, 40, 15});
    auto none = std::make_shared<DotRecorder>();
    empty.setDelegate(none);
    // Limiting the column to the last page would give -1 with no pages at all, so an empty view
    // must send nothing instead.
    test_input::click(&empty, {5, 5});
    EXPECT_TRUE(none->calls.empty()) << "no pages, nothing to select";
}

// No delegate is set in this test, so the click must update the selection with nobody to notify.
TEST(DotNavigation, DrawsTheSelectedDotStrongerAndWorksWithoutDelegate) {
    QVEDotNavigationView dots;
    dots.setIndexCount(3);
    appkit::setFrame(&dots, {0, 0, 30, 15});
    test_input::click(&dots, {25, 7});
    EXPECT_EQ(dots.selectedIndex(), 2);
    const QImage img = test_input::render(dots);
    // Dot centres at x 5, 15, 25, 7.5 from the bottom: Qt's row 7.
    EXPECT_EQ(img.pixelColor(25, 7), QVEStyle::secondaryBrightColor());
    EXPECT_EQ(img.pixelColor(5, 7).rgba(), QVEStyle::disabledButtonColor().rgba());
    EXPECT_EQ(img.pixelColor(10, 7).alpha(), 0) << "the gap";
    // Clicks are limited to the existing pages, but an index written from code is not: 7 of 3
    // pages is accepted and simply matches no dot.
    dots.setSelectedIndex(7);
    const QImage none = test_input::render(dots);
    EXPECT_EQ(none.pixelColor(25, 7).rgba(), QVEStyle::disabledButtonColor().rgba())
        << "out of range: every dot normal";
}

} // namespace

#include <editor/widgets/steps/QVEBorderedView.h>
#include <editor/widgets/steps/QVEGradientSegmentedControl.h>
#include <editor/widgets/steps/QVEGradientView.h>

#include <QLabel>

namespace {

struct StepRecorder : QVEGradientSegmentedControlDelegate {
    void segmentedControl(QVEGradientSegmentedControl*, int index) override { calls.push_back(index); }
    std::vector<int> calls;
};

// QLabel draws its text in the palette's WindowText colour, so the highlight can be read without
// rendering the label.
QColor labelColour(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

// Numbers are shown from 1 while indexes start at 0. The first segment is lit without any call to
// select it, and the delegate hears of the selection only when several titles are added in one
// call.
TEST(GradientSegmentedControl, SegmentsAreNumberedAndTheFirstStartsSelected) {
    QWidget window;
    window.resize(600, 100);
    // The window is the parent and deletes the control, which is why it is created with new and
    // never deleted here.
    auto* control = new QVEGradientSegmentedControl(&window);
    appkit::setFrame(control, {0, 0, 300, 87});
    EXPECT_EQ(control->intrinsicContentSize(), QSizeF(-1, 87));
    auto delegate = std::make_shared<StepRecorder>();
    control->setDelegate(delegate);
    for (const char* t : {"Apple Developer\nAccount", "Certificates", "Upload"})
        control->addSegmentWithTitle(QString::fromUtf8(t));
    EXPECT_TRUE(delegate->calls.empty()) << "adding one by one tells nothing";
    ASSERT_EQ(control->segmentCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(control->identifierLabels()[size_t(i)]->text(), QString::number(i + 1));
    EXPECT_EQ(labelColour(control->segments()[0]), QVEStyle::brightestColor());
    EXPECT_EQ(labelColour(control->segments()[1]), QVEStyle::secondaryTextColor());

    control->addSegmentsWithTitles({QStringLiteral("Test"), QStringLiteral("Publish")});
    EXPECT_EQ(delegate->calls, std::vector<int>{0}) << "once, with the current selection";
    // Label geometry is settled by the layout engine, so it has to run before positions are read,
    // and again after the resize below.
    appkit::LayoutEngine::layoutIfNeeded(&window);
    // Five sections of 60: titles centred in each, numbers over them, 71 above the bottom.
    for (size_t i = 0; i < 5; ++i) {
        // With five segments in 300 points a section is 60 wide, which puts the centres at 30, 90,
        // 150, 210 and 270. The constants are compared exactly, the label geometry within a point
        // because QRect holds whole numbers.
        EXPECT_EQ(control->segmentLabelContraints()[i]->constant(), 60.0 * i + 30) << i;
        EXPECT_NEAR(control->segments()[i]->geometry().center().x(), 60.0 * i + 30, 1) << i;
        EXPECT_NEAR(control->identifierLabels()[i]->geometry().center().x(), 60.0 * i + 30, 1) << i;
        // QRect::bottom() is the last row inside the rectangle, so 1 is added to get the edge: 87
        // - 71 = 16 from the top.
        EXPECT_NEAR(control->identifierLabels()[i]->geometry().bottom() + 1, 87 - 71, 1) << i;
        EXPECT_NEAR(control->segments()[i]->geometry().center().y(), 87 - 37, 1) << i;
    }
    // A wider control centres its titles in the wider sections.
    appkit::setFrame(control, {0, 0, 500, 87});
    appkit::LayoutEngine::layoutIfNeeded(&window);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(control->segmentLabelContraints()[i]->constant(), 100.0 * i + 50) << i;
}

// Six sections in 600 points are 100 wide, so x 250 falls in index 2. The height of the click does
// not matter.
TEST(GradientSegmentedControl, ClicksSelectTheSectionUnderThePointer) {
    QVEGradientSegmentedControl control;
    appkit::setFrame(&control, {0, 0, 600, 87});
    auto delegate = std::make_shared<StepRecorder>();
    control.setDelegate(delegate);
    control.addSegmentsWithTitles({"1", "2", "3", "4", "5", "6"});
    // Adding the titles has already reported index 0, and leaving that in would upset the exact
    // lists compared below.
    delegate->calls.clear();
    test_input::click(&control, {250, 80});
    EXPECT_EQ(control.selectedIndex(), 2);
    test_input::click(&control, {250, 5}) /* on the bar: the section below counts */;
    EXPECT_EQ(delegate->calls, std::vector<int>{2}) << "the selected section again does nothing";
    test_input::click(&control, {0, 40});
    EXPECT_EQ(control.selectedIndex(), 0);
    EXPECT_EQ(labelColour(control.segments()[2]), QVEStyle::secondaryTextColor());
    EXPECT_EQ(labelColour(control.segments()[0]), QVEStyle::brightestColor());
    control.setSelectedIndex(0);
    EXPECT_EQ(delegate->calls, (std::vector<int>{2, 0, 0})) << "a write of the same value notifies";
    // An index past the end is accepted, and the title lit before must go back to the secondary
    // colour.
    control.setSelectedIndex(9);
    EXPECT_EQ(labelColour(control.segments()[0]), QVEStyle::secondaryTextColor()) << "out of range: no title lit";
}

// Empty titles keep text away from the sampled pixels. Two sections in 200 points are 100 wide
// with circles at x 50 and 150, so columns 2 and 197 show the bar alone.
TEST(GradientSegmentedControl, DrawsSectionsBarAndCircles) {
    QVEGradientSegmentedControl control;
    appkit::setFrame(&control, {0, 0, 200, 87});
    control.addSegmentsWithTitles({QString(), QString()});
    control.setBackgroundColor(QColor(0, 0, 255));
    control.setHighlightColor(QColor(0, 255, 0));
    QImage img = test_input::render(control);
    EXPECT_EQ(img.pixelColor(50, 60), QColor(0, 255, 0)) << "the selected section";
    EXPECT_EQ(img.pixelColor(150, 60), QColor(0, 0, 255));
    // The bar: y 74 to 79 up, Qt's rows 8 to 12; circles rows 0 to 20 at x 50 and 150.
    EXPECT_GT(img.pixelColor(2, 10).red(), 200) << "#EC4273 on the left";
    EXPECT_GT(img.pixelColor(197, 10).green(), 200) << "#EFFF5C on the right";
    EXPECT_GT(img.pixelColor(50, 2).alpha(), 200) << "a circle above the bar";
    // Row 2 lies above the bar, and beside the circle nothing is painted there, so the background
    // does not fill the full height of the control.
    EXPECT_EQ(img.pixelColor(2, 2).alpha(), 0);
    // Taking the gradient away leaves the bar's rows transparent, which also shows that the
    // section colours are not painted behind it.
    control.setGradient(std::nullopt);
    img = test_input::render(control);
    EXPECT_EQ(img.pixelColor(2, 10).alpha(), 0) << "no bar without a gradient";
}

// The ends are sampled two rows in. The centre of row 2 is 97.5% of the way up a 100-high view,
// about 248 of 255, and row 97 is at 2.5%, about 6, hence the limits of 240 and 15.
TEST(GradientViews, FillAndRing) {
    QVEGradientView view;
    view.resize(10, 100);
    EXPECT_EQ(test_input::render(view).pixelColor(5, 50).alpha(), 0) << "nothing until a gradient is set";
    view.setGradient(
        graphics::Gradient({graphics::Color::fromHex(0x000000), graphics::Color::fromHex(0xFFFFFF)}, {0, 1}));
    QImage img = test_input::render(view);
    EXPECT_GT(img.pixelColor(5, 2).red(), 240) << "90 degrees runs bottom to top: last colour on top";
    EXPECT_LT(img.pixelColor(5, 97).red(), 15);

    QVEBorderedView border;
    border.resize(40, 40);
    EXPECT_EQ(border.gradientAngle(), 45.0);
    // The gradient is optional, and reading its colours without one would be undefined, so the
    // test stops here if the default is absent.
    ASSERT_TRUE(border.gradient());
    EXPECT_EQ(border.gradient()->colors.size(), QVEStyle::windowBorderGradient().colors.size());
    img = test_input::render(border);
    EXPECT_EQ(img.pixelColor(20, 20).alpha(), 0) << "the middle stays transparent";
    // A line width of 2 on a 40 by 40 view covers rows 0 and 1 completely and leaves row 2
    // untouched, so the ring lies wholly inside the view.
    EXPECT_EQ(img.pixelColor(20, 0).alpha(), 255) << "a 2-point ring";
    EXPECT_EQ(img.pixelColor(20, 1).alpha(), 255);
    EXPECT_EQ(img.pixelColor(20, 2).alpha(), 0);
    EXPECT_EQ(img.pixelColor(0, 0).alpha(), 0) << "rounded corners";
    // At width 0 the ring's inner and outer outlines coincide and enclose no area, so even the
    // edge row stays clear.
    border.setLineWidth(0);
    EXPECT_EQ(test_input::render(border).pixelColor(20, 0).alpha(), 0) << "an empty ring";
}

} // namespace
