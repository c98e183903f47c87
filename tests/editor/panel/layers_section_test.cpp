/*
 * Drives the layers section the way the panel, the mouse and the menu would, and checks what comes
 * out: reports to the section delegate, calls on the formation delegate, and the tree itself as
 * written out by shape(). Layers wires these parts over one scene and records reports and edits.
 * Thumbnails, Pasting and Dragging build on it with their own data source, a cleared pasteboard or
 * their own formation delegate. Tests that add or remove layers directly on the model reload the
 * section before they look at its rows.
 */
#include "panel_fixture.h"

#include <platform/foundation/propertylist.h>
#include <platform/appkit/pasteboard.h>
#include <editor/hub/QVEModelKeySets.h>
#include <editor/panel/QVELayersOutlineView.h>
#include <editor/widgets/controls/QVEIconButton.h>
#include <editor/widgets/controls/QVETextField.h>
#include <editor/widgets/lists/QVEListView.h>
#include <editor/widgets/lists/QVETableCellView.h>
#include <editor/widgets/lists/QVETableRowView.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QRegularExpression>

using namespace panel_fixture;

namespace {

// The section as the panel holds it, over a small scene: A, G(G1, G2), C.
struct Layers : ::testing::Test, QVEPanelSectionDelegate {
    QFNSceneModelRef model = scene({layer("A"), layer("G", {layer("G1"), layer("G2")}), layer("C")});
    Source source;
    Formation formation;
    std::shared_ptr<foundation::UndoManager> undo;
    QVESceneLayersSection section;
    QList<QVariantList> reports;
    QStringList edits;

    Layers() {
        source.root = model;
        section.resize(250, 500);
        section.show();
        section.setSectionDelegate(this);
        section.setDataSource(&source);
        // The undo manager belongs to the section's window, so the formation delegate and the
        // tests work on the same stack as the section.
        undo = foundation::UndoManager::forWindow(section.window());
        // With grouping by event off, nothing opens a group by itself. Whoever registers an undo
        // needs an open one: run() and the delete test open it by hand, a rename or a drop relies
        // on the section.
        undo->setGroupsByEvent(false);
        formation.root = model;
        formation.section = &section;
        formation.undo = undo;
        section.setLayerFormationDelegate(&formation);
        section.reloadData();
    }
    void panelHeaderDidClick(QVEPanelSection*) override {}
    // No selection and an empty one are both recorded as an empty list, so reports cannot tell
    // them apart.
    void panelSectionDidUpdateSelection(QVEPanelSection*, const std::optional<QVariantList>& selection) override {
        reports << selection.value_or(QVariantList());
    }
    void panelSectionDidUpdateItem(QVEPanelSection*, const QVariant& item, const QVariant& value,
                                   const QString& key) override {
        // The text is built before onEdit runs and the edit is not applied to the model, so a
        // rename of C to Sky reads "C name=Sky", with the old name in front. An item without a
        // model shows as "-".
        const QFNModelRef m = QVESceneLayersSection::modelFor(item);
        edits << QStringLiteral("%1 %2=%3").arg(m ? m->name() : "-", key, value.toString());
        if (onEdit) onEdit();
    }
    std::function<void()> onEdit; // what the editor does with a reported edit

    QVEOutlineView* outline() { return section.outlineView(); }
    // Looks through the nested layers too. After a rename the old name no longer finds the layer,
    // so tests that clear a name reach the row by index or by model.
    QFNModelRef named(const QString& name) { return model->modelNamed(name); }
    QVariant item(const QString& name) { return QVESceneLayersSection::itemFor(named(name)); }
    // A nested layer has a row just while its groups are open, so tests expand G before they ask
    // for the row of G1.
    int row(const QString& name) { return outline()->rowForItem(item(name)); }
    QVETableCellView* cell(const QString& name) {
        return dynamic_cast<QVETableCellView*>(outline()->viewAtRow(row(name)));
    }
    // Sends the press straight to the viewport, which is enough for the section to note the
    // clicked row. No menu has to open, since command() reads contextualMenu() directly.
    void rightClick(int r) {
        const QPoint p = outline()->rectOfRow(r).center();
        QMouseEvent press(QEvent::MouseButtonPress, p, outline()->viewport()->mapToGlobal(p), Qt::RightButton,
                          Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(outline()->viewport(), &press);
    }
    // Finds an action by its "command" property and not by its visible title, going down into each
    // submenu before the next action. A name that is not in the menu gives null, so run() needs
    // one that is.
    QAction* command(const QString& name, QMenu* menu = nullptr) {
        for (QAction* a : (menu ? menu : section.contextualMenu())->actions()) {
            if (a->property("command").toString() == name) return a;
            if (a->menu())
                if (QAction* found = command(name, a->menu())) return found;
        }
        return nullptr;
    }
    // Asks the section's validation directly, so the answer follows the clicked rows and
    // pasteboard of this moment and not the state the action had when a menu was last shown.
    bool enabled(const QString& name) { return section.validateMenuItem(command(name)); }
    // Runs a command as the menu does, the undo group made by the event closed after it.
    void run(const QString& name) {
        undo->beginUndoGrouping();
        command(name)->trigger();
        undo->endUndoGrouping();
    }
};

TEST_F(Layers, ClickedRowsFollowTheRightClick) {
    outline()->selectRowIndexes({0, 1}, false);
    rightClick(2); // C, unselected: that row alone
    EXPECT_EQ(section.clickedRows(), QList<int>{2});
    EXPECT_TRUE(enabled("renameClickedRow"));
    // A right click outside the selection changes which rows a command acts on, but leaves the
    // selection as it was.
    EXPECT_EQ(outline()->selectedRowIndexes(), (QList<int>{0, 1}));
    rightClick(1); // one of the two selected: both
    EXPECT_EQ(section.clickedRows(), (QList<int>{0, 1}));
    // Renaming takes a single row, and the click on a selected row now stands for both.
    EXPECT_FALSE(enabled("renameClickedRow"));
}

TEST_F(Layers, SelectionSyncsHighlightsAndReloadsQuietly) {
    // With G open the rows are A, G, G1, G2, C, so index 2 below is G1 and the selection spans two
    // levels.
    outline()->expandItem(item("G"));
    outline()->selectRowIndexes({0, 2}, false);
    ASSERT_FALSE(reports.isEmpty());
    EXPECT_EQ(reports.last(), (QVariantList{item("A"), item("G1")}));
    EXPECT_EQ(section.selectedItems(), reports.last());
    // Goes over all rows, so a highlight left behind on an unselected row is caught as well.
    for (int r = 0; r < outline()->numberOfRows(); ++r)
        EXPECT_EQ(outline()->rowViewAtRow(r)->isHighlighted(), r == 0 || r == 2) << r;
    EXPECT_TRUE(section.groupButton()->isEnabled());

    reports.clear();
    section.reloadData();
    // The selection is kept over a reload without being reported, or each reload would look like a
    // click by the user.
    EXPECT_TRUE(reports.isEmpty());

    outline()->selectRowIndexes({}, false);
    // Clearing the selection is one report with an empty list, not silence and not one report for
    // each row.
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports.last().isEmpty());
    EXPECT_TRUE(section.selectedItems().isEmpty());
    EXPECT_FALSE(section.groupButton()->isEnabled());
}

TEST_F(Layers, SelectingANestedLayerOpensItsGroups) {
    auto deep = layer("Deep");
    QFNModelEditing::addModel(named("G1"), deep);
    // G1 has just become a parent and both G and G1 are closed. Selecting the new layer has to
    // open them from the outside in, as it has no row until both are open.
    section.reloadData();
    section.selectItems({QVESceneLayersSection::itemFor(deep)}, false);
    EXPECT_TRUE(outline()->isItemExpanded(item("G")));
    EXPECT_TRUE(outline()->isItemExpanded(item("G1")));
    EXPECT_EQ(section.selectedItems(), (QVariantList{QVESceneLayersSection::itemFor(deep)}));
}

TEST_F(Layers, RowsShowNameBadgeEyeAndWhetherTheAssetExists) {
    named("A")->setName(QString());
    named("C")->setLinkedType(1);
    // The link makes C a smart object row, and its name is the one the source calls missing just
    // below.
    named("C")->setLinkedName("lost");
    source.missingAssets = {"lost"};
    section.setHiddenModels({named("G")});
    section.reloadData();
    ASSERT_EQ(outline()->numberOfRows(), 3);
    // Taken by index, because A has lost its name and cell("A") would not find it.
    auto* a = dynamic_cast<QVETableCellView*>(outline()->viewAtRow(0));
    EXPECT_EQ(a->title(), "Untitled");
    // No link at all counts as a missing asset, as a layer linking a lost one.
    EXPECT_EQ(a->textField()->textColor(), QColor(Qt::red));
    EXPECT_EQ(cell("C")->textField()->textColor(), QColor(Qt::red));
    EXPECT_TRUE(cell("C")->isSmartObject());
    EXPECT_FALSE(cell("G")->isSmartObject());
    // Groups are set in bold, and a smart object without layers of its own is not.
    EXPECT_EQ(cell("G")->textField()->font(), QVEStyle::mediumBoldFont());
    EXPECT_EQ(cell("C")->textField()->font(), QVEStyle::mediumFont());
    EXPECT_FALSE(cell("G")->isLayerVisible());
    EXPECT_TRUE(cell("C")->isLayerVisible());
    // Being expandable depends on having sublayers: G has two, while C has none for all that it is
    // a smart object.
    EXPECT_TRUE(section.isItemExpandable(outline(), item("G")));
    EXPECT_FALSE(section.isItemExpandable(outline(), item("C")));
}

TEST_F(Layers, ALateThumbnailForAReusedRowIsIgnored) {
    // A copy, since the reload below adds further requests to the same list and the old completion
    // must still be callable afterwards.
    const auto first = source.pendingThumbnails.front(); // row 0, layer A
    ASSERT_EQ(first.first, named("A")->documentID());
    // Row 0 now shows another layer; the old answer arrives afterwards.
    QFNModelEditing::removeModel(model, named("A"));
    section.reloadData();
    QImage red(20, 20, QImage::Format_ARGB32);
    red.fill(Qt::red);
    first.second(red);
    // The late picture belongs to no row now, so all of them are checked and not just row 0, which
    // is the one it was asked for.
    for (int r = 0; r < outline()->numberOfRows(); ++r) {
        auto* c = dynamic_cast<QVETableCellView*>(outline()->viewAtRow(r));
        EXPECT_TRUE(c->imageView()->pixmap().isNull()) << r;
    }
    // The current answer lands.
    const auto latest = source.pendingThumbnails.back();
    latest.second(red);
    EXPECT_FALSE(cell(model->modelWithID(latest.first)->name())->imageView()->pixmap().isNull());
}

TEST_F(Layers, TheEyeHidesTheLayerAndReportsIt) {
    QVETableCellView* c = cell("C");
    // Sends the button's own action, the same path a click takes.
    c->visibleButton()->targetAction().send(c->visibleButton());
    EXPECT_TRUE(section.isHidden(named("C")));
    c->visibleButton()->targetAction().send(c->visibleButton());
    EXPECT_FALSE(section.isHidden(named("C")));
    // The value reported under "visibility" says whether the layer is now hidden: the first press
    // hides C and reports true, the second shows it and reports false.
    EXPECT_EQ(edits, (QStringList{"C visibility=true", "C visibility=false"}));
}

TEST_F(Layers, ARenameIsReportedInItsOwnUndoGroup) {
    // The editor's steps for the report (the name, then what follows from it) are one undo.
    QStringList undone;
    // Both undos are registered from within the report, while the section's delegate call is still
    // running. They end up in one group only if the section opens it before it reports and closes
    // it afterwards.
    onEdit = [&] {
        undo->registerUndo(&section, [&] { undone << "refresh"; });
        undo->registerUndo(&section, [&] { undone << "name"; });
    };
    QVETableCellView* c = cell("C");
    c->textField()->setText("Sky");
    c->titleUpdated().send(c);
    EXPECT_EQ(edits, QStringList{"C name=Sky"});
    EXPECT_EQ(undo->undoCount(), 1);
    undo->undo();
    // Undo runs the registered steps backwards, so the name, registered last, comes back before
    // the refresh that depends on it.
    EXPECT_EQ(undone, (QStringList{"name", "refresh"}));
    EXPECT_EQ(undo->undoCount(), 0);
}

TEST_F(Layers, MenuValidation) {
    // One situation: the rows selected first, the row right-clicked then, with -1 for a press
    // below the rows, and the commands that must be enabled or disabled after it.
    struct Case {
        const char* name;
        QList<int> selected;
        int clicked;
        QStringList on, off;
    };
    // Makes C a smart object for the last case. The other cases do not touch row 2, so they are
    // not affected.
    named("C")->setLinkedType(1);
    named("C")->setLinkedName("obj");
    // Duplicating, grouping and converting take one or several rows, renaming and copying
    // properties exactly one. A smart object among the rows rules out converting but not
    // duplicating.
    const std::vector<Case> cases = {
        {"no row clicked",
         {},
         -1,
         {},
         {"duplicateClickedLayers", "groupClickedLayers", "renameClickedRow", "copyPosition",
          "convertClickedLayersToSmartObject"}},
        {"one row",
         {},
         0,
         {"duplicateClickedLayers", "groupClickedLayers", "renameClickedRow", "copyRotation",
          "convertClickedLayersToSmartObject"},
         {}},
        {"two rows",
         {0, 1},
         1,
         {"duplicateClickedLayers", "groupClickedLayers", "convertClickedLayersToSmartObject"},
         {"renameClickedRow", "copyParallax", "copyAmbientAnimation"}},
        {"a smart object among them", {0, 2}, 2, {"duplicateClickedLayers"}, {"convertClickedLayersToSmartObject"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The selection has to be in place before the press, because the press decides between the
        // one row and the whole selection.
        outline()->selectRowIndexes(c.selected, false);
        if (c.clicked >= 0)
            rightClick(c.clicked);
        else {
            // At y 400 the point lies below the three rows but still inside the section, which is
            // 500 high.
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 400),
                              outline()->viewport()->mapToGlobal(QPoint(5, 400)), Qt::RightButton, Qt::RightButton,
                              Qt::NoModifier);
            QApplication::sendEvent(outline()->viewport(), &press);
        }
        for (const QString& name : c.on) EXPECT_TRUE(enabled(name)) << name.toStdString();
        for (const QString& name : c.off) EXPECT_FALSE(enabled(name)) << name.toStdString();
        // Nothing to paste yet, whatever is clicked.
        EXPECT_FALSE(enabled("pastePosition"));
    }
    QAction none;
    // An action without the "command" property names no command, so it is refused.
    EXPECT_FALSE(section.validateMenuItem(&none));
}

TEST_F(Layers, DuplicatesLandRightAfterTheirOriginalsInOneUndoStep) {
    outline()->expandItem(item("G"));
    // With G open the rows are A 0, G 1, G1 2, G2 3 and C 4. The two originals have different
    // parents, so each copy has to go after its own original and not after the last of them.
    outline()->selectRowIndexes({0, 3}, false); // A and G2
    rightClick(0);
    run("duplicateClickedLayers");
    EXPECT_EQ(shape(model), "A,A copy,G(G1,G2,G2 copy),C");
    // Set directly on the model, so no undo is registered. shape() now ends in an empty name, and
    // the copy of this layer is called " copy".
    named("C")->setName(QString());
    outline()->selectRowIndexes({}, false);
    rightClick(outline()->rowForItem(QVESceneLayersSection::itemFor(model->submodels().last())));
    run("duplicateClickedLayers");
    EXPECT_EQ(shape(model), "A,A copy,G(G1,G2,G2 copy),, copy");
    // The first undo takes back the second duplicate and the next one both copies of the first
    // run. The cleared name stays, as it never was on the undo stack.
    undo->undo();
    undo->undo();
    EXPECT_EQ(shape(model), "A,G(G1,G2),");
    // Redoes one step, the run that made two copies, and again both come back together.
    undo->redo();
    EXPECT_EQ(shape(model), "A,A copy,G(G1,G2,G2 copy),");
}

TEST_F(Layers, GroupingTakesTheFirstLayersPlace) {
    outline()->selectRowIndexes({1, 2}, false); // G and C
    rightClick(1);
    run("groupClickedLayers");
    // G was at index 1 and C at 2, so the group goes to 1 and takes both in, in their order. G
    // keeps its own sublayers.
    EXPECT_EQ(shape(model), "A,New Group(G(G1,G2),C)");
    const QVariant group = item("New Group");
    // The new group is opened and becomes the whole selection, so the next command acts on it and
    // not on the layers it took in.
    EXPECT_TRUE(outline()->isItemExpanded(group));
    EXPECT_EQ(section.selectedItems(), QVariantList{group});

    // A layer deeper inside the first one's parent stays where it is.
    auto g = named("G");
    // G1 can be selected here because selectItems() opens the groups around it first.
    section.selectItems({item("A"), item("G1")}, false);
    const QFNSceneLayerModelRef second = section.groupWithLayers({named("A"), named("G1")});
    ASSERT_TRUE(second);
    // A and G1 do not share a parent, so just A goes into the new group. The tree then has two
    // groups of the same name.
    EXPECT_EQ(shape(model), "New Group(A),New Group(G(G1,G2),C)");
}

TEST_F(Layers, GroupingThatWouldMakeACycleIsRefused) {
    // A group inside one of the layers it takes in.
    EXPECT_FALSE(section.groupWithLayers({named("G1"), named("G")}));
    EXPECT_EQ(shape(model), "A,G(G1,G2),C");
    // The root of an edited smart object, the only top row.
    auto root = layer("Object", {layer("Arm")});
    // Here the root itself is the one top row, unlike the scene, whose root has no row.
    source.root = root;
    formation.root = root;
    section.reloadData();
    outline()->selectRowIndexes({0}, false);
    rightClick(0);
    EXPECT_FALSE(enabled("groupClickedLayers"));
    EXPECT_FALSE(section.groupWithLayers({root}));
    // The button takes another way than the menu, so it is tried on its own and must refuse as
    // well.
    section.groupButtonPressed(nullptr);
    // shape() writes the sublayers of the model it is given, so "Arm" alone means that no group
    // came in below the root; the next check covers a group above it.
    EXPECT_EQ(shape(root), "Arm");
    EXPECT_FALSE(root->parentModel());
}

TEST_F(Layers, ConvertingSeveralRowsGroupsThemFirst) {
    outline()->selectRowIndexes({0, 2}, false);
    rightClick(0);
    // Several layers have no common model to convert, so they are grouped at the place of the
    // first one and the formation delegate is asked to convert that group.
    run("convertClickedLayersToSmartObject");
    EXPECT_EQ(formation.calls.last(), "convert New Group");
    EXPECT_EQ(shape(model), "New Group(A,C),G(G1,G2)");
    // With the selection cleared the click stands for G alone, which is converted as it is, with
    // no new group around it.
    outline()->selectRowIndexes({}, false);
    rightClick(outline()->rowForItem(item("G")));
    run("convertClickedLayersToSmartObject");
    EXPECT_EQ(formation.calls.last(), "convert G");
}

TEST_F(Layers, DeletingPrunesTheHiddenSetAndUndoShowsTheLayerAgain) {
    section.setHiddenModels({named("C")});
    outline()->selectRowIndexes({2}, false);
    // The button handler is called directly and not through run(), so the group has to be opened
    // here.
    undo->beginUndoGrouping();
    section.deleteButtonPressed(nullptr);
    undo->endUndoGrouping();
    EXPECT_EQ(shape(model), "A,G(G1,G2)");
    // C is dropped from the hidden set as soon as it leaves the tree. If it stayed, the undo would
    // bring back a layer that is hidden without the user having asked for it.
    EXPECT_TRUE(section.hiddenModels().isEmpty());
    undo->undo();
    EXPECT_EQ(shape(model), "A,G(G1,G2),C");
    EXPECT_TRUE(cell("C")->isLayerVisible());
    EXPECT_EQ(outline()->numberOfRows(), 3);
}

// The window may call back more than once. The null answer must add nothing, so the calls below
// show one "add" and not two.
TEST_F(Layers, TheAddButtonAddsWhatTheWindowMakes) {
    formation.window = [](std::function<void(const QFNSceneLayerModelRef&)> done) {
        done(nullptr);
        done(layer("Fresh"));
    };
    section.addButton()->targetAction().send(section.addButton());
    EXPECT_EQ(formation.calls, (QStringList{"window", "add Fresh"}));
    // With no layer selected the new one goes to the top of the scene.
    EXPECT_EQ(shape(model), "Fresh,A,G(G1,G2),C");
}

TEST_F(Layers, IndexesAndSiblings) {
    QFNModelSet top{named("A")};
    // Without a set the answer is the layer's index under its own parent: G2 follows G1, so 1.
    EXPECT_EQ(QVESceneLayersSection::indexOfLayer(named("G2"), nullptr), 1);
    auto loose = layer("Loose");
    // A layer without a parent has no such index and gives 0. A set that does not hold it leaves
    // it at 0, and one that does moves it to 1.
    EXPECT_EQ(QVESceneLayersSection::indexOfLayer(loose, nullptr), 0);
    EXPECT_EQ(QVESceneLayersSection::indexOfLayer(loose, &top), 0);
    QFNModelSet withLoose{loose};
    EXPECT_EQ(QVESceneLayersSection::indexOfLayer(loose, &withLoose), 1);
    EXPECT_TRUE(QVESceneLayersSection::layersAreSiblings({named("A"), named("C")}));
    EXPECT_FALSE(QVESceneLayersSection::layersAreSiblings({named("A"), named("G1")}));
    // An empty list has no common parent, so it does not count as siblings.
    EXPECT_FALSE(QVESceneLayersSection::layersAreSiblings({}));
}

TEST_F(Layers, WithoutADataSourceThereAreNoRows) {
    section.setHiddenModels({named("A")});
    section.setDataSource(nullptr);
    section.reloadData();
    EXPECT_EQ(outline()->numberOfRows(), 0);
    // Without a source no layer is in a tree, so the hidden set is emptied along with the rows.
    EXPECT_TRUE(section.hiddenModels().isEmpty());
}

TEST_F(Layers, HiddenLayersStayHiddenWhileInTheTreeAndAreForgottenOnceOut) {
    section.setHiddenModels({named("A"), named("G1"), named("G2")});
    section.reloadData();
    // The reload keeps the order in which the layers were handed over, nested ones included.
    EXPECT_EQ(section.hiddenModels(), (QList<QFNModelRef>{named("A"), named("G1"), named("G2")}));
    // Out of its group alone, and out with its group.
    const QFNModelRef g2 = named("G2");
    QFNModelEditing::removeModel(named("G"), g2);
    section.reloadData();
    EXPECT_EQ(section.hiddenModels(), (QList<QFNModelRef>{named("A"), named("G1")}));
    const QFNModelRef g1 = named("G1");
    // Takes out G and leaves G1 hanging in it, so G1 still has a parent. The section must judge by
    // whether a layer can be reached from the root, and not by whether it has a parent.
    QFNModelEditing::removeModel(model, named("G"));
    section.reloadData();
    EXPECT_EQ(section.hiddenModels(), QList<QFNModelRef>{named("A")});
    EXPECT_FALSE(section.isHidden(g1));
}

// Rows whose thumbnails the source answers at once, at twice the size they show, as
// the editor answers on a screen of scale 1.
struct Thumbnails : Layers {
    struct Pictures : Source {
        QHash<QString, QImage> images;
        // Answers before the request returns, so the pictures are in place when reloadData() is
        // done. A layer without an entry gets a null image.
        void requestThumbnailForModel(const QFNModelRef& m, qint64, bool,
                                      const std::function<void(const QImage&)>& completion) override {
            completion(images.value(m->documentID()));
        }
    } pictures;
    // Pictures drawn by the thumbnails' labels themselves.
    struct LabelPaints : QObject {
        QSet<QObject*> labels;
        int count = 0;
        // Installed on the application, so it sees the events of all objects and has to pick out
        // the labels. Returning false lets the paint go on to the label; true would swallow it and
        // leave the picture undrawn.
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Paint && labels.contains(watched)) ++count;
            return false;
        }
    } labelPaints;

    Thumbnails() {
        // The pictures have to be there before the reload below, which asks for them at once. G
        // stays closed, so its sublayers need none.
        for (const char* name : {"A", "G", "C"}) pictures.images.insert(named(name)->documentID(), filled(Qt::green));
        pictures.root = model;
        section.setDataSource(&pictures);
        section.reloadData();
        for (int r = 0; r < outline()->numberOfRows(); ++r)
            labelPaints.labels.insert(dynamic_cast<QVETableCellView*>(outline()->viewAtRow(r))->imageView());
        qApp->installEventFilter(&labelPaints);
    }
    static QImage filled(QColor color) {
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(color);
        return image;
    }
    // Draws the viewport as it would appear on screen, and so triggers the very paints that
    // labelPaints counts.
    QImage painted() {
        QImage image(outline()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        outline()->viewport()->render(&image);
        return image;
    }
    // Reads the middle of the thumbnail, mapped from the label to the viewport, since the image
    // covers the viewport and not the row.
    QColor thumbnailColor(const QImage& image, const QString& name) {
        QLabel* label = cell(name)->imageView();
        return image.pixelColor(label->mapTo(outline()->viewport(), label->rect().center()));
    }
};

TEST_F(Thumbnails, AReloadThatChangesNoPictureDrawsNoPictureAgain) {
    EXPECT_EQ(thumbnailColor(painted(), "G"), QColor(Qt::green));
    const int first = labelPaints.count;
    ASSERT_GT(first, 0); // the pictures are drawn rescaled, by their labels
    // A pixmap's cache key changes when another picture is set, so an equal key after the reload
    // means that the label kept the one it had.
    const qint64 shown = cell("G")->imageView()->pixmap().cacheKey();
    section.reloadData();
    const QImage again = painted();
    // The second rendering shows the green picture without one more paint by a label, so it comes
    // from what was drawn the first time.
    EXPECT_EQ(labelPaints.count, first);
    EXPECT_EQ(cell("G")->imageView()->pixmap().cacheKey(), shown);
    EXPECT_EQ(thumbnailColor(again, "G"), QColor(Qt::green));
}

TEST_F(Thumbnails, AChangedPictureOrNameShowsAfterTheReload) {
    // Draws the old pictures first, so there is something stale that the reload has to replace.
    painted();
    pictures.images.insert(named("G")->documentID(), filled(Qt::red));
    named("C")->setName("Renamed");
    section.reloadData();
    // G must be drawn anew while A keeps its picture, so a change in one row neither gets lost nor
    // spills over into another.
    const QImage image = painted();
    EXPECT_EQ(thumbnailColor(image, "G"), QColor(Qt::red));
    EXPECT_EQ(thumbnailColor(image, "A"), QColor(Qt::green));
    EXPECT_EQ(cell("Renamed")->title(), "Renamed");
}

} // namespace

// ---- Copy and paste of property groups ----

namespace {

struct Pasting : Layers {
    // The pasteboard is shared and outlives a test, so it is cleared before and after. Otherwise a
    // group copied in one test would enable pasting in the next.
    Pasting() { QVEModelKeySets::vistamoPasteboard().clearContents(); }
    ~Pasting() override { QVEModelKeySets::vistamoPasteboard().clearContents(); }
    // The property setters belong to the scene layer class, so the plain model has to be cast
    // first.
    QFNSceneLayerModelRef layerNamed(const QString& name) {
        return std::dynamic_pointer_cast<QFNSceneLayerModel>(named(name));
    }
};

} // namespace

TEST_F(Pasting, EachGroupGoesFromOneLayerToTheClickedLayersByItsOwnKeys) {
    auto a = layerNamed("A");
    a->setScaledLocation({12, 34});
    a->setReferencePoint({0.25, 0.75});
    auto c = layerNamed("C");
    c->setMomentOfInertia(5);
    c->setAngleMinimum(-0.5);
    c->setAngleLimitExceedingBehaviorName("bounce");
    rightClick(row("A"));
    run("copyPosition");
    rightClick(row("C"));
    // The rotation is copied after the position and must not push it out: each group lies on the
    // pasteboard under its own type, so both can be pasted afterwards while the parallax, which
    // was not copied, cannot.
    run("copyRotation");
    EXPECT_TRUE(enabled("pastePosition"));
    EXPECT_TRUE(enabled("pasteRotation"));
    EXPECT_FALSE(enabled("pasteParallax"));

    // Both rows are selected, one of them the source itself, and the click on C makes the paste go
    // to both.
    outline()->selectRowIndexes({row("A"), row("C")}, false);
    rightClick(row("C"));
    run("pasteRotation");
    // Each value once per clicked layer; the edit entry negates what it gets for the inertia.
    EXPECT_TRUE(edits.contains("A momentOfInertia=-5"));
    EXPECT_TRUE(edits.contains("C momentOfInertia=-5"));
    // This value goes through unchanged, unlike the inertia, so the change of sign is a matter of
    // that one key.
    EXPECT_TRUE(edits.contains("A angleMinimum=-0.5"));
    EXPECT_TRUE(edits.contains("A angleLimitExceedingBehaviorName=bounce"));
    EXPECT_TRUE(edits.filter("scaledLocation").isEmpty()) << "only the rotation group";

    edits.clear();
    outline()->selectRowIndexes({}, false);
    rightClick(row("C"));
    run("pastePosition");
    // A point is pasted as two edits, one for each coordinate: {12, 34} gives X 12 and Y 34.
    EXPECT_TRUE(edits.contains("C scaledLocationX=12"));
    EXPECT_TRUE(edits.contains("C scaledLocationY=34"));
    EXPECT_TRUE(edits.contains("C referencePointY=0.75"));
    EXPECT_TRUE(edits.filter(QRegularExpression("^A ")).isEmpty());
}

TEST_F(Pasting, ForeignKeysAndValuesOfTheWrongTypeChangeNothing) {
    // The first three keys do not belong to the position group, and the last two do but hold a
    // text and a list. The paste has to drop the former by key and the latter by type.
    const QVariantMap planted = {{"documentID", "stolen"},
                                 {"name", "renamed"},
                                 {"linkedName", "elsewhere"},
                                 {"scaledLocationX", "not a number"},
                                 {"scaledLocationPhoneXActive", QVariantList{1}}};
    QVEModelKeySets::vistamoPasteboard().setData(foundation::PropertyList::write(planted),
                                                 QVESceneLayerPositionPropertiesPasteboardType);
    // Validation asks whether the data can be read as a dictionary, not whether its entries are of
    // use, so the command is enabled even though the paste will report nothing.
    EXPECT_TRUE(enabled("pastePosition"));
    rightClick(row("C"));
    run("pastePosition");
    EXPECT_TRUE(edits.isEmpty()) << edits.join('\n').toStdString();

    // Not a dictionary at all.
    QVEModelKeySets::vistamoPasteboard().setData("garbage", QVESceneLayerPositionPropertiesPasteboardType);
    EXPECT_FALSE(enabled("pastePosition"));
    // The command is run although it is disabled, so the paste itself has to cope with unreadable
    // data.
    run("pastePosition");
    EXPECT_TRUE(edits.isEmpty());
}

// ---- Drag and drop ----

namespace {

struct Dragging : Layers {
    // Notes each import as file names, target name and index, with "-" for a null target, and
    // uploads nothing.
    struct Uploads : Formation {
        QList<std::tuple<QStringList, QString, qsizetype>> uploads;
        void uploadLayerURLs(const QList<QUrl>& urls, const QFNModelRef& to, qsizetype index) override {
            QStringList names;
            for (const QUrl& url : urls) names << url.fileName();
            uploads.append({names, to ? to->name() : QString("-"), index});
        }
    } uploading;

    Dragging() {
        uploading.root = model;
        uploading.section = &section;
        uploading.undo = undo;
        // Replaces the delegate that the base constructor set, so drops reach uploading, while the
        // base's own formation gets no more calls.
        section.setLayerFormationDelegate(&uploading);
    }
    // A row drag of these layers, as the list starts it.
    std::unique_ptr<QMimeData> drag(const QStringList& names) {
        QVariantList items;
        for (const QString& name : names) items << item(name);
        auto mime = std::make_unique<QMimeData>();
        auto pasteboard = appkit::Pasteboard::forMimeData(mime.get());
        // Writing the items also makes the section remember them as its pending drag. A later drop
        // is checked against that, so a new drag() replaces the one before.
        EXPECT_TRUE(section.writeItems(outline(), items, *pasteboard));
        QVEListView::markAsLocalDrag(mime.get());
        return mime;
    }
    std::unique_ptr<QMimeData> files(const QStringList& paths) {
        auto mime = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        // The paths need not exist, as the drop decides by the URLs and does not open the files.
        for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
        mime->setUrls(urls);
        return mime;
    }
};

} // namespace

TEST_F(Dragging, RowsMoveInRowOrderWhereverTheyGoAndUndoInOneStep) {
    struct Case {
        QStringList dragged;
        QString into; // empty: the top level
        qsizetype index;
        QString shape;
    };
    // The index counts the rows as they are before the move, dragged ones included. Taking A and G
    // to 3 removes two layers ahead of that place, so they go in at 1, behind C. Taking G1 and A
    // to 3 removes just A there, so they go in at 2. An index of -1 puts them first in the group,
    // as 0 does.
    const Case cases[] = {
        {{"A", "C"}, "G", 0, "G(A,C,G1,G2)"}, {{"A", "C"}, "G", -1, "G(A,C,G1,G2)"},
        {{"A", "G"}, "", 3, "C,A,G(G1,G2)"}, // towards the end of their own parent
        {{"G1", "A"}, "", 3, "G(G2),C,G1,A"}, {{"C", "A"}, "", 0, "C,A,G(G1,G2)"}, // in the order handed over
        {{"G2"}, "G", 0, "A,G(G2,G1),C"},
    };
    const QString before = shape(model);
    for (const Case& c : cases) {
        auto mime = drag(c.dragged);
        EXPECT_TRUE(section.acceptDrop(mime.get(), c.into.isEmpty() ? nullptr : named(c.into), c.index));
        EXPECT_EQ(shape(model), c.shape) << c.dragged.join(',').toStdString();
        // An accepted drop ends the pending drag, so the same rows cannot be moved again by a
        // later one.
        EXPECT_TRUE(section.draggingItems().isEmpty());
        // No group was opened here, so the section has to wrap the whole move in one. The undo
        // also restores the tree for the next case.
        undo->undo();
        EXPECT_EQ(shape(model), before) << "one step";
    }
}

TEST_F(Dragging, DropsIntoADraggedLayerItsSubtreeOrASmartObjectAreRefused) {
    const QString before = shape(model);
    for (const QString& target : {QString("G"), QString("G1")}) {
        // G is dragged itself and G1 lies inside it. A alone could go to neither conflict, but the
        // drop is refused as a whole and A does not move either.
        auto mime = drag({"G", "A"});
        EXPECT_EQ(section.dropOperationFor(mime.get(), named(target)), QVESceneLayersSection::DropNone)
            << target.toStdString();
        EXPECT_FALSE(section.acceptDrop(mime.get(), named(target), 0));
    }
    named("C")->setLinkedType(1);
    named("C")->setLinkedName("owl");
    auto mime = drag({"A"});
    EXPECT_EQ(section.dropOperationFor(mime.get(), named("C")), QVESceneLayersSection::DropNone);
    // A linked layer takes neither rows nor files, so the refusal depends on the target and not on
    // what is dragged.
    EXPECT_EQ(section.dropOperationFor(files({"/tmp/x.png"}).get(), named("C")), QVESceneLayersSection::DropNone);
    EXPECT_EQ(section.dropOperationFor(mime.get(), named("G")), QVESceneLayersSection::DropMove);
    // A null target is the top level, which is open to rows.
    EXPECT_EQ(section.dropOperationFor(mime.get(), nullptr), QVESceneLayersSection::DropMove);
    EXPECT_EQ(shape(model), before);
}

TEST_F(Dragging, ARowDragCarriesATokenNotTheLayersAndOnlyItsOwnDragMovesRows) {
    auto mime = drag({"A"});
    // The payload must be there but without the class name, which an archive of the models would
    // contain.
    const QByteArray payload = mime->data(appkit::Pasteboard::mimeTypeFor(QVETableViewRowIndexes));
    EXPECT_FALSE(payload.isEmpty());
    EXPECT_FALSE(payload.contains("QFNSceneLayerModel")) << "no archived models";
    // Another list's drag (its own token) while this one's is pending moves nothing.
    QVESceneLayersSection other;
    other.setDataSource(&source);
    other.reloadData();
    auto foreign = std::make_unique<QMimeData>();
    // Has the other section write its own drag of a layer from the same scene. The data has the
    // right type and the local mark, so the token is all that is left to tell it apart.
    other.writeItems(other.outlineView(), {item("C")}, *appkit::Pasteboard::forMimeData(foreign.get()));
    QVEListView::markAsLocalDrag(foreign.get());
    const QString before = shape(model);
    EXPECT_FALSE(section.acceptDrop(foreign.get(), named("G"), 0));
    EXPECT_EQ(shape(model), before);
}

TEST_F(Dragging, AFileDropAfterARowDragEndedElsewhereImportsInReverseOrder) {
    auto rows = drag({"A"});
    // Forgets the pending rows. If they stayed pending, the file drop that follows could be
    // mistaken for the end of that drag.
    section.draggingSessionEnded(outline()); // dropped outside the list
    EXPECT_EQ(section.dropOperationFor(files({"/tmp/a.png"}).get(), named("G")), QVESceneLayersSection::DropLink);
    // The two files go to the delegate in one call, last one first, with target and index passed
    // on unchanged, even though 3 is beyond the two layers in G.
    EXPECT_TRUE(section.acceptDrop(files({"/tmp/a.png", "/tmp/b.csv"}).get(), named("G"), 3));
    ASSERT_EQ(uploading.uploads.size(), 1);
    EXPECT_EQ(std::get<0>(uploading.uploads.first()), (QStringList{"b.csv", "a.png"}));
    EXPECT_EQ(std::get<1>(uploading.uploads.first()), "G");
    EXPECT_EQ(std::get<2>(uploading.uploads.first()), 3);
    // File data without any URL has nothing to import, so the drop is refused.
    EXPECT_FALSE(section.acceptDrop(files({}).get(), nullptr, 0));
}

TEST_F(Dragging, TheDropPlaceFollowsThePointerWithinARow) {
    outline()->expandItem(item("G"));
    const int g1 = row("G1");
    const QRect r = outline()->rectOfRow(g1);
    const auto place = [&](int y) { return section.dropPlaceFor(g1, QPoint(r.center().x(), y)); };
    // Near the top edge the place is before the row, so it is in the parent G at G1's own index,
    // 0. At the bottom edge it is after the row, at 1.
    EXPECT_EQ(place(r.top() + 1).item, named("G"));
    EXPECT_EQ(place(r.top() + 1).childIndex, 0);
    EXPECT_EQ(place(r.bottom()).childIndex, 1);
    EXPECT_EQ(place(r.center().y()).item, named("G1"));
    // In the middle the layer itself is the target, and -1 says that no place among its sublayers
    // was chosen.
    EXPECT_EQ(place(r.center().y()).childIndex, -1);
    EXPECT_EQ(section.dropPlaceFor(-1, {}).item, nullptr);
    // Off the rows the place is the end of the top level: a null parent and index 3, after A, G
    // and C.
    EXPECT_EQ(section.dropPlaceFor(-1, {}).childIndex, 3);
}
