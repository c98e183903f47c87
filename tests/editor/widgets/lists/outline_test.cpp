/*
 * Drives the outline view with a small tree of strings and checks its rows, colours, selection and
 * disclosure buttons. The tree answers the outline's questions by name, so a name is an item's
 * identity and two rows with the same name are the same item. Tests change the tree first and call
 * reloadData afterwards, then read the rows back from top to bottom. Shown builds the outline and
 * puts it on screen before a test touches it.
 */
#include <editor/widgets/controls/QVEButton.h>
#include <editor/widgets/lists/QVEOutlineView.h>
#include <editor/widgets/lists/QVETableRowView.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <gtest/gtest.h>

#include <QHash>

#include <tests/editor/widgets/test_input.h>

namespace {

// Items are their names; children by parent name.
struct Tree : QVEOutlineViewDataSource {
    // The entry under QString() is the top level, because the invalid QVariant that stands for the
    // root converts to that key. Unknown names get an empty list, so leaves need no entry.
    QHash<QString, QStringList> children{{QString(), {"A", "B", "C"}}, {"A", {"A1", "A2"}}};
    int numberOfChildrenOfItem(QVEOutlineView*, const QVariant& item) override {
        return int(children.value(item.toString()).size());
    }
    QVariant child(QVEOutlineView*, int index, const QVariant& item) override {
        return children.value(item.toString()).value(index);
    }
    // Having an entry is what makes an item expandable, even if its list were empty.
    bool isItemExpandable(QVEOutlineView*, const QVariant& item) override { return children.contains(item.toString()); }
    QVariant objectValueForItem(QVEOutlineView*, const QVariant& item) override { return item; }
};

// The tree is declared before the outline and so outlives it; the outline keeps a plain pointer to
// it.
struct Shown {
    Tree tree;
    QVEOutlineView outline;
    Shown() {
        outline.setDataSource(&tree);
        outline.resize(200, 300);
        outline.reloadData();
        test_input::present(outline);
    }
    QStringList rows() const {
        QStringList out;
        for (int r = 0; r < outline.numberOfRows(); ++r) out << outline.itemAtRow(r).toString();
        return out;
    }
};

TEST(OutlineView, BuiltWithItsColumnsRowsAndDefaultRowColours) {
    Shown s;
    EXPECT_EQ(s.outline.columnIdentifiers(), (QStringList{"QVETableCellView", "do not fill"}));
    EXPECT_EQ(s.outline.columnWidth(1), 16);
    // The second column keeps its 16 points and the first takes the remaining 184.
    EXPECT_EQ(s.outline.columnWidth(0), 200 - 16);
    EXPECT_EQ(s.outline.rowHeight(), 30);
    EXPECT_TRUE(s.outline.isHeaderHidden());
    EXPECT_EQ(s.outline.registeredDraggedTypes(), QVEListDraggedTypes());
    // Odd and even count from one here: row 0 is the first row and takes the odd colour.
    EXPECT_EQ(s.outline.rowViewAtRow(0)->rowColor(), QVEStyle::rowAlternatingColorOddDefault());
    EXPECT_EQ(s.outline.rowViewAtRow(1)->rowColor(), QVEStyle::rowAlternatingColorEvenDefault());
    const QImage img = s.outline.grab().toImage();
    // Three rows of 30 end at 90, so y 105 lies in the middle of where a fourth row would be, and
    // the fourth is even.
    EXPECT_EQ(img.pixelColor(100, 3 * 30 + 15), QVEStyle::rowAlternatingColorEvenDefault()) << "stripes below";
    // Drawing the stripes must leave the theme's pair empty, or the colours would leak into the
    // next list drawn.
    EXPECT_FALSE(QVEStyle::rowAlternatingColorOdd());
    EXPECT_FALSE(QVEStyle::rowAlternatingColorEven());
}

TEST(OutlineView, ReloadSelectsTheSurvivingItemsWhereverTheyNowStand) {
    Shown s;
    s.outline.expandItem(QStringLiteral("A"));
    ASSERT_EQ(s.rows(), (QStringList{"A", "A1", "A2", "B", "C"}));
    s.outline.selectItems({QStringLiteral("A2"), QStringLiteral("C")});
    EXPECT_EQ(s.outline.selectedRowIndexes(), (QList<int>{2, 4}));

    // The selected A2 moves from row 2 to row 3 and C disappears, so restoring by row number would
    // select nothing useful; the items themselves have to be looked up again.
    s.tree.children[QString()] = QStringList{"B", "A"}; // C is gone, A moved down
    s.outline.reloadData();
    EXPECT_EQ(s.rows(), (QStringList{"B", "A", "A1", "A2"})) << "A stays open";
    EXPECT_EQ(s.outline.selectedItems(), QVariantList{QStringLiteral("A2")});

    // An emptied selection is remembered as empty; the reload must not bring back A2 from the time
    // before.
    s.outline.selectItems({});
    s.outline.reloadData();
    EXPECT_TRUE(s.outline.selectedItems().isEmpty());
}

TEST(OutlineView, DisclosureShowsTheTintedPicturesAndOpensTheRow) {
    Shown s;
    const auto collapsed = QVEOutlineView::collapsedDisclosureImage();
    const auto expanded = QVEOutlineView::expandedDisclosureImage();
    EXPECT_EQ(collapsed->size(), QSizeF(16, 9));
    EXPECT_EQ(expanded->size(), QSizeF(9, 6));
    for (const auto& image : {collapsed, expanded}) {
        bool tinted = false;
        // Edge pixels with partial alpha can round to a slightly different colour, so opaque ones
        // are compared, and the flag makes sure there was at least one.
        for (int y = 0; y < image->pixels().height(); ++y)
            for (int x = 0; x < image->pixels().width(); ++x)
                if (image->pixels().pixelColor(x, y).alpha() == 255) {
                    EXPECT_EQ(image->pixels().pixelColor(x, y), QVEStyle::highlightColor());
                    tinted = true;
                }
        EXPECT_TRUE(tinted);
    }
    // Looks the button up afresh on each call, since opening a row may replace row views. Direct
    // children only, so that a button inside a cell is not mistaken for the disclosure.
    auto disclosure = [&](int row) {
        return s.outline.rowViewAtRow(row)->findChild<QVEButton*>(QString(), Qt::FindDirectChildrenOnly);
    };
    QVEButton* button = disclosure(0);
    ASSERT_NE(button, nullptr);
    // Compares pointers, not pixels: the buttons share the pictures that the static functions
    // return.
    EXPECT_EQ(button->image(), collapsed);
    EXPECT_EQ(button->alternateImage(), expanded);
    EXPECT_EQ(button->state(), QVEButton::Off);
    EXPECT_TRUE(disclosure(1) == nullptr || disclosure(1)->isHidden()) << "B has no children";

    test_input::click(button);
    EXPECT_TRUE(s.outline.isItemExpanded(QStringLiteral("A")));
    EXPECT_EQ(s.rows().size(), 5);
    EXPECT_EQ(disclosure(0)->state(), QVEButton::On);
}

TEST(OutlineView, AnItemInsideItselfIsNotReopenedWithoutEnd) {
    Shown s;
    // B is now its own child, and both rows named B are the same item. Reopening whatever is known
    // to be open would open the inner B, then the one inside it, and so on without end.
    s.tree.children[QStringLiteral("B")] = QStringList{"B"};
    s.outline.reloadData();
    s.outline.expandItem(QStringLiteral("B"));
    ASSERT_EQ(s.rows(), (QStringList{"A", "B", "B", "C"}));
    s.outline.expandItem(QStringLiteral("B")); // the outer one is open already
    s.outline.reloadData();
    // The outer B is open again after the reload and the inner one stays shut, which keeps the
    // count at four rows.
    EXPECT_EQ(s.rows(), (QStringList{"A", "B", "B", "C"}));
}

} // namespace
