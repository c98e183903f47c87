// The New Action window as the author meets it: the Actions section's add button opens it
// over the project window, the author names the action, picks a kind and layers, and the
// action arrives in the scene with its two keyframes, as one undo step.

#include <platform/foundation/undomanager.h>
#include <platform/foundation/userdefaults.h>
#include <library/model/QFNAnimation.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>
#include <editor/animation/QVEAnimationAffectedLayersControl.h>
#include <editor/animation/QVECreateActionWindow.h>
#include <editor/hub/QVEEditorViewController.h>
#include <editor/panel/QVEAnimationsSection.h>
#include <editor/panel/QVEPanelView.h>
#include <editor/project/QVEProjectDocument.h>
#include <editor/widgets/controls/QVERadioButton.h>
#include <library/desktop/QFNDesktopLibrary.h>
#include <library/desktop/QFNModelEditing.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

// Builds a layer in memory. Children go in through QFNModelEditing::addModel in the order given,
// so layer("Trees", {layer("Oak")}) makes a group with one layer inside, and layer("Sun") a plain
// one.
QFNSceneLayerModelRef layer(const QString& name, const QList<QFNSceneLayerModelRef>& children = {}) {
    auto made = std::make_shared<QFNSceneLayerModel>();
    made->setName(name);
    for (const auto& child : children) QFNModelEditing::addModel(made, child);
    return made;
}

// A project window over one scene that holds the group Trees, with Oak inside it, and the plain
// layer Sun. Tests go through the panel's add button, so the window is reached by the same path as
// in the program: panel, hub, window maker, window.
class NewAction : public ::testing::Test {
protected:
    // The order counts: the defaults and the scene are in place before the hub exists, and both
    // factories are set before it is made, because the hub takes its panel and its window from
    // them.
    void SetUp() override {
        QFNDesktopLibrary::install();
        foundation::UserDefaults::setStandard(foundation::UserDefaults::inMemory());
        QFNModelEditing::addModel(scene, trees);
        QFNModelEditing::addModel(scene, sun);
        document->assetManager()->addScene(scene);
        // Set for this one hub and cleared as soon as it is made. It captures the fixture, so a
        // hub made later by another test must not find it.
        QVEEditorViewController::setChildViewFactory([this](QWidget* page) {
            QVEEditorViewController::ChildViews views;
            views.panel = panel = QVEPanelView::forEditor(page);
            return views;
        });
        // As the program does: one window per page, kept for the next time.
        QVEEditorViewController::setCreateActionWindowMaker([this](QVEEditorViewController* page) {
            window = new QVECreateActionWindow(page);
            // The closure can outlive the window. The QPointer turns null when the window is
            // deleted, and a late call then does nothing.
            QPointer<QVECreateActionWindow> shown = window;
            return [shown](const QString& name, const QList<QFNModelRef>& layers,
                           std::function<void(const QFNAnimationRef&)> completion) {
                if (!shown) return;
                // One window serves every call, so the name and the layers on offer are replaced
                // before it is shown.
                shown->setActionName(name);
                shown->setPossibleAffectedLayersModels(layers);
                shown->showWindowWithCompletion(std::move(completion));
            };
        });
        hub = new QVEEditorViewController;
        QVEEditorViewController::setChildViewFactory({});
        undo = foundation::UndoManager::forWindow(hub->window());
        // Without grouping by event, an undo group ends where the editor's code ends it and not at
        // some pass of the event loop, so one undo() takes back one operation.
        undo->setGroupsByEvent(false);
        hub->setGeometry(200, 100, 1200, 800);
        hub->show();
        hub->setProject(document);
        hub->setModel(scene);
        QApplication::processEvents();
    }
    // The hub goes first, while the defaults are still there. The window maker captures this
    // fixture and is cleared for the next test.
    void TearDown() override {
        delete hub;
        QVEEditorViewController::setCreateActionWindowMaker({});
        foundation::UserDefaults::setStandard(nullptr);
    }
    void open() {
        panel->animationsList()->addButtonPressed(nullptr);
        QApplication::processEvents();
        ASSERT_TRUE(window);
        ASSERT_TRUE(window->isVisible());
    }
    // Chooses a layer as the author would. findText gives -1 for a name that is not offered, and
    // entry 0 is not a layer, so both fail here. setCurrentIndex alone does not emit activated,
    // which Qt keeps for a user's choice, so it is emitted by hand.
    void pick(const QString& name) {
        QComboBox* picker = window->affectedLayersControl()->picker();
        const int index = picker->findText(name);
        ASSERT_GT(index, 0) << name.toStdString();
        picker->setCurrentIndex(index);
        emit picker->activated(index);
    }
    // Layout requests climb one widget per pass of the queue.
    static void settle() {
        for (int pass = 0; pass < 4; ++pass) QApplication::processEvents();
    }
    // Names in the control's own order, which the tests compare as well as the contents.
    QStringList chosen() const {
        QStringList out;
        for (const auto& l : window->affectedLayersControl()->affectedLayers()) out << l->name();
        return out;
    }

    // The cast holds because trees is built with one scene layer as its child.
    QFNSceneLayerModelRef oak() const {
        return std::static_pointer_cast<QFNSceneLayerModel>(trees->submodels().first());
    }

    QFNSceneLayerModelRef trees = layer("Trees", {layer("Oak")});
    QFNSceneLayerModelRef sun = layer("Sun");
    std::shared_ptr<QFNSceneModel> scene = std::make_shared<QFNSceneModel>();
    std::shared_ptr<QVEProjectDocument> document = QVEProjectDocument::make();
    QVEEditorViewController* hub = nullptr;
    QVEPanelView* panel = nullptr;
    // Set by the window maker during SetUp or at the first open(). It turns null by itself if the
    // window is deleted.
    QPointer<QVECreateActionWindow> window;
    std::shared_ptr<foundation::UndoManager> undo;
};

TEST_F(NewAction, AnOpacityActionIsMadeOnlyForPlainLayersAndArrivesWithItsKeyframes) {
    open();
    // Over the project window, not in the screen's corner.
    EXPECT_LE((window->frameGeometry().center() - hub->window()->frameGeometry().center()).manhattanLength(), 2);
    EXPECT_EQ(window->actionNameTextField()->text(), "Animation 1");
    // Sorted by name and flattened: Oak is listed beside the group that holds it.
    EXPECT_EQ(window->affectedLayersControl()->pickerEntries(), QStringList({"Oak", "Sun", "Trees"}));
    pick("Trees");
    pick("Sun");
    EXPECT_EQ(chosen(), QStringList({"Trees", "Sun"}));
    // Opacity: the group goes from the picker and from the chosen layers.
    QTest::mouseClick(window->opacityCheckbox(), Qt::LeftButton);
    EXPECT_EQ(window->opacityCheckbox()->state(), 1);
    EXPECT_EQ(window->positionCheckbox()->state(), 0);
    // Oak is what remains: Trees is a group, which opacity does not take, and Sun is already
    // chosen.
    EXPECT_EQ(window->affectedLayersControl()->pickerEntries(), QStringList({"Oak"}));
    EXPECT_EQ(chosen(), QStringList({"Sun"}));
    // Selects "Animation 1" so that the typed keys replace it and are not added to it.
    window->actionNameTextField()->selectAll();
    QTest::keyClicks(window->actionNameTextField(), "Fade");
    QTest::mouseClick(window->createButton(), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());

    ASSERT_EQ(scene->actions().size(), 1);
    const auto made = std::dynamic_pointer_cast<QFNAnimation>(scene->actions().first());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->name(), "Fade");
    EXPECT_EQ(made->animationType(), QFNAnimationTypeAlpha);
    ASSERT_EQ(made->affectedLayers().size(), 1);
    EXPECT_EQ(made->affectedLayers().first()->documentID(), sun->documentID());
    EXPECT_EQ(made->keyframes().size(), 2);
    // One undo takes the action away with its keyframes and layers.
    undo->undo();
    EXPECT_TRUE(scene->actions().isEmpty());
}

// Both openings use the same window, so the kind chosen last is still set, while the layers and
// the name start afresh.
TEST_F(NewAction, OpenedAgainItKeepsTheKindEmptiesTheLayersAndCancelMakesNothing) {
    open();
    QTest::mouseClick(window->scaleCheckbox(), Qt::LeftButton);
    pick("Oak");
    QTest::mouseClick(window->createButton(), Qt::LeftButton);
    ASSERT_EQ(scene->actions().size(), 1);
    EXPECT_EQ(std::dynamic_pointer_cast<QFNAnimation>(scene->actions().first())->animationType(),
              QFNAnimationTypeScale);

    open();
    EXPECT_EQ(window->scaleCheckbox()->state(), 1);
    EXPECT_TRUE(chosen().isEmpty());
    // The suggested number follows the scene: it has one action now, so the next is 2.
    EXPECT_EQ(window->actionNameTextField()->text(), "Animation 2");
    // Back to position: the group is offered again.
    QTest::mouseClick(window->positionCheckbox(), Qt::LeftButton);
    EXPECT_EQ(window->affectedLayersControl()->pickerEntries(), QStringList({"Oak", "Sun", "Trees"}));
    window->closeWindow();
    EXPECT_EQ(scene->actions().size(), 1);
}

TEST_F(NewAction, EscapeClosesItAndItsHeightFollowsTheChosenLayers) {
    open();
    // The height with no layer chosen, to which the window must come back at the end.
    const int bare = window->height();
    pick("Trees");
    pick("Sun");
    settle();
    const int oneRow = window->height();
    EXPECT_GT(oneRow, bare);
    pick("Oak");
    settle();
    // Trees and Sun fill the first row, so Oak starts a second one and the window grows again.
    EXPECT_GT(window->height(), oneRow);
    // Two chips a row: taking the third away takes its row's height with it.
    window->affectedLayersControl()->removeLayer(oak()->documentID());
    settle();
    EXPECT_EQ(window->height(), oneRow);
    window->affectedLayersControl()->setAffectedLayers({});
    settle();
    EXPECT_EQ(window->height(), bare);

    // Sent to the name field, so Escape must close the window even while the name is being edited.
    QTest::keyClick(window->actionNameTextField(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(scene->actions().isEmpty());
}

} // namespace
