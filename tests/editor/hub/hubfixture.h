#pragma once

// An editor page with recording views over an in-memory project: a scene "Meadow"
// with layers Tree (holding Apple) and Fox, and a linked object "Owl" (root with one
// layer Wing) that the scene does not show yet.

#include <platform/foundation/undomanager.h>
#include <platform/foundation/userdefaults.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>
#include <editor/hub/QVEEditorViewController.h>
#include <editor/project/QVEProjectDocument.h>
#include <library/desktop/QFNModelEditing.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QUrl>

#include <tests/support/hubfakes.h>

#include <memory>

namespace hubtest {

// Counts the copies made of it (a copy of the scene copies every layer).
class CountedLayer : public QFNSceneLayerModel {
public:
    QFNModelRef duplicateWithRecord(QFNDuplicationRecord* record) const override {
        ++copies;
        return QFNSceneLayerModel::duplicateWithRecord(record);
    }
    static inline int copies = 0;
};

inline QFNSceneLayerModelRef layer(const QString& name) {
    auto model = std::make_shared<QFNSceneLayerModel>();
    model->setName(name);
    return model;
}

class HubTest : public ::testing::Test {
protected:
    void SetUp() override {
        foundation::UserDefaults::setStandard(foundation::UserDefaults::inMemory());
        scene = std::make_shared<QFNSceneModel>();
        scene->setName(QStringLiteral("Meadow"));
        tree = layer(QStringLiteral("Tree"));
        apple = layer(QStringLiteral("Apple"));
        fox = layer(QStringLiteral("Fox"));
        QFNModelEditing::addModel(scene, tree);
        QFNModelEditing::addModel(tree, apple);
        QFNModelEditing::addModel(scene, fox);
        owl = layer(QStringLiteral("Owl"));
        wing = layer(QStringLiteral("Wing"));
        QFNModelEditing::addModel(owl, wing);
        document = QVEProjectDocument::make();
        document->assetManager()->addScene(scene);
        document->assetManager()->addLinkedObject(owl);
        ASSERT_TRUE(folder.isValid());
        ASSERT_FALSE(document->writeSafelyToURL(QUrl::fromLocalFile(folder.filePath("Book.pmp"))));
        document->clearEdited();
    }
    void TearDown() override {
        delete hub;
        foundation::UserDefaults::setStandard(nullptr);
    }

    // The page, with the project set (which picks the first model) unless told otherwise.
    QVEEditorViewController& makeHub(bool withProject = true) {
        canvas = new hubfakes::RecordingCanvas(log);
        details = new hubfakes::RecordingDetails(log);
        panel = new hubfakes::RecordingPanel(log);
        controls = new hubfakes::RecordingControls(log);
        hub = new QVEEditorViewController({canvas, details, panel, controls}, nullptr);
        undo = std::make_shared<foundation::UndoManager>();
        undo->setGroupsByEvent(false);
        hub->setUndoManager(undo);
        if (withProject) hub->setProject(document);
        document->clearEdited(); // a project saved for the first time orders its scenes
        log.clear();
        return *hub;
    }

    // Makes tree... a link layer showing the linked object.
    QFNSceneLayerModelRef linkTo(const QFNModelRef& parent, const QString& name, const QFNModelRef& linked) {
        auto link = layer(name);
        link->setLinkedType(QFNLinkedTypeModel);
        link->setLinkedName(linked->documentID());
        QFNModelEditing::addModel(parent, link);
        return link;
    }

    QTemporaryDir folder;
    hubfakes::CallLog log;
    hubfakes::RecordingCanvas* canvas = nullptr;
    hubfakes::RecordingDetails* details = nullptr;
    hubfakes::RecordingPanel* panel = nullptr;
    hubfakes::RecordingControls* controls = nullptr;
    QVEEditorViewController* hub = nullptr;
    std::shared_ptr<foundation::UndoManager> undo;
    std::shared_ptr<QVEProjectDocument> document;
    QFNSceneModelRef scene;
    QFNSceneLayerModelRef tree, apple, fox, owl, wing;
};

} // namespace hubtest
