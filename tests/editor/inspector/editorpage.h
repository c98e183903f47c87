#pragma once

// A real editor page (hub, inspector panel, recording canvas, details and side panel)
// over a saved project with one scene of two image layers, Fox and Owl.

#include <platform/foundation/undomanager.h>
#include <platform/foundation/userdefaults.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>
#include <library/model/QFNTypes.h>
#include <editor/hub/QVEEditorViewController.h>
#include <editor/inspector/QVEControlsView.h>
#include <editor/inspector/QVESceneLayerStackView.h>
#include <editor/project/QVEProjectDocument.h>
#include <library/desktop/QFNModelEditing.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QUrl>

#include <tests/support/hubfakes.h>

// The page's parts over a project holding `scene`; a fixture fills the scene, then opens the page.
class EditorPageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        foundation::UserDefaults::setStandard(foundation::UserDefaults::inMemory());
        scene = std::make_shared<QFNSceneModel>();
    }
    void TearDown() override {
        delete hub;
        foundation::UserDefaults::setStandard(nullptr);
    }
    // Saves the project and opens it on a page whose inspector is width x height.
    void openPage(int width, int height) {
        document = QVEProjectDocument::make();
        document->assetManager()->addScene(scene);
        ASSERT_TRUE(folder.isValid());
        ASSERT_FALSE(document->writeSafelyToURL(QUrl::fromLocalFile(folder.filePath("Book.pmp"))));
        controls = new QVEControlsView();
        controls->resize(width, height);
        canvas = new hubfakes::RecordingCanvas(log);
        hub = new QVEEditorViewController(
            {canvas, new hubfakes::RecordingDetails(log), new hubfakes::RecordingPanel(log), controls}, nullptr);
        undo = std::make_shared<foundation::UndoManager>();
        undo->setGroupsByEvent(false);
        hub->setUndoManager(undo);
        hub->setProject(document);
    }
    void select(const QVEItemList& items) { hub->editorChildViewDidSelect(canvas, items, false); }

    QTemporaryDir folder;
    hubfakes::CallLog log;
    hubfakes::RecordingCanvas* canvas = nullptr;
    QVEControlsView* controls = nullptr;
    QVEEditorViewController* hub = nullptr;
    std::shared_ptr<foundation::UndoManager> undo;
    std::shared_ptr<QVEProjectDocument> document;
    QFNSceneModelRef scene;
};

class EditorPageTest : public EditorPageFixture {
protected:
    void SetUp() override {
        EditorPageFixture::SetUp();
        scene->setName(QStringLiteral("Meadow"));
        fox = layer(QStringLiteral("Fox"));
        owl = layer(QStringLiteral("Owl"));
        QFNModelEditing::addModel(scene, fox);
        QFNModelEditing::addModel(scene, owl);
        openPage(320, 700);
    }
    static QFNSceneLayerModelRef layer(const QString& name) {
        auto model = std::make_shared<QFNSceneLayerModel>();
        model->setName(name);
        model->setLinkedType(QFNLinkedTypeImage);
        return model;
    }
    QVELayerTransformControl* transform() const {
        return qobject_cast<QVESceneLayerStackView*>(controls->stack())->transformControl();
    }

    QFNSceneLayerModelRef fox, owl;
};
