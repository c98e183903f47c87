// The Interaction Manager: its sections and their centred rows, what a click on a tile
// makes and what a dragged tile carries.

#include <platform/appkit/image.h>
#include <platform/appkit/pasteboard.h>
#include <library/runtime/QFNEvent.h>
#include <library/runtime/QFNRuntimeClasses.h>
#include <editor/hub/details/QVEDetailsView.h>
#include <editor/interaction/QVEEventRuleEditing.h>
#include <editor/interaction/QVEInteractionImages.h>
#include <editor/interaction/views/QVEInteractionManagerView.h>
#include <editor/widgets/controls/QVELabelTextField.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QSplitter>

namespace {

// Keeps the rules it is handed in the order they arrive and ignores removals, so a test can tell
// by count, order and pointer what a press made.
class Formation : public QVEEventRuleFormationDelegate {
public:
    void addNewEventRule(const QFNEventRuleRef& rule) override { added << rule; }
    void removeEventRule(const QFNEventRuleRef&) override {}
    QList<QFNEventRuleRef> added;
};

void press(QWidget* widget) {
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(30, 30), widget->mapToGlobal(QPointF(30, 30)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

TEST(InteractionManager, SectionsAndTheirCentredRows) {
    QVEInteractionManagerView manager;
    EXPECT_EQ(manager.title(), "Interaction Manager");
    EXPECT_EQ(manager.sections(), (QStringList{"TOUCH TRIGGERS", "DEVICE TRIGGERS", "EVENT TRIGGERS"}));
    ASSERT_EQ(manager.items().size(), 3);
    EXPECT_EQ(manager.items()[0]->label()->text(), "TOUCH TRIGGERS");
    QList<QSizeF> sizes;
    // The width grows by 81 for each tile after a first one of 75: one tile gives 75, two give 156
    // and four give 318.
    for (auto* item : manager.items())
        sizes << QSizeF(QVEEventTypeCollectionItem::widthForCount(int(item->eventTypes().size())), 98);
    EXPECT_EQ(sizes, (QList<QSizeF>{{318, 98}, {75, 98}, {156, 98}}));

    // 400 points: the touch section alone, then the other two on one line.
    const QList<QRectF> narrow = manager.layout().frames(sizes, 400);
    // The lines are centred in 392 of the 400 points: (392 - 318) / 2 = 37. The second line is 75
    // + 30 + 156 = 261 wide, so it starts at (392 - 261) / 2 = 65.5 and its next section at 65.5 +
    // 75 + 30 = 170.5.
    EXPECT_DOUBLE_EQ(narrow[0].x(), 37);
    EXPECT_DOUBLE_EQ(narrow[1].x(), 65.5);
    EXPECT_DOUBLE_EQ(narrow[2].x(), 170.5);
    EXPECT_EQ(narrow[1].y(), narrow[2].y());
    EXPECT_DOUBLE_EQ(narrow[1].y(), 20 + 98 + 30);
    // All three need 318 + 30 + 75 + 30 + 156 = 609 points, so at 1000 they share one line.
    const QList<QRectF> wide = manager.layout().frames(sizes, 1000);
    EXPECT_EQ(wide[0].y(), wide[2].y());
    // At 200 points even the two small sections, 261 together, no longer fit side by side and must
    // stack.
    const QList<QRectF> thin = manager.layout().frames(sizes, 200);
    EXPECT_LT(thin[1].bottom(), thin[2].top());
}

TEST(InteractionManager, DeviceAndEventTilesMakeRulesTouchTilesDrag) {
    QFNRegisterRuntimeClasses();
    QVEInteractionManagerView manager;
    Formation formation;
    manager.setEventRuleFormationDelegate(&formation);
    // Looks the tiles up afresh at each call. Section 0 is touch, 1 is device and 2 is event.
    const auto tiles = [&](int section) { return manager.items()[section]->eventRuleViews(); };
    for (auto* tile : tiles(0)) EXPECT_FALSE(tile->touchAction());

    std::vector<std::unique_ptr<QMimeData>> drags;
    // Takes the place of the real drag, which would need a user's mouse to finish. The data is
    // moved into the list, so it stays alive to be read after the presses.
    QVEEventTypeCollectionItemView::setDragStarterForTesting(
        [&](QVEEventTypeCollectionItemView*, std::unique_ptr<QMimeData> data) { drags.push_back(std::move(data)); });
    for (auto* tile : tiles(0)) press(tile);
    // The starter is shared by all tiles and refers to this test's local list, so it has to be
    // taken out before the list goes.
    QVEEventTypeCollectionItemView::setDragStarterForTesting({});
    EXPECT_TRUE(formation.added.isEmpty());
    QStringList dragged;
    for (const auto& data : drags)
        dragged << appkit::Pasteboard::forMimeData(data.get())->string(QVEEventButtonDragType);
    EXPECT_EQ(dragged, (QStringList{"Tap", "Press", "Drag", "Swipe"}));

    // The same tile is pressed twice on purpose: each press must make a rule of its own, which the
    // pointer comparison below checks.
    press(tiles(1)[0]);
    press(tiles(1)[0]);
    press(tiles(2)[0]);
    press(tiles(2)[1]);
    ASSERT_EQ(formation.added.size(), 4);
    EXPECT_EQ(formation.added[0]->eventClass(), &QFNTiltEvent::staticMetaObject);
    EXPECT_NE(formation.added[0], formation.added[1]);
    EXPECT_EQ(formation.added[2]->eventClass(), &QFNActionEndedEvent::staticMetaObject);
    EXPECT_EQ(formation.added[3]->eventClass(), &QFNVideoEndedEvent::staticMetaObject);
    manager.setEventRuleFormationDelegate(nullptr);
    // With no delegate a press has nowhere to send a rule and must pass quietly.
    press(tiles(1)[0]);
    EXPECT_EQ(formation.added.size(), 4);
}

TEST(TriggerTile, ShowsItsKindAndLeavesTheSharedIconAlone) {
    QVEEventTypeCollectionItemView tile;
    // These two kinds have no caption, yet the tile still shows an icon for them.
    for (const qint64 raw : {0, 256}) {
        tile.setEventRule(QVEEventType(raw));
        EXPECT_EQ(tile.label()->text(), "");
        EXPECT_FALSE(tile.icon()->pixmap().isNull());
    }
    const auto shared = QVEInteractionImages::named("QVEShakeIcon");
    // A copy taken before the tile draws its own version. Images compare by content, so a tile
    // that resized or tinted the shared icon in place would be caught.
    const QImage before = shared->pixels();
    tile.setEventRule(QVEEventType::motion());
    EXPECT_EQ(tile.label()->text(), "Motion");
    EXPECT_EQ(tile.iconSize(), QSizeF(38, 38));
    EXPECT_EQ(QVEInteractionImages::named("QVEShakeIcon")->pixels(), before);
    // The 70-point container sits in the middle of a 75-point tile, with 2.5 to spare on each
    // side.
    EXPECT_EQ(tile.containerFrame(), QRectF(2.5, 5, 70, 70));

    // Dialogue tiles take no press, with or without an action.
    int pressed = 0;
    for (const qint64 raw : {64, 128, 192}) {
        tile.setEventRule(QVEEventType(raw));
        tile.setTouchAction([&](QVEEventTypeCollectionItemView*) { ++pressed; });
        press(&tile);
    }
    EXPECT_EQ(pressed, 0);
    // The action set in the loop's last pass outlives the change of kind, so this press counts
    // without setting it again.
    tile.setEventRule(QVEEventType::video());
    press(&tile);
    EXPECT_EQ(pressed, 1);
}

TEST(TriggerTile, ARowRebuildsItsTilesAndPassesItsAction) {
    QVEEventTypeCollectionItem item;
    item.setEventTypes({QVEEventType(1), QVEEventType(2)});
    item.setEventTypes({QVEEventType(32)});
    ASSERT_EQ(item.eventRuleViews().size(), 1);
    // Looks at the real child widgets as well as the row's own list: tiles dropped from the list
    // but left as children would overlap the new ones.
    EXPECT_EQ(item.findChildren<QVEEventTypeCollectionItemView*>().size(), 1);
    int pressed = 0;
    item.setTouchAction([&](QVEEventTypeCollectionItemView*) { ++pressed; });
    press(item.eventRuleViews()[0]);
    // The new tile is made after the action was set, so the row must keep the action and hand it
    // on: one press before and one after make two.
    item.setEventTypes({QVEEventType(1)});
    press(item.eventRuleViews()[0]);
    EXPECT_EQ(pressed, 2);
}

// Under a canvas that takes all it can, in a window 1,000 points high: the Interactions
// section's details show the manager's tiles whole, and the other details keep the least height.
TEST(InteractionManager, ItsTilesShowWholeUnderTheCanvas) {
    QVEDetailsView::DetailViews views;
    // Created without a parent. The details view has to take it into its widget tree, as the
    // mapping of item positions below works only from a descendant.
    auto* manager = new QVEInteractionManagerView;
    views.eventGrid = manager;
    QSplitter middle(Qt::Vertical);
    auto* canvas = new QWidget;
    canvas->setMinimumHeight(300);
    middle.addWidget(canvas);
    auto* details = new QVEDetailsView(views, nullptr);
    middle.addWidget(details);
    middle.setStretchFactor(0, 3);
    middle.setStretchFactor(1, 1);
    middle.resize(1100, 1000);
    // Asks for the whole height for the canvas and none for the details, the hardest start for
    // showing the tiles whole.
    middle.setSizes({1000, 0});
    middle.show();
    details->panelDidShowSection(3);
    // Lets the posted layout requests run, since the positions read next would otherwise be out of
    // date.
    QCoreApplication::processEvents();
    for (QVEEventTypeCollectionItem* item : manager->items()) {
        // The item's rectangle in the details view's coordinates. QRect's bottom is the last row
        // inside it, so an item 98 high at the top ends at 97, hence the height less one below.
        const QRect shown(item->mapTo(details, QPoint(0, 0)), item->size());
        EXPECT_LE(shown.bottom(), details->height() - 1) << item->label()->text().toStdString();
    }
    // Leaves the section before showing another, so that the larger height asked for the tiles is
    // given up again.
    details->panelWillHideSection(3);
    details->panelDidShowSection(2);
    EXPECT_EQ(details->minimumHeight(), QVEDetailsView::MinimumHeight);
}

} // namespace
