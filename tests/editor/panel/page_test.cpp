/*
 * Drives the panel on a live editor controller and checks that an edit shows up in the scene
 * model, in the section's rows and on the undo stack. The fixture puts a scene into a project
 * document, catches the panel made by the controller's child view factory, and takes the undo
 * manager of the controller's window. Tests edit through a section or the controller, then compare
 * the model with the row titles. The last test goes on to write the document and read it back.
 */
#include "panel_fixture.h"

#include <platform/foundation/userdefaults.h>
#include <library/runtime/QFNEvent.h>
#include <library/runtime/QFNRuntimeClasses.h>
#include <editor/hub/QVEEditorViewController.h>
#include <editor/interaction/QVEEventRuleEditing.h>
#include <editor/panel/QVEEventSection.h>
#include <editor/project/QVEProjectDocument.h>
#include <editor/widgets/controls/QVETextField.h>
#include <editor/widgets/lists/QVETableCellView.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include <tests/support/openproject.h>

using namespace panel_fixture;

namespace {

// The panel on a real editor page: the Layers section's edits go through the editor.
struct Page : ::testing::Test {
    QFNSceneModelRef model = scene({layer("A"), layer("B"), layer("C"), layer("D"), layer("E")});
    std::shared_ptr<QVEProjectDocument> document = QVEProjectDocument::make();
    QVEEditorViewController* hub = nullptr;
    QVEPanelView* panel = nullptr;
    std::shared_ptr<foundation::UndoManager> undo;

    Page() {
        // An in-memory store is installed before the hub exists, so its settings neither come from
        // nor reach the real one. The destructor deletes the hub first and takes the store away
        // afterwards.
        foundation::UserDefaults::setStandard(foundation::UserDefaults::inMemory());
        document->assetManager()->addScene(model);
        QVEEditorViewController::setChildViewFactory([this](QWidget* page) {
            QVEEditorViewController::ChildViews views;
            views.panel = panel = QVEPanelView::forEditor(page);
            return views;
        });
        hub = new QVEEditorViewController;
        // The factory is a static hook whose lambda holds this fixture, so it is cleared once the
        // hub is built. The hub therefore has to call it while being constructed, or panel would
        // stay null.
        QVEEditorViewController::setChildViewFactory({});
        // The window's, which the sections use too.
        undo = foundation::UndoManager::forWindow(hub->window());
        // Without grouping by event, edits made in one pass of the event loop stay separate steps.
        // The tests rely on this when they undo one step at a time.
        undo->setGroupsByEvent(false);
        hub->resize(1000, 700);
        hub->show();
        hub->setProject(document);
    }
    ~Page() override {
        delete hub;
        foundation::UserDefaults::setStandard(nullptr);
    }
    QVESceneLayersSection* layers() { return panel->layersList(); }
    // What the rows show, as the author reads them.
    QStringList shown() {
        // Pending events run first, so that a refresh queued by the last edit is in the rows
        // before they are read.
        QApplication::processEvents();
        QStringList out;
        QVEOutlineView* outline = layers()->outlineView();
        for (int row = 0; row < outline->numberOfRows(); ++row) {
            auto* cell = dynamic_cast<QVETableCellView*>(outline->viewAtRow(row));
            // The nesting level becomes leading dashes: a layer C one level down reads "-C".
            const QString indent(outline->levelForRow(row), '-');
            out << indent + (cell ? cell->title() : QStringLiteral("?"));
        }
        return out;
    }
};

// A property edit redraws the edited layer's row alone: the selection stays, and rows
// of other layers are left as they are (here a name changed behind the list's back).
TEST_F(Page, APropertyEditRefreshesItsOwnRowOnly) {
    EXPECT_EQ(shown(), (QStringList{"A", "B", "C", "D", "E"}));
    layers()->outlineView()->selectRowIndexes({3}, false);
    model->submodels().at(1)->setName(QStringLiteral("B renamed"));
    model->submodels().at(2)->setName(QStringLiteral("C renamed"));
    // C's row is redrawn and picks up its new name from the model. B was renamed the same way but
    // keeps its old title, which shows that its row was not touched.
    hub->editorChildViewUpdatedValue(nullptr, 0.5, QStringLiteral("alpha"), model->submodels().at(2));
    EXPECT_EQ(shown(), (QStringList{"A", "B", "C renamed", "D", "E"}));
    EXPECT_EQ(layers()->outlineView()->selectedRowIndexes(), QList<int>{3});
}

TEST_F(Page, RowsFollowEveryEditAndItsUndo) {
    EXPECT_EQ(shown(), (QStringList{"A", "B", "C", "D", "E"}));
    // Rows 2 and 3 are C and D; the new group takes their place between B and E.
    layers()->outlineView()->selectRowIndexes({2, 3}, false);
    layers()->groupButtonPressed(nullptr);
    EXPECT_EQ(shape(model), "A,B,New Group(C,D),E");
    EXPECT_EQ(shown(), (QStringList{"A", "B", "New Group", "-C", "-D", "E"}));
    // Filling the group is one step, making it (first in the scene) another.
    undo->undo();
    EXPECT_EQ(shape(model), "New Group,A,B,C,D,E");
    EXPECT_EQ(shown(), (QStringList{"New Group", "A", "B", "C", "D", "E"}));
    undo->undo();
    EXPECT_EQ(shown(), (QStringList{"A", "B", "C", "D", "E"}));
    undo->redo();
    undo->redo();
    EXPECT_EQ(shape(model), "A,B,New Group(C,D),E");
    // Redo brings the group's row back collapsed: the model holds C and D inside it, but they have
    // no rows until the item is expanded.
    EXPECT_EQ(shown(), (QStringList{"A", "B", "New Group", "E"}));
    layers()->outlineView()->expandItem(QVESceneLayersSection::itemFor(model->modelNamed("New Group")));
    EXPECT_EQ(shown(), (QStringList{"A", "B", "New Group", "-C", "-D", "E"}));
    EXPECT_TRUE(document->isDocumentEdited());
}

// Renaming a rule from its row is an edit of the scene: stored, undone, saved.
TEST_F(Page, ARuleRenamedFromItsRowIsStoredUndoneAndSaved) {
    QFNRegisterRuntimeClasses();
    auto tap = std::make_shared<QFNEventRule>(&QFNTapEvent::staticMetaObject);
    const QString pressed = model->modelNamed("A")->documentID();
    QVEEventRuleEditing::setTriggerID(*tap, pressed);
    model->setEventRules(QFNEventRuleSet{tap});
    QVEEventSection* events = panel->eventList();
    panel->setCurrentIndex(int(panel->sections().indexOf(events)));
    events->reloadData();
    QVEOutlineView* outline = events->outlineView();
    // Looks the cell up anew on each call, since an edit may rebuild the rows and leave an earlier
    // pointer stale. The rule sits below its trigger's item, which has to be expanded before the
    // rule has a row.
    const auto ruleCell = [&] {
        QApplication::processEvents();
        outline->expandItem(QVEEventSection::triggerItem("", pressed));
        return dynamic_cast<QVETableCellView*>(outline->viewAtRow(outline->rowForItem(foundation::boxObject(tap))));
    };
    ASSERT_TRUE(ruleCell());
    EXPECT_EQ(ruleCell()->title(), "Tap 1");

    ruleCell()->editTitle();
    ruleCell()->textField()->setText("  Roar ");
    // Sending the signal by hand commits the text as the end of typing would. The name is stored
    // trimmed: "  Roar " becomes "Roar".
    ruleCell()->titleUpdated().send(ruleCell());
    EXPECT_EQ(tap->name(), "Roar");
    EXPECT_EQ(ruleCell()->title(), "Roar");
    EXPECT_TRUE(document->isDocumentEdited());
    undo->undo();
    // The stored name is empty again, so "Tap 1" is a title made up for display and never becomes
    // the rule's name.
    EXPECT_TRUE(tap->name().isEmpty());
    EXPECT_EQ(ruleCell()->title(), "Tap 1");
    undo->redo();
    EXPECT_EQ(ruleCell()->title(), "Roar");

    // Cleared, the row shows its default title again.
    ruleCell()->textField()->setText("");
    ruleCell()->titleUpdated().send(ruleCell());
    EXPECT_EQ(ruleCell()->title(), "Tap 1");
    // Takes back the clearing, so that "Roar" is the name written to the file below.
    undo->undo();

    QTemporaryDir folder;
    const QString book = folder.filePath("Book.pmp");
    ASSERT_FALSE(document->writeSafelyToURL(QUrl::fromLocalFile(book)));
    const auto reread = openProject(book)->assetManager()->sceneForID(model->documentID());
    ASSERT_TRUE(reread);
    ASSERT_EQ(reread->eventRules().size(), 1);
    EXPECT_EQ(reread->eventRules().at(0)->name(), "Roar");
}

} // namespace
