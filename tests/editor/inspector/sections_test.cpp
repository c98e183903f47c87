// Sections, their content grid and the stack: heights by state, folding, the hide rule,
// the dot, the grid's cell layout and the stack's alternating colours.

#include <platform/appkit/geometry.h>
#include <editor/inspector/QVEControlStackSection.h>
#include <editor/inspector/QVEControlStackView.h>
#include <editor/inspector/QVEResizingContainer.h>
#include <editor/inspector/QVEStackSectionContentView.h>
#include <editor/widgets/controls/QVELabelTextField.h>
#include <editor/widgets/sections/QVESectionButton.h>

#include <gtest/gtest.h>

#include <QWidget>

#include <functional>

namespace {

// The width of 50 is only a start value: the grid sets its own, 284 in the first test, but keeps
// the height unless it is very small.
QWidget* plain(double height) {
    auto* view = new QWidget();
    appkit::setFrameSize(view, {50, height});
    return view;
}

// A control that places itself and publishes one key.
class KeyedControl : public QVEResizingContainer {
public:
    KeyedControl(const QString& key, double height) : key_(key), label_(new QVELabelTextField(this)) {
        // The label ends exactly at `height`: for 40 it starts at 5 and is 35 tall. The
        // container's height follows from this.
        appkit::setFrame(label_, QRectF(30, 5, 40, height - 5));
    }
    // The label is what receives the key, so tests compare with label_ to tell which control won.
    QVEKeyedReceivers keyedReceivers() const override { return {{key_, label_}}; }
    QSizeF lastAsked;
    QSizeF resizeInSize(const QSizeF& size) override {
        // Records the size the grid offers before the base class does the real layout.
        lastAsked = size;
        return QVEResizingContainer::resizeInSize(size);
    }
    QString key_;
    QVELabelTextField* label_;
};

const QColor kGrey = QColor::fromRgbF(0.9f, 0.9f, 0.9f, 1.f);
const QColor kWhite = Qt::white;

} // namespace

TEST(ContentGrid, LaysOutCellsWithEightPointMargins) {
    QVEStackSectionContentView grid;
    EXPECT_EQ(grid.resizeInSize({300, 0}), QSizeF(300, 0)) << "an empty grid has no margins";

    QWidget* one = plain(20);
    grid.addSubview(one);
    // 8 above, 20 for the view and 8 below make 36; the width is 300 less 8 on each side, 284.
    EXPECT_EQ(grid.resizeInSize({300, 0}), QSizeF(300, 36));
    EXPECT_EQ(appkit::frame(one), QRectF(8, 8, 284, 20));

    QVEStackSectionContentView columns;
    QWidget* left = plain(32);
    QWidget* right = plain(62);
    columns.addSubview(left);
    // Views go into the newest column, so the call has to stand between the two additions.
    columns.addColumn();
    columns.addSubview(right);
    // The taller view decides: 8 + 62 = 70, and 8 below the row. Each column gets 150 of the 300
    // points, less 16 for margins, so 134, and the right one starts at 150 + 8 = 158.
    EXPECT_EQ(columns.resizeInSize({300, 0}).height(), 70 + 8) << "the row is as tall as its tallest column";
    EXPECT_EQ(appkit::frame(left).x(), 8);
    EXPECT_EQ(appkit::frame(left).width(), 134);
    EXPECT_EQ(appkit::frame(right).x(), 158);
    EXPECT_EQ(appkit::frame(right).width(), 134);
}

TEST(ContentGrid, RowsStackColumnsAndTinyViewsGrow) {
    QVEStackSectionContentView grid;
    grid.addRowWithDividerAbove(true);
    QWidget* a = plain(20);
    QWidget* b = plain(30);
    grid.addSubview(a);
    grid.addSubview(b);
    grid.addRowWithDividerAbove(false);
    grid.addRowWithDividerAbove(true);
    QWidget* tiny = plain(4);
    grid.addSubview(tiny);
    // The first row is 8 + 20 + 30 = 58, the empty one still takes its margin of 8, the tiny view
    // grows from 4 to 10 and gives 18, and the last 8 close the grid: 92 in all.
    EXPECT_EQ(grid.resizeInSize({300, 0}).height(), 58 + 8 + 18 + 8);
    EXPECT_EQ(grid.rowHeights(), (QList<double>{58, 8, 18}));
    // 8 for the margin and 20 for the view above; there is no gap between views of one column.
    EXPECT_EQ(appkit::frame(b).y(), 28) << "views of one column stand one under the other";
    EXPECT_EQ(appkit::frame(tiny).height(), 10);
    EXPECT_EQ(grid.rowDividerIndexes(), (QList<int>{0, 2}));

    QVEStackSectionContentView noRow;
    noRow.addColumn();
    // A column needs a row to stand in; without one the call adds nothing.
    EXPECT_TRUE(noRow.viewRowsAndColumns().isEmpty());
}

TEST(ContentGrid, ControlsPlaceThemselvesAndLaterKeysWin) {
    QVEStackSectionContentView grid;
    auto* first = new KeyedControl(QStringLiteral("alpha"), 40);
    auto* second = new KeyedControl(QStringLiteral("alpha"), 40);
    grid.addSubview(first);
    grid.addRowWithDividerAbove(false);
    grid.addSubview(second);
    const QSizeF size = grid.resizeInSize({370, 0});
    // A control is offered the full width of 370, without the margins taken off for plain views.
    EXPECT_EQ(first->lastAsked, QSizeF(370, 0));
    EXPECT_EQ(appkit::frame(first), QRectF(0, 0, 370, 40)) << "the grid does not move a control";
    EXPECT_EQ(size.height(), 8 + 40 + 8 + 40 + 8);
    // Both controls publish "alpha", and the one added last gets the values.
    EXPECT_EQ(grid.keyedReceivers().value(QStringLiteral("alpha")), second->label_);

    // The override replaces the grid's own result entirely, whatever the rows would have needed.
    grid.setResizeOverride([](double w, double) { return QSizeF(w, 100); });
    EXPECT_EQ(grid.resizeInSize({200, 0}), QSizeF(200, 100));
}

TEST(StackSection, HeightFollowsHeaderAndFoldState) {
    struct Case {
        const char* name;
        QString title;
        bool collapsible;
        bool open;
        double height; // content is 36
    };
    // A header takes 40 and the content 8 + 20 + 8 = 36, so an open section with a header is 76
    // and a folded one 40. The bare case has no header and shows its content although its flag
    // still says collapsed.
    const Case cases[] = {
        {"fresh", QStringLiteral("TITLE"), true, false, 40},  {"bare", QString(), false, false, 36},
        {"titled", QStringLiteral("Size"), false, false, 76}, {"open", QStringLiteral("Size"), true, true, 76},
        {"closed", QStringLiteral("Size"), true, false, 40},
    };
    for (const Case& c : cases) {
        QVEControlStackSection section;
        section.setTitle(c.title);
        section.setCollapsible(c.collapsible);
        section.addView(plain(20));
        // Must follow setCollapsible(), since a section that is not collapsible ignores the call.
        // The closed cases need no call because a section starts folded.
        if (c.open) section.setIsCollapsed(false);
        EXPECT_EQ(section.heightForWidth(300), c.height) << c.name;
        // isHidden() is asked instead of isVisible(), which would be false for any widget whose
        // window was never shown.
        EXPECT_EQ(!section.header()->isHidden(), !c.title.isEmpty() || c.collapsible) << c.name;
    }
    QVEControlStackSection fresh;
    EXPECT_EQ(fresh.title(), QStringLiteral("TITLE"));
    EXPECT_TRUE(fresh.isCollapsed());
}

TEST(StackSection, HeaderClickFoldsAndUnfoldsOnlyCollapsibleSections) {
    QVEControlStackSection section;
    section.setTitle(QStringLiteral("Properties"));
    section.addView(plain(20));
    // The section starts folded, so the first click opens it and the second folds it again.
    section.handleHeaderClick();
    EXPECT_FALSE(section.isCollapsed());
    EXPECT_TRUE(section.header()->isSelected());
    EXPECT_EQ(section.heightForWidth(300), 76);
    section.handleHeaderClick();
    EXPECT_TRUE(section.isCollapsed());
    EXPECT_EQ(section.heightForWidth(300), 40);

    QVEControlStackSection fixed;
    fixed.setTitle(QStringLiteral("Fixed"));
    fixed.setCollapsible(false);
    // Neither the click nor the setter changes the flag here; it keeps the value a new section
    // has.
    fixed.handleHeaderClick();
    fixed.setIsCollapsed(false);
    EXPECT_TRUE(fixed.isCollapsed()) << "the stored flag is kept while not collapsible";
}

TEST(StackSection, HideRuleDecidesAtEverySelectionAndTheDotIsReused) {
    QVEControlStackSection section;
    bool hide = true;
    // The rule captures `hide` by reference, so changing the variable changes its answer. The
    // section must ask again at each selection and not remember the first result.
    section.setShouldHideModifier([&](const QVEItemList&) { return hide; });
    section.selectionUpdated({}, nullptr);
    EXPECT_TRUE(section.isHidden());
    hide = false;
    section.selectionUpdated({}, nullptr);
    EXPECT_FALSE(section.isHidden());

    section.setIndicatorColor(Qt::blue);
    section.setShowIndicator(true);
    QWidget* dot = section.indicator();
    ASSERT_NE(dot, nullptr);
    // The dot is centred in the header of 40: 14 above and half of 12 make 20.
    EXPECT_EQ(appkit::frame(dot), QRectF(6, 14, 12, 12));
    section.setShowIndicator(false);
    EXPECT_TRUE(dot->isHidden());
    section.setShowIndicator(true);
    // Switching the dot off only hides it, so the same widget has to come back.
    EXPECT_EQ(section.indicator(), dot);
    EXPECT_FALSE(dot->isHidden());
}

TEST(ControlStack, AlternatesColoursOverVisibleSectionsAndEndsWithEmptySpace) {
    QVEControlStackView stack;
    QVEControlStackSection* a = stack.addStackSectionWithTitle(QStringLiteral("A"));
    QVEControlStackSection* b = stack.addStackSectionWithTitle(QStringLiteral("B"));
    QVEControlStackSection* c = stack.addStackSectionWithTitle(QStringLiteral("C"));
    stack.addEmptySpaceSection();
    // The second call adds nothing: three titled sections and one empty space make four.
    stack.addEmptySpaceSection();
    ASSERT_EQ(stack.controlSections().size(), 4);
    QVEControlStackSection* empty = stack.emptySpaceView();
    EXPECT_EQ(stack.controlSections().last(), empty);

    // Row colours are given out when a selection arrives, so this comes before they are read.
    stack.selectionUpdated({}, nullptr);
    EXPECT_EQ(a->rowColor(), kGrey);
    EXPECT_EQ(b->rowColor(), kWhite);
    EXPECT_EQ(c->rowColor(), kGrey);
    EXPECT_EQ(empty->rowColor(), kWhite);
    // 323 less 8 on the left and 15 on the right leaves 300 for each section. The three stay
    // folded at 40 each, which with the empty space of 100 makes 220.
    stack.layoutForWidth(323);
    EXPECT_EQ(appkit::frame(empty).height(), 100);
    EXPECT_EQ(appkit::frame(a), QRectF(8, 0, 300, 40)) << "8 points left, 15 right";
    EXPECT_EQ(appkit::frame(&stack).height(), 3 * 40 + 100);

    b->setShouldHideModifier([](const QVEItemList&) { return true; });
    // With B hidden the alternation skips it: C takes the white that B had, and the empty space
    // turns grey.
    stack.selectionUpdated({}, nullptr);
    EXPECT_EQ(a->rowColor(), kGrey);
    EXPECT_EQ(c->rowColor(), kWhite);
    EXPECT_EQ(empty->rowColor(), kGrey);
}

TEST(ControlStack, BuildingNeedsASectionAndTheLowerKeyWins) {
    QVEControlStackView stack;
    // With no section yet there is nowhere to put a row, column, label or view, and none of these
    // calls creates one.
    stack.addStackRow();
    stack.addStackColumn();
    stack.addStackLabelWithString(QStringLiteral("lost"));
    stack.addStackView(plain(10));
    EXPECT_TRUE(stack.controlSections().isEmpty());

    stack.addStackSectionWithTitle(QStringLiteral("Upper"));
    stack.addStackView(new KeyedControl(QStringLiteral("scale"), 30));
    stack.addStackSectionWithTitle(QStringLiteral("Lower"));
    auto* lower = new KeyedControl(QStringLiteral("scale"), 30);
    stack.addStackView(lower);
    // The rule of the grid holds across sections too: the later one wins.
    EXPECT_EQ(stack.keyedReceivers().value(QStringLiteral("scale")), lower->label_);
}

// Selections bind through the key map the stack keeps; a control added any way after
// the map was taken must be in it the next time.
TEST(ControlStack, KeptKeysFollowEveryAddedControl) {
    QVEControlStackView stack;
    QVEControlStackSection* section = stack.addStackSectionWithTitle(QStringLiteral("One"));
    stack.addStackView(new KeyedControl(QStringLiteral("scale"), 30));
    const quint64 generation = stack.keyedReceiversGeneration();
    EXPECT_EQ(stack.keptKeyedReceivers().keys(), QStringList{QStringLiteral("scale")});
    // The addresses must match: the kept map is handed out by reference and not built again for
    // each call.
    EXPECT_EQ(&stack.keptKeyedReceivers(), &stack.keptKeyedReceivers());
    EXPECT_EQ(stack.keyedReceiversGeneration(), generation) << "reading the map keeps it";

    // Four routes to a new control, two of which go through the section and bypass the stack's own
    // methods. The new section comes last because stack.addStackView() adds to the newest section.
    const struct {
        const char* how;
        std::function<void()> add;
    } ways[] = {
        {"through the stack", [&] { stack.addStackView(new KeyedControl(QStringLiteral("alpha"), 30)); }},
        {"into the section", [&] { section->addView(new KeyedControl(QStringLiteral("name"), 30)); }},
        {"in a new grid",
         [&] {
             auto* grid = new QVEStackSectionContentView();
             grid->addSubview(new KeyedControl(QStringLiteral("duration"), 30));
             section->setContentView(grid);
         }},
        {"in a new section",
         [&] {
             stack.addStackSectionWithTitle(QStringLiteral("Two"));
             stack.addStackView(new KeyedControl(QStringLiteral("rotation"), 30));
         }},
    };
    for (const auto& way : ways) {
        // Read anew for each way, so that one route which fails to change the number cannot hide
        // behind another.
        const quint64 before = stack.keyedReceiversGeneration();
        way.add();
        EXPECT_NE(stack.keyedReceiversGeneration(), before) << way.how;
        // The freshly collected map serves as the measure for the kept one.
        EXPECT_EQ(stack.keptKeyedReceivers(), stack.keyedReceivers()) << way.how;
    }
    // "scale" and the four keys added in the loop; those from before setContentView() are still
    // among them.
    EXPECT_EQ(stack.keptKeyedReceivers().size(), 5);
}
