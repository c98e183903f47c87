#include <platform/appkit/geometry.h>
#include <platform/appkit/view.h>
#include <editor/widgets/aligner/QVEControlAligner.h>
#include <editor/widgets/chrome/QVEEditorVerticalSplitView.h>

#include <gtest/gtest.h>

#include <QStyle>

namespace {

class Container : public appkit::View<QWidget> {
public:
    Container(QWidget* parent, bool flipped) : View(parent), flipped_(flipped) {}
    bool isFlipped() const override { return flipped_; }

private:
    bool flipped_;
};

} // namespace

TEST(ControlAligner, RulesPlaceTheViewAgainstTheReference) {
    const struct {
        std::int64_t rule;
        QPointF offset;
        bool flipped;
        QPointF origin; // of a 40 x 10 view first at (7, 9), against a reference at (100, 50, 31, 20)
    } cases[] = {
        {0, {5, 0}, false, {12, 9}},          // both fields 0: the offset moves it
        {9, {4, 0}, false, {135, 9}},         // left edge 4 right of the reference's right edge, y kept
        {15, {0, 0}, false, {96, 9}},         // 100 + 15.5 - 20 = 95.5, halves away from zero
        {159, {0, 2}, false, {96, 72}},       // unflipped: above the reference (y up)
        {159, {0, 2}, true, {96, 72}},        // flipped: the same numbers, below it on screen
        {0x100 | 9, {4, 0}, false, {135, 9}}, // bits above 7 are ignored
    };
    for (const auto& c : cases) {
        Container super(nullptr, c.flipped);
        super.resize(300, 200);
        auto* reference = new Container(&super, false);
        appkit::setFrame(reference, QRectF(100, 50, 31, 20));
        auto* view = new Container(&super, false);
        appkit::setFrame(view, QRectF(7, 9, 40, 10));
        QVEControlAligner::alignView(view, reference, c.rule, c.offset.x(), c.offset.y());
        EXPECT_EQ(appkit::frame(view), QRectF(c.origin, QSizeF(40, 10)))
            << "rule " << c.rule << " flipped " << c.flipped;
        if (c.rule == 159) {
            // On screen: above the reference unflipped, below it flipped.
            if (c.flipped) {
                EXPECT_EQ(view->geometry().top(), reference->geometry().bottom() + 1 + 2);
            } else {
                EXPECT_EQ(view->geometry().bottom() + 1 + 2, reference->geometry().top());
            }
        }
    }
}

TEST(ControlAligner, RuleZeroMovesByTheOffsetAtEveryCall) {
    Container super(nullptr, false);
    super.resize(300, 200);
    auto* view = new Container(&super, false);
    appkit::setFrame(view, QRectF(10, 10, 5, 5));
    QVEControlAligner::alignView(view, view, 0, 5, 0);
    QVEControlAligner::alignView(view, view, 0, 5, 0);
    EXPECT_EQ(appkit::frame(view).topLeft(), QPointF(20, 10));
}

TEST(ControlAligner, AReferenceInASiblingContainerIsConvertedFirst) {
    Container super(nullptr, true);
    super.resize(300, 200);
    auto* left = new Container(&super, false);
    appkit::setFrame(left, QRectF(0, 0, 100, 200));
    auto* right = new Container(&super, true);
    appkit::setFrame(right, QRectF(100, 0, 200, 200));
    auto* reference = new Container(left, false);
    appkit::setFrame(reference, QRectF(10, 20, 40, 10)); // Qt top 170 in left, so 170 in the flipped right
    auto* subtitle = new Container(right, false);
    appkit::setFrame(subtitle, QRectF(0, 0, 20, 8));
    QVEControlAligner::alignSubtitle(subtitle, reference, QPointF(0, 2));
    // Converted into the right container: x 10 - 100 = -90, top 170, bottom 180.
    EXPECT_EQ(appkit::frame(subtitle), QRectF(-90 + 20 - 10, 182, 20, 8));
}

TEST(ControlAligner, AViewWithoutSuperviewStays) {
    Container lonely(nullptr, false);
    appkit::setFrame(&lonely, QRectF(1, 2, 3, 4));
    Container reference(nullptr, false);
    appkit::setFrame(&reference, QRectF(50, 50, 10, 10));
    QVEControlAligner::alignView(&lonely, &reference, 15, 0, 0);
    EXPECT_EQ(appkit::frame(&lonely), QRectF(1, 2, 3, 4));
}

TEST(EditorSplitView, DividerIsThreePoints) {
    QVEEditorVerticalSplitView split;
    EXPECT_EQ(split.dividerThickness(), 3.0);
    EXPECT_EQ(split.handleWidth(), 3);
    EXPECT_EQ(split.orientation(), Qt::Horizontal);
}
