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

class EditorPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        foundation::UserDefaults::setStandard(foundation::UserDefaults::inMemory());
        scene = std::make_shared<QFNSceneModel>();
        scene->setName(QStringLiteral("Meadow"));
        fox = layer(QStringLiteral("Fox"));
        owl = layer(QStringLiteral("Owl"));
        QFNModelEditing::addModel(scene, fox);
        QFNModelEditing::addModel(scene, owl);
        document = QVEProjectDocument::make();
        document->assetManager()->addScene(scene);
        ASSERT_TRUE(folder.isValid());
        ASSERT_FALSE(document->writeSafelyToURL(QUrl::fromLocalFile(folder.filePath("Book.pmp"))));
        controls = new QVEControlsView();
        controls->resize(320, 700);
        canvas = new hubfakes::RecordingCanvas(log);
        hub = new QVEEditorViewController(
            {canvas, new hubfakes::RecordingDetails(log), new hubfakes::RecordingPanel(log), controls}, nullptr);
        undo = std::make_shared<foundation::UndoManager>();
        undo->setGroupsByEvent(false);
        hub->setUndoManager(undo);
        hub->setProject(document);
    }
    void TearDown() override {
        delete hub;
        foundation::UserDefaults::setStandard(nullptr);
    }
    static QFNSceneLayerModelRef layer(const QString& name) {
        auto model = std::make_shared<QFNSceneLayerModel>();
        model->setName(name);
        model->setLinkedType(QFNLinkedTypeImage);
        return model;
    }
    void select(const QVEItemList& items) { hub->editorChildViewDidSelect(canvas, items, false); }
    QVELayerTransformControl* transform() const {
        return qobject_cast<QVESceneLayerStackView*>(controls->stack())->transformControl();
    }

    QTemporaryDir folder;
    hubfakes::CallLog log;
    hubfakes::RecordingCanvas* canvas = nullptr;
    QVEControlsView* controls = nullptr;
    QVEEditorViewController* hub = nullptr;
    std::shared_ptr<foundation::UndoManager> undo;
    std::shared_ptr<QVEProjectDocument> document;
    QFNSceneModelRef scene;
    QFNSceneLayerModelRef fox, owl;
};
