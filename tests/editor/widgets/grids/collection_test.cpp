/*
 * Lays out the same items with the project's flow layout and with the toolkit's, and compares
 * frames, gaps and drop indicators between the two or with positions worked out from the metrics.
 * Grid holds the data source, both layouts and one view, and swaps the layout in that view when
 * the toolkit's answer is wanted. With the grid flag off the two must agree; with it on, columns
 * sit at a fixed pitch of item width plus spacing. The last tests send keys to the collection view
 * and check the selection border of an item.
 */
#include <platform/appkit/geometry.h>
#include <editor/widgets/grids/QVECollectionView.h>
#include <editor/widgets/grids/QVECollectionViewFlowLayout.h>
#include <editor/widgets/grids/QVECollectionViewItem.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <gtest/gtest.h>

#include <tests/editor/widgets/test_input.h>

#include <cmath>

namespace {

// Gives one item count per section. The section number indexes counts unchecked, so it must be
// below numberOfSections; the item itself carries no data, as the tests look at frames and
// selection.
struct Tiles : appkit::CollectionViewDataSource {
    std::vector<int> counts{5};
    int numberOfSections(appkit::CollectionView*) override { return int(counts.size()); }
    int numberOfItems(appkit::CollectionView*, int section) override { return counts[std::size_t(section)]; }
    appkit::CollectionViewItem* itemForIndexPath(appkit::CollectionView*, const appkit::IndexPath&) override {
        return new QVECollectionViewItem;
    }
};

// A grid of 100 x 80 items, spacings 10 and 20, insets top 5, left 10, bottom 5, right 10,
// in a view of the given width.
struct Grid {
    // Declared before the view, as are both layouts, so the view is destroyed first and does not
    // outlive the data source it points to.
    Tiles tiles;
    std::shared_ptr<QVECollectionViewFlowLayout> ours = std::make_shared<QVECollectionViewFlowLayout>();
    std::shared_ptr<appkit::CollectionViewFlowLayout> theBase = std::make_shared<appkit::CollectionViewFlowLayout>();
    // References to the shared objects above, which must therefore be declared first; they spare
    // the tests a dereference.
    QVECollectionViewFlowLayout& layout = *ours;
    appkit::CollectionViewFlowLayout& base = *theBase;
    QVECollectionView view;
    Grid(double width, std::vector<int> counts = {5}, bool useGrid = true) {
        tiles.counts = std::move(counts);
        // Both layouts get the same metrics, so a difference in their answers comes from the
        // layouts themselves or from the grid flag.
        for (appkit::CollectionViewFlowLayout* l :
             {static_cast<appkit::CollectionViewFlowLayout*>(ours.get()), theBase.get()}) {
            l->setItemSize({100, 80});
            l->setMinimumInteritemSpacing(10);
            l->setMinimumLineSpacing(20);
            l->setSectionInset({5, 10, 5, 10});
        }
        layout.setUseInteritemSpacing(useGrid);
        // A scroll bar could take width from the contents and change the number of columns the
        // tests count on.
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.resize(int(width), 600);
        view.setDataSource(&tiles);
        view.setCollectionViewLayout(ours);
        test_input::present(view);
        view.reloadData();
    }
    std::vector<QRectF> frames(appkit::CollectionViewFlowLayout& l) {
        std::vector<QRectF> out;
        // The rectangle must cover all items of the largest test, since attributes outside it need
        // not be returned.
        for (const auto& a : l.layoutAttributesForElementsInRect({0, 0, 2000, 2000})) out.push_back(a->frame);
        return out;
    }
    // The base's answers, from the same view.
    template <class F> auto fromBase(F f) {
        // Both layouts serve one view in turn, so they see the same width and data. Ours is put
        // back before returning, because the tests go on asking it; the answer is held by value
        // meanwhile.
        view.setCollectionViewLayout(theBase);
        auto out = f(base);
        view.setCollectionViewLayout(ours);
        return out;
    }
};

TEST(CollectionFlowLayout, WithTheFlagOffEveryAnswerIsTheBases) {
    Grid g(420, {7}, false);
    const auto ours = g.frames(g.layout);
    EXPECT_EQ(ours, g.fromBase([&](auto& b) { return g.frames(b); }));
    const auto gap = g.layout.layoutAttributesForInterItemGapBeforeIndexPath({0, 4});
    ASSERT_TRUE(gap);
    EXPECT_EQ(gap->frame, g.fromBase([](auto& b) {
        return b.layoutAttributesForInterItemGapBeforeIndexPath({0, 4})->frame;
    }));
    const auto drop = g.layout.layoutAttributesForDropTargetAtPoint({57, 130});
    ASSERT_TRUE(drop);
    EXPECT_EQ(drop->frame, g.fromBase([](auto& b) {
        return b.layoutAttributesForDropTargetAtPoint({57, 130})->frame;
    }));
    // The base spreads the spare width: three items across 400 points, 50 apart.
    EXPECT_EQ(ours[1].left(), 160);
}

TEST(CollectionFlowLayout, StrictGridColumns) {
    struct Case {
        double width;
        int columns;
    };
    // Exact fit: 10 + 2 * 110 + 100 = 340 - 10 gives two columns, not three.
    for (const Case& c : {Case{340, 2}, Case{341, 3}, Case{420, 3}, Case{50, 1}, Case{0, 1}}) {
        // One point decides: at 340 the third item ends at 330, equal to the width less the right
        // inset, and is refused; at 341 the limit is 331 and it fits.
        Grid g(c.width, {7});
        // Widths of 50 and 0 hold no whole item but still give one column, so the row and column
        // arithmetic never divides by zero.
        EXPECT_EQ(g.layout.columnCount(), c.columns) << c.width;
        const auto frames = g.frames(g.layout);
        ASSERT_EQ(frames.size(), 7u);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(frames[std::size_t(i)], QRectF(10 + (i % c.columns) * 110, 5 + (i / c.columns) * 100, 100, 80))
                << c.width << " item " << i;
    }
}

TEST(CollectionFlowLayout, SectionsKeepTheirOwnGridAndHeadersStayPut) {
    Grid g(420, {4, 2});
    g.layout.setHeaderReferenceSize({0, 30});
    g.base.setHeaderReferenceSize({0, 30});
    // The constructor has already laid the items out without headers, so the new header height
    // needs another pass.
    g.view.layoutItems();
    const auto ours = g.layout.layoutAttributesForElementsInRect({0, 0, 2000, 2000});
    const auto base = g.fromBase([](auto& b) { return b.layoutAttributesForElementsInRect({0, 0, 2000, 2000}); });
    // The two lists are paired by index below, which makes sense only if both hold the same number
    // of elements.
    ASSERT_EQ(ours.size(), base.size());
    for (std::size_t i = 0; i < ours.size(); ++i) {
        const auto& a = *ours[i];
        if (a.category == appkit::ElementCategory::SupplementaryView) {
            EXPECT_EQ(a.frame, base[i]->frame) << "header of section " << a.indexPath->section;
            continue;
        }
        // Section 0 starts at 30 + 5; section 1 below its two lines, its header and inset.
        const double top = a.indexPath->section == 0 ? 35 : 35 + 180 + 5 + 30 + 5;
        const int item = a.indexPath->item;
        EXPECT_EQ(a.frame, QRectF(10 + (item % 3) * 110, top + (item / 3) * 100, 100, 80))
            << a.indexPath->section << "/" << item;
    }
}

TEST(CollectionFlowLayout, GapAndDropIndicatorsSitOnTheGridAndKeepTheirSize) {
    Grid g(420, {7});
    const auto gap = g.layout.layoutAttributesForInterItemGapBeforeIndexPath({0, 4});
    ASSERT_TRUE(gap);
    // The toolkit decides how large the indicator is; the strict grid may only move it, so its
    // size serves as the reference.
    const QSizeF gapSize = g.fromBase([](auto& b) {
        return b.layoutAttributesForInterItemGapBeforeIndexPath({0, 4})->frame.size();
    });
    EXPECT_EQ(gap->frame.size(), gapSize);
    // Item 4 is row 1, column 1: the gap's middle 5 before x 120, halfway down row 1.
    EXPECT_EQ(gap->frame.center(), QPointF(115, 5 + 100 + 40));
    // There are seven items, so a gap before item 9 has no place and the answer is null.
    EXPECT_FALSE(g.layout.layoutAttributesForInterItemGapBeforeIndexPath({0, 9}));

    // Nearest grid corner: (57 - 10) / 110 rounds to 0, (130 - 5) / 100 = 1.25 to 1.
    const auto drop = g.layout.layoutAttributesForDropTargetAtPoint({57, 130});
    ASSERT_TRUE(drop);
    EXPECT_EQ(drop->frame.size(), QSizeF(100, 80));
    // The indicator is centred on the grid corner instead of starting there: x is 10 + 0 * 110, y
    // is 5 + 1 * 100.
    EXPECT_EQ(drop->frame.center(), QPointF(10, 105));

    // The view is narrower than one item, leaving a single column. There is no space between
    // columns to share out, so a division by columns - 1 would give an infinite or undefined
    // position.
    Grid narrow(60, {3});
    const auto finite = narrow.layout.layoutAttributesForInterItemGapBeforeIndexPath({0, 2});
    ASSERT_TRUE(finite);
    EXPECT_TRUE(std::isfinite(finite->frame.x()) && std::isfinite(finite->frame.y()));
    // Item 2 stands on row 2: the middle is half a spacing before x 10, and 5 + 200 + 40 = 245
    // down.
    EXPECT_EQ(finite->frame.center(), QPointF(5, 5 + 2 * 100 + 40));
}

// Keeps the sender of each call, so a test sees both how often the action fired and from where.
struct DeleteTarget : QObject {
    std::vector<QObject*> senders;
    void remove(QObject* sender) { senders.push_back(sender); }
};

TEST(CollectionView, DeleteSendsTheActionOnlyAndOtherKeysGoOn) {
    Grid g(420, {3});
    g.view.setSelectionIndexPaths({{0, 1}});
    test_input::key(&g.view, Qt::Key_Backspace); // no target yet
    EXPECT_EQ(g.view.selectionIndexPaths(), (QSet<appkit::IndexPath>{{0, 1}}));

    DeleteTarget target;
    g.view.deleteAction().set(&target, &DeleteTarget::remove);
    test_input::key(&g.view, Qt::Key_Backspace);
    EXPECT_EQ(target.senders, std::vector<QObject*>{&g.view});
    test_input::key(&g.view, Qt::Key_Delete); // forward delete is another key
    // Key code 0 with no text: a handler that looks at the first character must cope with there
    // being none, and must not take it for a delete.
    QKeyEvent empty(QEvent::KeyPress, 0, Qt::NoModifier, QString());
    QApplication::sendEvent(&g.view, &empty);
    EXPECT_EQ(target.senders.size(), 1u);

    // Moving from item 1 to item 2 shows two things: the delete action left the selection alone,
    // and keys the view does not use itself still reach the base.
    test_input::key(&g.view, Qt::Key_Right);
    EXPECT_EQ(g.view.selectionIndexPaths(), (QSet<appkit::IndexPath>{{0, 2}}));
}

TEST(CollectionViewItem, BorderIsPlacedOnLoadAndHighlightOnlyChangesItsWidth) {
    QVECollectionViewItem item;
    // The border exists before the view is loaded, still without a size.
    EXPECT_EQ(item.selectionBorder()->size(), QSize(0, 0));
    QWidget* view = item.view();
    appkit::setFrameSize(view, {172, 180});
    item.view(); // loads once
    EXPECT_EQ(item.selectionBorder()->parentWidget(), view);
    // The top is at 180 - 22 - 130 = 28, which leaves 22 points free below the border.
    EXPECT_EQ(item.selectionBorder()->geometry(), QRect(0, 180 - 22 - 130, 172, 130));
    item.setHighlight(true);
    EXPECT_EQ(item.borderWidth(), 2);
    item.setHighlight(false);
    EXPECT_EQ(item.borderWidth(), 0);
    // The colour is the selection colour even with the highlight off; a width of 0 is what hides
    // the border.
    EXPECT_EQ(item.borderColor(), QVEStyle::selectionColor());
}

} // namespace
