// Section, navigation, header, device-segment and alert buttons, and the shape view.

#include <platform/appkit/geometry.h>
#include <editor/widgets/clickview/QVEClickView.h>
#include <editor/widgets/desktop/ViewAdditions.h>
#include <editor/widgets/sections/QVEButtonCell.h>
#include <editor/widgets/sections/QVEDeviceDetailsButton.h>
#include <editor/widgets/sections/QVEMenuButton.h>
#include <editor/widgets/sections/QVEMenuNavigationClickView.h>
#include <editor/widgets/sections/QVEPhotoshopAlertButton.h>
#include <editor/widgets/sections/QVESectionButton.h>
#include <editor/widgets/sections/QVEShapeView.h>
#include <editor/widgets/theme/FontAdditions.h>
#include <editor/widgets/theme/QVEStyle.h>
#include <library/desktop/QFNColorExtensions.h>

#include <gtest/gtest.h>

#include <QMouseEvent>

#include <tests/editor/widgets/test_input.h>

namespace {

// The path measures 10 by 6 from the origin, so any shift or margin the view adds can be read
// straight off the result. Each call builds a new path, because setPath moves the caller's own
// object and a shared one would carry its shift into the next case.
std::shared_ptr<graphics::Path> box(double lineWidth) {
    auto path = std::make_shared<graphics::Path>();
    path->moveTo({0, 0}).lineTo({10, 0}).lineTo({10, 6}).lineTo({0, 6}).close();
    path->setLineWidth(lineWidth);
    return path;
}

// The plain view moves the path in by its line width of 2 and leaves the same on the far sides: 10
// + 2 + 2 = 14 wide and 6 + 2 + 2 = 10 high. The bounds stay 10 by 6 throughout, so they leave the
// stroke out and the view has to add it itself.
TEST(ShapeView, KeepsThePathClearOfItsEdgesAndShadow) {
    QVEShapeView plain;
    auto path = box(2);
    plain.setPath(path);
    EXPECT_EQ(path->bounds(), QRectF(2, 2, 10, 6)) << "the caller's own path is moved";
    plain.sizeToFit();
    EXPECT_EQ(appkit::frame(&plain).size(), QSizeF(14, 10));

    QVEShapeView shaded;
    // Here the shadow is set before the path, and further down it changes while a path is in
    // place, so both orders are covered. The offset of -3 lifts the path from y 2 to 5. The size
    // grows from 14 by 10 to 16 by 15: the blur of 2 on the width, the offset 3 plus the blur 2 on
    // the height.
    shaded.setPathShadow(appkit::Shadow{QPointF(0, -3), 2, Qt::black});
    auto second = box(2);
    shaded.setPath(second);
    EXPECT_EQ(second->bounds(), QRectF(2, 5, 10, 6)) << "up, clear of a shadow cast downwards";
    shaded.sizeToFit();
    EXPECT_EQ(appkit::frame(&shaded).size(), QSizeF(16, 15));
    // The shift of the first shadow must come off before the new one is worked out, 5 - 3 = 2, or
    // repeated changes would push the path further and further. An offset with positive x and y
    // needs no extra room at the path's origin side.
    shaded.setPathShadow(appkit::Shadow{QPointF(2, 2), 2, Qt::black});
    EXPECT_EQ(second->bounds(), QRectF(2, 2, 10, 6)) << "the old shift taken back, none added";

    // With no path there is no stroke margin to add either, so the view collapses to nothing.
    QVEShapeView empty;
    empty.sizeToFit();
    EXPECT_EQ(appkit::frame(&empty).size(), QSizeF(0, 0));
}

// The chevron's points before the shape view moved them clear of its stroke and shadow.
std::vector<QPointF> chevronPoints(const QVESectionButton& button) {
    // A null path is how the indicator shows no chevron. It becomes an empty list, which lets the
    // tests tell "hidden" from "wrong shape" without touching the pointer themselves.
    const graphics::Path* path = button.indicator()->path().get();
    if (!path) return {};
    // Moved by the line width (1) and up by the shadow's 2 points.
    std::vector<QPointF> points;
    const QPainterPath& q = path->qpath();
    // A stored point (1, 8.5) comes back as (0, 5.5): x loses the line width, y loses line width
    // plus shadow, 1 + 2 = 3. The y axis runs upwards here, so a tip with the smallest y points
    // down.
    for (int i = 0; i < q.elementCount(); ++i) points.emplace_back(q.elementAt(i).x - 1, q.elementAt(i).y - 3);
    return points;
}

// The chevron takes its size from the button's height: 44 / 4 = 11 across and half of that, 5.5,
// deep. The expected points change with the height in the frame, not with the width.
TEST(SectionButton, ChevronFollowsStyleAndSelection) {
    QVESectionButton button({0, 0, 200, 44}, nullptr);
    EXPECT_TRUE(chevronPoints(button).empty()) << "style 0: no chevron";
    button.setIndicatorStyle(1);
    using P = std::vector<QPointF>;
    // The tip in the middle is the lowest point, so the unselected chevron points down; selecting
    // the button turns the same three x positions over and it points up.
    EXPECT_EQ(chevronPoints(button), (P{{0, 5.5}, {5.5, 0}, {11, 5.5}}));
    const QPointF c = center(button.indicator());
    // The indicator keeps 10 points between its right edge and the button's. The half point of
    // tolerance is there because a widget's position and size are whole numbers.
    EXPECT_NEAR(c.x(), 200 - button.indicator()->width() / 2.0 - 10, 0.5);
    EXPECT_NEAR(c.y(), 22, 0.5);
    button.setSelected(true);
    EXPECT_EQ(chevronPoints(button), (P{{0, 0}, {5.5, 5.5}, {11, 0}}));

    // The button is still selected at this point, so the style change alone has to rebuild the
    // path. The tip now lies to the right, between ends at y 0 and 11.
    button.setIndicatorStyle(7);
    EXPECT_EQ(chevronPoints(button), (P{{0, 0}, {5.5, 5.5}, {0, 11}})) << "the pointing form on the selected tab";
    button.setSelected(false);
    EXPECT_TRUE(chevronPoints(button).empty()) << "style 7 shows only while selected";
    // The style changes while the button is unselected, so this checks that style 5 hides its
    // chevron too, before the selection brings it back.
    button.setIndicatorStyle(5);
    EXPECT_TRUE(chevronPoints(button).empty());
    button.setSelected(true);
    EXPECT_EQ(chevronPoints(button), (P{{0, 0}, {5.5, 5.5}, {11, 0}})) << "style 5: the disclosure form";

    // The new height gives 60 / 4 = 15 across and 7.5 deep, and the new width moves the centre. No
    // indicator or selection setter is called after the resize, so the resize itself must trigger
    // the layout.
    appkit::setFrameSize(&button, {300, 60});
    EXPECT_EQ(chevronPoints(button), (P{{0, 0}, {7.5, 7.5}, {15, 0}})) << "resizing re-lays out the chevron";
    EXPECT_NEAR(center(button.indicator()).x(), 300 - button.indicator()->width() / 2.0 - 10, 0.5);
}

// The colour property and the stroke start out different: the getter reports the dialogue header
// colour while the chevron is drawn white. Only a write through the setter brings the two
// together, so the getter cannot be used to predict the initial stroke.
TEST(SectionButton, ChevronIsWhiteUntilItsColourIsWritten) {
    QVESectionButton button({0, 0, 200, 44}, nullptr);
    EXPECT_EQ(button.alternateIndicatorColor(), QVEStyle::dialogueHeaderColor());
    EXPECT_EQ(button.indicator()->strokeColor(), QColor(Qt::white));
    button.setAlternateIndicatorColor(Qt::red);
    EXPECT_EQ(button.indicator()->strokeColor(), QColor(Qt::red));
}

// Style 0 hides the bar even when selected, style 19 ties it to the selection, and style 13 shows
// it either way. On a 200 by 44 button style 19 is a strip 4 wide at the left, 1 point from the
// top and 44 - 1 - 41 = 2 from the bottom. Style 13 takes the middle third, 200 / 3 rounded to 67.
TEST(SectionButton, SelectionBarByStyle) {
    struct Case {
        unsigned style;
        bool selected;
        bool visible;
        QRectF frame; // Qt's, y down
    } cases[] = {
        {0, true, false, {}},
        {19, false, false, {0, 1, 4, 41}},
        {19, true, true, {0, 1, 4, 41}},
        {13, false, true, {67, 40, 67, 2}}, // a third of 200, on whole points
        {13, true, true, {67, 40, 67, 2}},
    };
    for (const Case& c : cases) {
        QVESectionButton button({0, 0, 200, 44}, nullptr);
        button.setSelectionBarStyle(c.style);
        button.setSelected(c.selected);
        // The button is never shown, so isVisible() would be false for its children in all cases;
        // isHidden() reports the bar's own flag instead.
        EXPECT_EQ(!button.selectedBarView()->isHidden(), c.visible) << c.style << " " << c.selected;
        // A null rectangle marks the case whose frame does not matter. The unselected style 19
        // case does give one, so a hidden bar must still be laid out.
        if (!c.frame.isNull()) {
            EXPECT_EQ(appkit::frame(button.selectedBarView()), c.frame) << c.style;
        }
    }
}

// The colours have an order of precedence: the pressed colour wins over the selected one, and that
// over the normal one. The sampled pixel lies in the middle of the button, away from the bevel
// lines and the selection bar.
TEST(SectionButton, ColoursFollowTheSelectionAndThePress) {
    QVESectionButton button({0, 0, 200, 44}, nullptr);
    button.setNormalColor(Qt::darkBlue);
    button.setSelectedColor(Qt::darkGreen);
    EXPECT_EQ(test_input::render(button).pixelColor(100, 20), QColor(Qt::darkBlue));
    button.setSelected(true);
    EXPECT_EQ(test_input::render(button).pixelColor(100, 20), QColor(Qt::darkGreen));
    button.setDown(true);
    EXPECT_EQ(test_input::render(button).pixelColor(100, 20), QVEStyle::mainButtonDownstateColor());
    EXPECT_EQ(button.intrinsicContentSize().width(), -1) << "only the height is the button's";

    button.setSelectedBarColor(QColor());
    EXPECT_FALSE(button.selectedBarView()->isHidden()) << "in place, but transparent";
    // The press has to end first, since its colour would cover the selected one. Column 2 then
    // shows the fill through the bar, because an invalid colour paints nothing.
    button.setDown(false);
    EXPECT_EQ(test_input::render(button).pixelColor(2, 20), QColor(Qt::darkGreen));
}

// Style 0 keeps the selection bar hidden, so it cannot cover the rows being sampled. Lightness is
// compared with a margin, because the bevel only has to differ from the fill in the right
// direction, not match a fixed colour.
TEST(SectionButton, BevelLinesShowAlongTheTopAndBottom) {
    QVESectionButton button({0, 0, 200, 44}, nullptr);
    button.setSelectionBarStyle(0);
    const QColor fill = QVEStyle::mainButtonColor();
    auto lum = [](const QColor& c) { return c.lightnessF(); };
    // At rest a light top row and a dark bottom; held down or pressed in, the top darkens.
    const QImage rest = test_input::render(button);
    EXPECT_GT(lum(rest.pixelColor(100, 0)), lum(fill) + 0.05) << "highlight on top";
    EXPECT_LT(lum(rest.pixelColor(100, 43)), lum(fill) - 0.02) << "shadow at the bottom";
    EXPECT_EQ(rest.pixelColor(100, 20), fill);
    button.setDown(true);
    EXPECT_LT(lum(test_input::render(button).pixelColor(100, 0)), lum(QVEStyle::mainButtonDownstateColor()) - 0.02)
        << "held: dark on top";
    button.setDown(false);
    button.setShowPressedIn(true);
    // The pressed-in look is tested with the button up and selected, so the dark top row comes
    // from that option and not from the press above.
    button.setSelected(true);
    EXPECT_LT(lum(test_input::render(button).pixelColor(100, 0)), lum(fill) - 0.02) << "pressed in";
}

// The title gives up its own inset plus the image's on the image's side, while the image keeps its
// size and is only shifted by its inset. For ImageLeft the title moves 14 + 4 = 18 to x 28 and
// narrows to 82, and the image moves 4 to x 14. The other sides take 6 + 5 = 11, 2 + 7 = 9 and 3 +
// 3 = 6; as the four sums differ, mixing up two sides fails.
TEST(ButtonCell, RectanglesByImagePosition) {
    QVEButtonCell cell;
    cell.titleInsets = {3, 14, 2, 6};
    cell.imageInsets = {3, 4, 7, 5};
    // The origin is not zero, so a rectangle computed from the size alone would show up as an
    // error.
    const QRectF base(10, 5, 100, 20);
    struct Case {
        QVEButton::ImagePosition position;
        QRectF title;
        QRectF image;
    } cases[] = {
        {QVEButton::ImageLeft, {28, 5, 82, 20}, {14, 5, 100, 20}},
        {QVEButton::ImageRight, {10, 5, 89, 20}, {15, 5, 100, 20}},
        {QVEButton::ImageBelow, {10, 14, 100, 11}, {10, 12, 100, 20}},
        {QVEButton::ImageAbove, {10, 5, 100, 14}, {10, 2, 100, 20}},
        {QVEButton::ImageOnly, base, base},
        {QVEButton::NoImage, base, base},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cell.titleRectForBounds(base, c.position), c.title) << c.position;
        EXPECT_EQ(cell.imageRectForBounds(base, c.position), c.image) << c.position;
    }
}

// The background is chosen from the button's condition: black while down, the cell's selected
// colour while On, and nothing when no colour applies.
TEST(WindowHeaderButton, BackgroundByCondition) {
    QVEWindowHeaderButton button({0, 0, 120, 30}, nullptr);
    EXPECT_EQ(test_input::render(button).pixelColor(60, 15).alpha(), 0) << "no colour, no background";
    button.setDown(true);
    EXPECT_EQ(test_input::render(button).pixelColor(60, 15), QColor(Qt::black));
    button.setDown(false);
    button.buttonCell()->selectedColor = Qt::darkRed;
    button.setState(QVEButton::On);
    EXPECT_EQ(test_input::render(button).pixelColor(60, 15), QColor(Qt::darkRed));
    // The state is still On and selectedColor is still set, so being disabled must win over both.
    button.setEnabled(false);
    EXPECT_EQ(test_input::render(button).pixelColor(60, 15).alpha(), 0) << "disabled without its colour";
}

// A middle button has a separator at each side: the seam in column 0 and a text-box coloured line
// in column 79. That line starts at row 2, since row 1 still shows the body, and still runs at row
// 27. The base line is in row 0 of the image, because Qt counts rows from the top.
TEST(DeviceDetailsButton, SeparatorsCornersAndBaseLine) {
    const QColor body = QVEStyle::mainButtonColor();
    const QColor textBox = QVEStyle::primaryTextBoxColor();
    const QColor seam = QFNColorExtensions::colorWithHex(0x55565D, 1);
    const QColor base = QFNColorExtensions::colorWithHex(0x68686E, 1);
    QVEDeviceDetailsButton middle({0, 0, 80, 30}, nullptr);
    QImage img = test_input::render(middle);
    EXPECT_EQ(img.pixelColor(40, 15), body);
    EXPECT_EQ(img.pixelColor(79, 2), textBox);
    EXPECT_EQ(img.pixelColor(79, 27), textBox);
    EXPECT_EQ(img.pixelColor(79, 1), body);
    EXPECT_EQ(img.pixelColor(0, 15), seam);
    EXPECT_EQ(img.pixelColor(40, 0), base);
    EXPECT_EQ(img.pixelColor(0, 29), body) << "square corners";

    // An end button drops the separator on its outer side and rounds that side's corner in the
    // last row, but keeps the separator towards its neighbour. The corner's alpha is held under 40
    // rather than at 0, which leaves room for antialiasing.
    QVEDeviceDetailsButton left({0, 0, 80, 30}, nullptr);
    left.setButtonLocation(QVEDeviceDetailsButtonLocation::left);
    img = test_input::render(left);
    EXPECT_LT(img.pixelColor(0, 29).alpha(), 40) << "its far corner rounded";
    EXPECT_EQ(img.pixelColor(0, 15), body) << "no seam at its left edge";
    EXPECT_EQ(img.pixelColor(79, 15), textBox);

    QVEDeviceDetailsButton right({0, 0, 80, 30}, nullptr);
    right.setButtonLocation(QVEDeviceDetailsButtonLocation::right);
    img = test_input::render(right);
    EXPECT_LT(img.pixelColor(79, 29).alpha(), 40);
    EXPECT_EQ(img.pixelColor(79, 15), body) << "no line at its right edge";
    EXPECT_EQ(img.pixelColor(0, 15), seam);

    // With this mask the On state alone gives the down look; setDown is never called.
    middle.setShowsStateBy(QVEDeviceDetailsButton::PushInCellMask);
    middle.setState(QVEButton::On);
    img = test_input::render(middle);
    EXPECT_EQ(img.pixelColor(40, 0), QVEStyle::mainButtonDownstateColor()) << "the down look has no base line";
    QVEDeviceDetailsButton odd({0, 0, 80, 30}, nullptr);
    // A value outside the enumeration must fall back to the default drawing. It is compared as a
    // whole image with a fresh button, since the one above is now On.
    odd.setButtonLocation(QVEDeviceDetailsButtonLocation(7));
    QVEDeviceDetailsButton plain({0, 0, 80, 30}, nullptr);
    EXPECT_EQ(test_input::render(odd), test_input::render(plain)) << "an unknown location draws as the middle";
}

// It counts the reports and drops their arguments, as the tests ask only whether a click got
// through.
struct Recorder : QVEClickViewDelegate {
    int downs = 0, ups = 0;
    void didMouseDownInView(QVEClickView*, QPointF, QPointF, double, std::uint64_t) override { ++downs; }
    void didMouseUpInView(QVEClickView*, QPointF, QPointF, double, std::uint64_t) override { ++ups; }
};

TEST(MenuNavigationClickView, ChevronGeometry) {
    QVEMenuNavigationClickView view;
    appkit::setFrame(&view, {0, 0, 30, 30});
    view.setArrowDirection(QVEMenuNavigationClickView::NavigationArrowDirection::right);
    const QPainterPath q = view.chevronPath().qpath();
    auto at = [&](int i) { return QPointF(q.elementAt(i).x, q.elementAt(i).y); };
    EXPECT_NEAR(at(0).x(), 13.6, 0.01);
    EXPECT_NEAR(at(0).y(), 9, 0.01);
    EXPECT_NEAR(at(1).x(), 19.6, 0.01) << "tip";
    EXPECT_NEAR(at(1).y(), 15, 0.01);
    EXPECT_NEAR(at(2).y(), 21, 0.01);
    EXPECT_NEAR(at(4).x(), 16.77, 0.01) << "inner tip";
    EXPECT_NEAR(at(4).y(), 15, 0.01);
}

TEST(MenuNavigationClickView, DisabledIgnoresTheMouseEntirely) {
    QWidget parent;
    // Qt offers a mouse press that a child ignores to its parent, so a filter on the parent sees
    // what the view lets through. Returning false leaves the event's normal handling alone.
    struct Catcher : QObject {
        int presses = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::MouseButtonPress) ++presses;
            return false;
        }
    } catcher;
    parent.installEventFilter(&catcher);
    auto* view = new QVEMenuNavigationClickView(&parent);
    appkit::setFrame(view, {0, 0, 30, 30});
    auto recorder = std::make_shared<Recorder>();
    view->setDelegate(recorder);
    test_input::click(view);
    EXPECT_EQ(recorder->downs, 1);
    EXPECT_EQ(recorder->ups, 1);

    view->setEnabled(false);
    test_input::click(view);
    // The handlers are also called directly, so the check holds even where Qt would not deliver
    // the event to a disabled view.
    view->mouseDown({});
    view->mouseEntered({});
    EXPECT_EQ(recorder->downs, 1) << "no report";
    EXPECT_FALSE(view->isHighlighted()) << "no tint";
    EXPECT_EQ(catcher.presses, 0) << "nothing passed on to the view beneath";

    view->setBackgroundColor(QColor());
    // QImage equality covers size, format and pixels, so the blank must match the rendered image
    // in all three. It has to be filled, because a new QImage starts with undefined contents.
    EXPECT_EQ(test_input::render(*view), [] {
        QImage blank(30, 30, QImage::Format_ARGB32);
        blank.fill(Qt::transparent);
        return blank;
    }()) << "no background, disabled: nothing at all";
    view->setEnabled(true);
    const QImage chevronOnly = test_input::render(*view);
    EXPECT_EQ(chevronOnly.pixelColor(2, 15).alpha(), 0);
    EXPECT_GT(chevronOnly.pixelColor(15, 12).alpha(), 200) << "the up chevron";
}

// Pixel (15, 12) is opaque when an enabled view draws its chevron, and fully transparent here. The
// shape must therefore be left out of the disc; painting over it in some other colour would fail.
TEST(MenuNavigationClickView, DisabledDiscHasTheChevronCutOut) {
    QVEMenuNavigationClickView view;
    appkit::setFrame(&view, {0, 0, 30, 30});
    view.setBackgroundColor(Qt::darkBlue);
    view.setEnabled(false);
    const QImage img = test_input::render(view);
    EXPECT_EQ(img.pixelColor(15, 25), QColor(Qt::darkBlue)) << "the disc";
    EXPECT_EQ(img.pixelColor(15, 12).alpha(), 0) << "the hole";
}

// The bar covers columns 0 to 2, so column 1 shows the accent and column 3 the background again. A
// radius of 1.5 takes away only part of the corner pixel, which is why its alpha is compared with
// 200 and not with 0.
TEST(MenuButton, AccentBarAndHoverTint) {
    QVEMenuButton button;
    appkit::setFrame(&button, {0, 0, 120, 30});
    button.setBackgroundColor(Qt::darkBlue);
    QImage img = test_input::render(button);
    EXPECT_EQ(img.pixelColor(1, 15), QColor(Qt::darkBlue)) << "no accent colour, no bar";
    button.setAccentColor(Qt::red);
    button.setCornerRadius(1.5);
    img = test_input::render(button);
    EXPECT_EQ(img.pixelColor(1, 15), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(3, 15), QColor(Qt::darkBlue)) << "3 wide";
    EXPECT_LT(img.pixelColor(0, 0).alpha(), 200) << "the bar's corner clipped by the outline";

    button.mouseEntered({});
    EXPECT_NE(test_input::render(button).pixelColor(60, 15), QColor(Qt::darkBlue)) << "tinted";
    // Highlighting is a state of its own: it stays true when there is no colour to draw it with.
    button.setHighlightColor(QColor());
    EXPECT_TRUE(button.isHighlighted());
    EXPECT_EQ(test_input::render(button).pixelColor(60, 15), QColor(Qt::darkBlue)) << "no tint colour, no change";

    QVEMenuButton clear;
    appkit::setFrame(&clear, {0, 0, 120, 30});
    clear.setBackgroundColor(QColor());
    clear.mouseEntered({});
    EXPECT_EQ(test_input::render(clear).pixelColor(60, 15).alpha(), 0) << "the tint covers only what was painted";
}

TEST(PhotoshopAlertButton, TitleBrightensUnderThePointer) {
    QVEPhotoshopAlertButton button({0, 0, 120, 30}, nullptr);
    button.setTitle(QStringLiteral("Install"));
    // The title is fetched again after each hover change below, and this reference serves only the
    // checks made before the first one.
    const auto& t = button.attributedTitle();
    EXPECT_EQ(t.text, QStringLiteral("Install"));
    EXPECT_EQ(t.color, QVEStyle::brightestColor());
    EXPECT_EQ(t.alignment, Qt::AlignHCenter);
    EXPECT_EQ(t.font, fontWithConditionalName(QStringLiteral("Gotham-Book"), 15));

    button.mouseEntered({});
    EXPECT_EQ(button.attributedTitle().color, QVEStyle::welcomeScreenBrightestColor());
    button.mouseExited({});
    EXPECT_EQ(button.attributedTitle().color, QVEStyle::brightestColor());

    button.setMouseEntered(true);
    EXPECT_EQ(button.attributedTitle().color, QVEStyle::welcomeScreenBrightestColor()) << "at once, from code";
    button.setMouseEntered(false);
    // The text changes while the pointer is outside, so entering must restyle the current title
    // and not bring back the earlier "Install".
    button.setTitle(QStringLiteral("Update"));
    button.mouseEntered({});
    EXPECT_EQ(button.attributedTitle().text, QStringLiteral("Update"));
    EXPECT_EQ(button.attributedTitle().color, QVEStyle::welcomeScreenBrightestColor());
}

} // namespace
