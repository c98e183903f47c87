/*
 * Checks the styled popover and the tooltip button through their geometry, painted pixels and
 * signals. The popover tests put a content widget into the frame and compare sizes, parents and
 * colours. The tooltip tests place the button in a superview of either orientation, send it
 * pointer events or press it directly, and follow the popovers it announces through popoverOpened.
 * Whether the button is lit is read from the colour of its glyph.
 */
#include <platform/appkit/geometry.h>
#include <platform/appkit/popover.h>
#include <platform/appkit/view.h>
#include <editor/widgets/controls/QVEButton.h>
#include <editor/widgets/popovers/QVEStyledPopover.h>
#include <editor/widgets/popovers/QVEToolTip.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <gtest/gtest.h>

#include <QEnterEvent>

#include <tests/editor/widgets/test_input.h>

namespace {

TEST(StyledPopover, FramesItsContentWithOneCloseButtonThatCloses) {
    QWidget window;
    window.resize(300, 200);
    test_input::present(window);
    QVEStyledPopover popover(&window);
    auto* content = new QWidget;
    content->resize(200, 100);
    popover.setContentView(content);
    // The frame adds a margin of 22 on each side, so 200 by 100 becomes 244 by 144 and the content
    // starts at (22, 22).
    EXPECT_EQ(popover.styledView()->size(), QSize(244, 144));
    EXPECT_EQ(content->geometry(), QRect(22, 22, 200, 100));
    EXPECT_EQ(popover.contentSize(), QSize(244, 144));
    // Top right: 10 in from the trailing edge, 10 below the top.
    EXPECT_EQ(popover.styledView()->closeButton()->geometry(), QRect(244 - 21, 10, 11, 11));

    int willClose = 0;
    QObject::connect(&popover, &appkit::Popover::willClose, [&] { ++willClose; });
    // The same popover is shown twice, to prove that it can reopen after its close button was used
    // and that showing it again adds no second button.
    for (int shown = 0; shown < 2; ++shown) {
        popover.showRelativeTo(QRectF(10, 10, 20, 20), &window, appkit::Popover::Edge::MinY);
        EXPECT_TRUE(popover.isShown());
        EXPECT_EQ(popover.styledView()->findChildren<QVEButton*>().size(), 1);
        test_input::click(popover.styledView()->closeButton());
        EXPECT_FALSE(popover.isShown());
    }
    EXPECT_EQ(willClose, 2);

    // A new content replaces the old; none leaves the frame empty.
    auto* other = new QWidget;
    other->resize(50, 20);
    popover.setContentView(other);
    // Replaced content is handed back without a parent, so the frame will no longer delete it and
    // the test has to.
    EXPECT_EQ(content->parent(), nullptr);
    delete content;
    // The margins follow the new content: 50 + 44 = 94 and 20 + 44 = 64.
    EXPECT_EQ(popover.styledView()->size(), QSize(94, 64));
    popover.setContentView(nullptr);
    EXPECT_EQ(popover.contentView(), nullptr);
    EXPECT_EQ(other->parent(), nullptr);
    delete other;
}

TEST(StyledPopover, DrawsTheBackgroundAndTheGradientBand) {
    QVEStyledPopover popover;
    auto* content = new QWidget;
    content->resize(100, 50);
    popover.setContentView(content);
    const QImage img = test_input::render(*popover.styledView());
    // With x at 5 the samples stay in the 22 wide margin, left of the content. The frame is 50 +
    // 44 = 94 high, so the lower samples are at y = 92, inside the band, and y = 89, just above
    // its four rows.
    EXPECT_EQ(img.pixelColor(5, 40), QVEStyle::tutorialMessageBackgroundColor());
    EXPECT_NE(img.pixelColor(5, img.height() - 2), QVEStyle::tutorialMessageBackgroundColor()) << "band";
    EXPECT_EQ(img.pixelColor(5, img.height() - 5), QVEStyle::tutorialMessageBackgroundColor()) << "4 high";
}

// Fixes the orientation at construction, so one test body can run with y growing downwards
// (flipped) and upwards.
class Superview : public appkit::View<QWidget> {
public:
    explicit Superview(bool flipped) : flipped_(flipped) {}
    bool isFlipped() const override { return flipped_; }

private:
    bool flipped_;
};

// Scans row by row from the top left and returns the first nearly opaque pixel, passing over faint
// ones such as smoothed edges. If there is none, the result is an invalid colour.
QColor glyphColor(const appkit::Image& image) {
    for (int y = 0; y < image.pixels().height(); ++y)
        for (int x = 0; x < image.pixels().width(); ++x)
            if (image.pixels().pixelColor(x, y).alpha() > 200) return image.pixels().pixelColor(x, y);
    return {};
}

TEST(ToolTip, GlyphStaysLitWhileItsPopoverIsOpen) {
    Superview view(true);
    view.resize(300, 300);
    auto* tip = new QVEToolTip(QStringLiteral("Where the layer turns."), &view);
    appkit::setFrameOrigin(tip, {100, 100});
    test_input::present(view);
    EXPECT_EQ(appkit::frame(tip).size(), QSizeF(11, 11));
    const QColor normal = glyphColor(*tip->image());
    QColor secondary = QVEStyle::secondaryTextColor();
    // Compared by rgb, which leaves alpha out, since the sampled pixel may have any alpha above
    // 200.
    EXPECT_EQ(normal.rgb(), secondary.rgb());

    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    // sendEvent delivers the event before it returns, so the new image can be read on the next
    // line without running the event loop.
    QApplication::sendEvent(tip, &enter);
    const QColor lit = glyphColor(*tip->image());
    EXPECT_EQ(lit.rgb(), glyphColor(*QVEToolTip::litImage()).rgb());
    EXPECT_NE(lit.rgb(), normal.rgb());
    // While the button is lit, its alternate image carries the normal colour, so the two images
    // have traded roles.
    EXPECT_EQ(glyphColor(*tip->alternateImage()).rgb(), secondary.rgb());

    std::vector<appkit::Popover*> opened;
    QObject::connect(tip, &QVEToolTip::popoverOpened, [&](appkit::Popover* p) { opened.push_back(p); });
    test_input::click(tip);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(tip->popOverIsOpen());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(tip, &leave);
    EXPECT_EQ(glyphColor(*tip->image()).rgb(), lit.rgb()) << "lit while open";

    test_input::click(tip); // the click closes the first (it is transient) and opens a second
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_NE(opened[0], opened[1]);
    // The first popover must still exist after it closes, since its recorded pointer is used here.
    EXPECT_FALSE(opened[0]->isShown());
    EXPECT_TRUE(tip->popOverIsOpen()) << "the flag follows the last to show or close";
    opened[1]->close();
    EXPECT_FALSE(tip->popOverIsOpen());
    // The pointer left while a popover was open, so once the last one closes nothing keeps the
    // glyph lit.
    EXPECT_EQ(glyphColor(*tip->image()).rgb(), normal.rgb());
}

TEST(ToolTip, OpensSixPointsAboveItsTopInFlippedAndUnflippedSuperviews) {
    for (bool flipped : {true, false}) {
        Superview view(flipped);
        view.resize(300, 300);
        auto* tip = new QVEToolTip(QStringLiteral("Help"), &view);
        appkit::setFrameOrigin(tip, {100, 120});
        test_input::present(view);
        int edge = -1;
        const QRectF anchor = tip->anchorRect(&edge);
        // The anchor's middle, in Qt's coordinates, sits 6.5 above the top edge of the button.
        const QPointF middle = appkit::toQt(&view, anchor).center();
        EXPECT_DOUBLE_EQ(middle.x(), 106.0) << flipped;
        // Flipped, the button's top is at y = 120 and the middle at 114.5. Unflipped, the origin
        // counts from the bottom, so the top is at 300 - 120 - 11 = 169 and the middle at 162.5.
        EXPECT_NEAR(middle.y(), tip->geometry().top() - (flipped ? 5.5 : 6.5), 0.01) << flipped;
        // Both values name the upper edge: the smallest y lies at the top in a flipped view, the
        // largest in an unflipped one.
        EXPECT_EQ(edge, int(flipped ? appkit::Popover::Edge::MinY : appkit::Popover::Edge::MaxY));

        appkit::Popover* opened = nullptr;
        QObject::connect(tip, &QVEToolTip::popoverOpened, [&](appkit::Popover* p) { opened = p; });
        tip->handleButtonPress();
        ASSERT_NE(opened, nullptr);
        EXPECT_LE(opened->geometry().bottom(), tip->mapToGlobal(QPoint(0, 0)).y() - 6) << "above, " << flipped;
        EXPECT_EQ(opened->contentSize().width(), 250);
        opened->close();
    }
    QVEToolTip loose;
    EXPECT_TRUE(loose.toolTipMessage().isEmpty());
    loose.handleButtonPress(); // no superview: nothing
    EXPECT_FALSE(loose.popOverIsOpen());
}

} // namespace
