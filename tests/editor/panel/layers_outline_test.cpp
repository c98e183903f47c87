/*
 * Checks what the layers outline shows while it has no rows: a centred prompt inside a dashed
 * frame, which turns solid with another text while a drop on the whole outline is proposed. The
 * fixture starts with a source that has no root, and frameAt() reads the frame from the rendered
 * viewport. Giving the source a root with layers and reloading hides both.
 */
#include "panel_fixture.h"

#include <editor/panel/QVELayersOutlineView.h>
#include <editor/widgets/controls/QVELabelTextField.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <gtest/gtest.h>

using namespace panel_fixture;

namespace {

struct EmptyOutline : ::testing::Test {
    Source source;
    QVESceneLayersSection section;
    QVELayersOutlineView* outline = nullptr;
    EmptyOutline() {
        section.resize(240, 400);
        section.show();
        section.setDataSource(&source);
        section.reloadData();
        outline = static_cast<QVELayersOutlineView*>(section.outlineView());
    }
    // The frame's colour along its top edge, at x.
    bool frameAt(int x) {
        // Renders over black, so a gap in the frame cannot pass for the selection colour by what
        // was in the image before.
        QImage image(outline->viewport()->size(), QImage::Format_ARGB32);
        image.fill(Qt::black);
        outline->viewport()->render(&image);
        // Row 4 is where the frame's top edge runs, as emptyFrameRect() starts at (4, 4).
        const QColor c = image.pixelColor(x, 4);
        const QColor want = QVEStyle::selectionColor();
        // A margin of 40 per channel lets an antialiased or blended edge still count as the frame.
        return std::abs(c.red() - want.red()) < 40 && std::abs(c.green() - want.green()) < 40 &&
               std::abs(c.blue() - want.blue()) < 40;
    }
};

TEST_F(EmptyOutline, PromptsForACsvInsideADashedFrame) {
    EXPECT_EQ(outline->messageLabel()->text(), "Drag CSV file here to start");
    EXPECT_FALSE(outline->messageLabel()->isHidden());
    EXPECT_EQ(outline->draggingDestinationFeedbackStyle(), QVELayersOutlineView::FeedbackNone);
    const QRect label = outline->messageLabel()->geometry();
    EXPECT_NEAR(label.center().x(), outline->viewport()->width() / 2, 1);
    EXPECT_NEAR(label.center().y(), outline->viewport()->height() / 2, 1);
    EXPECT_EQ(outline->emptyFrameRect(),
              QRectF(4, 4, outline->viewport()->width() - 8, outline->viewport()->height() - 8));
    // 8 points drawn, 8 left out, from the frame's corner.
    EXPECT_TRUE(frameAt(8));
    // From the corner at 4 the dash covers 4 to 12, the gap 12 to 20 and the next dash 20 to 28,
    // so 8 and 24 hit the frame and 16 misses it.
    EXPECT_FALSE(frameAt(16));
    EXPECT_TRUE(frameAt(24));
}

TEST_F(EmptyOutline, ADropOnTheWholeOutlineAsksForTheRelease) {
    outline->setDropItem(QVariant(), -1);
    EXPECT_TRUE(outline->isDragging());
    EXPECT_EQ(outline->messageLabel()->text(), "Release CSV!");
    EXPECT_TRUE(frameAt(16)); // solid
    outline->draggingExited();
    EXPECT_FALSE(outline->isDragging());
    EXPECT_EQ(outline->messageLabel()->text(), "Drag CSV file here to start");
    EXPECT_FALSE(frameAt(16));
    // A drop proposed onto a row is no drop on the whole.
    outline->setDropItem(QVariant(), -1);
    // The row proposal has to cancel the whole-outline one made just before it, without
    // draggingExited() in between.
    outline->setDropItem(QVariant(1), 0);
    EXPECT_FALSE(outline->isDragging());
}

TEST_F(EmptyOutline, RowsHideThePromptAndTheFrame) {
    source.root = scene({layer("A")});
    section.reloadData();
    EXPECT_TRUE(outline->messageLabel()->isHidden());
    EXPECT_EQ(outline->draggingDestinationFeedbackStyle(), QVELayersOutlineView::FeedbackRegular);
    EXPECT_FALSE(frameAt(16));
    // An empty root counts as no rows, just like having no root at all.
    source.root = scene({});
    section.reloadData();
    EXPECT_FALSE(outline->messageLabel()->isHidden());
}

} // namespace
