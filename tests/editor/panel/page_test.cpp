#include "panel_fixture.h"

#include <platform/foundation/userdefaults.h>
#include <editor/hub/QVEEditorViewController.h>
#include <editor/project/QVEProjectDocument.h>
#include <editor/widgets/lists/QVETableCellView.h>

#include <gtest/gtest.h>

#include <QApplication>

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
        foundation::UserDefaults::setStandard(foundation::UserDefaults::inMemory());
        document->assetManager()->addScene(model);
        QVEEditorViewController::setChildViewFactory([this](QWidget* page) {
            QVEEditorViewController::ChildViews views;
            views.panel = panel = QVEPanelView::forEditor(page);
            return views;
        });
        hub = new QVEEditorViewController;
        QVEEditorViewController::setChildViewFactory({});
        // The window's, which the sections use too.
        undo = foundation::UndoManager::forWindow(hub->window());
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
        QApplication::processEvents();
        QStringList out;
        QVEOutlineView* outline = layers()->outlineView();
        for (int row = 0; row < outline->numberOfRows(); ++row) {
            auto* cell = dynamic_cast<QVETableCellView*>(outline->viewAtRow(row));
            const QString indent(outline->levelForRow(row), '-');
            out << indent + (cell ? cell->title() : QStringLiteral("?"));
        }
        return out;
    }
};

TEST_F(Page, RowsFollowEveryEditAndItsUndo) {
    EXPECT_EQ(shown(), (QStringList{"A", "B", "C", "D", "E"}));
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
    EXPECT_EQ(shown(), (QStringList{"A", "B", "New Group", "E"}));
    layers()->outlineView()->expandItem(QVESceneLayersSection::itemFor(model->modelNamed("New Group")));
    EXPECT_EQ(shown(), (QStringList{"A", "B", "New Group", "-C", "-D", "E"}));
    EXPECT_TRUE(document->isDocumentEdited());
}

} // namespace
