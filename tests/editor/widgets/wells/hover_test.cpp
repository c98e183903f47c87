/*
 * Drives a view and a label that reveal a delete button under the pointer, and checks where the
 * button sits, when it shows and whom its action reaches. Hover is simulated by calling the mouse
 * handlers directly, while clicks go through test_input as real Qt events. The windows are never
 * shown, so visibility is asked relative to the window and the view tests run layout by hand
 * before reading geometry. Actions land in a recorder that notes which kind arrived and from which
 * sender.
 */
#include <platform/appkit/constraints.h>
#include <platform/appkit/geometry.h>
#include <editor/widgets/controls/QVEButton.h>
#include <editor/widgets/theme/QVEStyle.h>
#include <editor/widgets/wells/KitImageView.h>
#include <editor/widgets/wells/QVEHoverDeleteLabel.h>
#include <editor/widgets/wells/QVEHoverDeleteView.h>

#include <gtest/gtest.h>

#include <QLabel>

#include <tests/editor/widgets/test_input.h>

namespace {

// Target for both actions. Each entry pairs the kind of action with the sender it was given, so a
// test can check the order and the origin of the calls together.
struct Actions : QObject {
    void clicked(QObject* s) { log.push_back({"click", s}); }
    void deleted(QObject* s) { log.push_back({"delete", s}); }
    std::vector<std::pair<std::string, QObject*>> log;
};

TEST(HoverDeleteView, TheButtonShowsOnHoverAndOnlyAVisibleButtonDeletes) {
    QWidget window;
    window.resize(200, 200);
    auto* view = new QVEHoverDeleteView(&window);
    appkit::setFrame(view, {0, 0, 100, 60});
    Actions target;
    view->deleteAction().set(&target, &Actions::deleted);
    appkit::LayoutEngine::layoutIfNeeded(&window);
    // The 20-point button is anchored to the right edge of a view 100 wide: 100 - 20 = 80.
    EXPECT_EQ(view->deleteButton()->geometry(), QRect(80, 0, 20, 20)) << "top right";
    EXPECT_EQ(view->trackingArea()->options, 0x243u);

    // Before the pointer ever moved over the view the corner shows nothing, and a
    // click there deletes nothing.
    EXPECT_EQ(view->deleteButtonAlpha(), 0);
    // Sends the action without any mouse event, so the empty log below shows that a hidden
    // button's action is refused even when it does fire.
    view->deleteButton()->targetAction().send(view->deleteButton()); // as if it took the click
    test_input::click(view, {90, 10});
    EXPECT_TRUE(target.log.empty());

    // The handler is called directly with a default event; no real pointer or visible window is
    // involved.
    view->mouseEntered({});
    EXPECT_EQ(view->deleteButtonAlpha(), 1);
    test_input::click(view->deleteButton());
    ASSERT_EQ(target.log.size(), 1u);
    // The reported sender is the view, not the button inside it, so a target can tell which view
    // is to be deleted.
    EXPECT_EQ(target.log[0].second, view);
    view->mouseExited({});
    EXPECT_EQ(view->deleteButtonAlpha(), 0);

    // Switching the button off takes effect at once, but switching it on waits for the next
    // pointer movement, even when the pointer is already inside.
    view->setShowDeleteButton(false);
    view->mouseEntered({});
    view->mouseMoved({});
    EXPECT_EQ(view->deleteButtonAlpha(), 0) << "never shows while not wanted";
    view->setShowDeleteButton(true);
    EXPECT_EQ(view->deleteButtonAlpha(), 0) << "shows at the next movement";
    view->mouseMoved({});
    EXPECT_EQ(view->deleteButtonAlpha(), 1);
    view->setShowDeleteButton(false);
    EXPECT_EQ(view->deleteButtonAlpha(), 0) << "hidden at once";
}

TEST(HoverDeleteView, SmallViewsOverhangAndSkipTheFill) {
    QWidget window;
    window.resize(100, 100);
    auto* view = new QVEHoverDeleteView(&window);
    appkit::setFrame(view, {50, 50, 15, 30});
    view->setBackgroundColor(QColor(Qt::red));
    appkit::LayoutEngine::layoutIfNeeded(&window);
    EXPECT_EQ(appkit::frame(view->deleteButton()).size(), QSizeF(20, 20));
    // QRect::right() is the last pixel inside, so 14 is the edge of a view 15 wide. The 20-wide
    // button then starts at x = -5.
    EXPECT_EQ(view->deleteButton()->geometry().right(), 14) << "anchored right, overhanging the left";
    // An inset of 10 on each side leaves 15 - 20 = -5 of width, so nothing is filled. The pixel
    // also lies under the hidden button, which must paint nothing either.
    EXPECT_EQ(test_input::render(*view).pixelColor(7, 15).alpha(), 0) << "the inset rectangle is empty";

    appkit::setFrame(view, {0, 0, 40, 40});
    const QImage img = test_input::render(*view);
    // At 40 by 40 the fill covers 10 to 30 on both axes: (20, 20) is inside it and (5, 20) is
    // outside.
    EXPECT_EQ(img.pixelColor(20, 20), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(5, 20).alpha(), 0) << "inset by 10";
}

// A label 120 by 24 with both actions wired to one recorder. The window is declared first because
// the label is created as its child, and it deletes the label when it is destroyed.
struct Chip {
    QWidget window;
    QVEHoverDeleteLabel* chip = new QVEHoverDeleteLabel(&window);
    Actions target;
    Chip(bool withIcon) {
        window.resize(200, 100);
        if (withIcon) chip->setImage(std::make_shared<appkit::Image>(QSizeF(16, 16)));
        chip->setFont(QVEStyle::mediumBoldFont());
        appkit::setFrame(chip, {0, 0, 120, 24});
        chip->action().set(&target, &Actions::clicked);
        chip->deleteAction().set(&target, &Actions::deleted);
    }
};

TEST(HoverDeleteLabel, LayoutAt120By24) {
    // The caption is as tall as its font's point size, so the expected height comes from the font
    // and isn't written as a number.
    const double p = QVEStyle::mediumBoldFont().pointSizeF();
    // Margins and gaps are 4. With an icon the caption starts at 4 + 16 + 4 = 24, without one at
    // 4. It ends at 120 - 4 = 116, or at 116 - 14 = 102 when the button shows. The button's y is
    // (24 - 14) / 2 = 5, and a hidden button collapses to zero width at x = 120.
    struct Case {
        bool icon, hovered, show;
        double captionX, captionRight;
        QRectF button;
    } cases[] = {
        {true, false, true, 24, 116, {120, 5, 0, 14}}, {true, true, true, 24, 102, {102, 5, 14, 14}},
        {false, false, true, 4, 116, {120, 5, 0, 14}}, {false, true, true, 4, 102, {102, 5, 14, 14}},
        {true, true, false, 24, 116, {120, 5, 0, 14}},
    };
    for (const Case& c : cases) {
        Chip w(c.icon);
        w.chip->setShowDeleteButton(c.show);
        if (c.hovered) w.chip->mouseEntered({});
        // Three digits for icon, hovered and show, so a failure marked 101 means an icon, no hover
        // and the button wanted.
        const std::string name = std::to_string(c.icon) + std::to_string(c.hovered) + std::to_string(c.show);
        EXPECT_EQ(appkit::frame(w.chip->iconView()), QRectF(4, 4, 16, 16)) << name << ": the icon view keeps its frame";
        const QRectF caption = appkit::frame(w.chip->label());
        EXPECT_EQ(caption.x(), c.captionX) << name;
        EXPECT_EQ(caption.right(), c.captionRight) << name;
        // Leaves room for the height being rounded to a whole point.
        EXPECT_NEAR(caption.height(), p, 0.51) << name;
        EXPECT_EQ(appkit::frame(w.chip->deleteButton()), c.button) << name;
        // isVisibleTo() asks whether the button would show if the window did; isVisible() would be
        // false throughout, as the window stays hidden.
        EXPECT_EQ(w.chip->deleteButton()->isVisibleTo(&w.window), c.button.width() > 0) << name;
    }
}

TEST(HoverDeleteLabel, ClicksSendTheirOwnActionsAndLongCaptionsAreCut) {
    Chip w(true);
    w.chip->mouseEntered({});
    // x = 40 lies within the caption, which spans 24 to 102 while hovered, so this click belongs
    // to the label and not to the button.
    test_input::click(w.chip, {40, 12});
    test_input::click(w.chip->deleteButton());
    ASSERT_EQ(w.target.log.size(), 2u);
    EXPECT_EQ(w.target.log[0], std::make_pair(std::string("click"), static_cast<QObject*>(w.chip)));
    EXPECT_EQ(w.target.log[1], std::make_pair(std::string("delete"), static_cast<QObject*>(w.chip)));

    w.chip->setStringValue(QStringLiteral("Forest ambience with birdsong and a distant river"));
    EXPECT_EQ(w.chip->stringValue(), QStringLiteral("Forest ambience with birdsong and a distant river"));
    // Only the displayed text is cut and ends in an ellipsis; stringValue() keeps the full
    // caption.
    EXPECT_TRUE(w.chip->label()->text().endsWith(QChar(0x2026))) << w.chip->label()->text().toStdString();
    // A caption that fits is shown whole again, so an earlier cut leaves no trace.
    w.chip->setStringValue(QStringLiteral("Rain"));
    EXPECT_EQ(w.chip->label()->text(), QStringLiteral("Rain"));
    EXPECT_EQ(w.chip->label()->alignment(), Qt::AlignCenter);
}

} // namespace
