#pragma once

// A small scene, a data source answering from it and a layer formation delegate that
// edits it with undo as the editor does, for the panel's suites.

#include <platform/foundation/undomanager.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>
#include <editor/hub/QVELayerFormationDelegate.h>
#include <editor/panel/QVEPanelView.h>
#include <editor/panel/QVESceneLayersSection.h>
#include <library/desktop/QFNModelEditing.h>

#include <QImage>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace panel_fixture {

inline QFNSceneLayerModelRef layer(const QString& name, const QList<QFNSceneLayerModelRef>& children = {}) {
    auto made = std::make_shared<QFNSceneLayerModel>();
    made->setName(name);
    for (const auto& child : children) QFNModelEditing::addModel(made, child);
    return made;
}

inline QFNSceneModelRef scene(const QList<QFNSceneLayerModelRef>& layers) {
    auto made = std::make_shared<QFNSceneModel>();
    made->setName(QStringLiteral("Scene"));
    for (const auto& l : layers) QFNModelEditing::addModel(made, l);
    return made;
}

// "A(A1,A2)" style: names of a model's submodels, with their own in brackets.
inline QString shape(const QFNModelRef& model) {
    QStringList parts;
    for (const QFNModelRef& child : model->submodels())
        parts << (child->submodels().isEmpty() ? child->name() : child->name() + "(" + shape(child) + ")");
    return parts.join(',');
}

struct Source : QVEEditorChildViewDataSource {
    QFNModelRef root;
    QStringList missingAssets; // linked names that do not exist
    bool allExist = true;
    std::vector<std::pair<QString, std::function<void(const QImage&)>>> pendingThumbnails;

    QFNModelSet layers() override {
        if (!root) return {};
        if (std::dynamic_pointer_cast<QFNSceneLayerModel>(root)) return QFNModelSet{root};
        return root->submodels();
    }
    void requestThumbnailForModel(const QFNModelRef& model, qint64, bool,
                                  const std::function<void(const QImage&)>& completion) override {
        pendingThumbnails.emplace_back(model->documentID(), completion);
    }
    bool assetExistsForName(const QString& name, quint64 type) override {
        return allExist && type != 0 && !missingAssets.contains(name);
    }
};

// Edits as the editor does, each with its undo (and redo).
struct Formation : QVELayerFormationDelegate {
    QFNModelRef root;
    QVESceneLayersSection* section = nullptr;
    std::shared_ptr<foundation::UndoManager> undo;
    QStringList calls;
    std::function<void(std::function<void(const QFNSceneLayerModelRef&)>)> window;

    void reload() {
        if (section) section->reloadData();
    }
    // A move counts the index as before taking the model out; putting it back, as after.
    void insert(const QFNModelRef& model, const QFNModelRef& parent, qsizetype index, bool back = false) {
        const QFNModelRef oldParent = model->parentModel();
        const qsizetype oldIndex = oldParent ? oldParent->submodels().indexOf(model) : -1;
        // Within one parent the index is the place after taking the model out.
        if (back && oldParent == parent) QFNModelEditing::removeModel(parent, model);
        QFNModelEditing::insertModel(parent, model, std::max<qsizetype>(0, index));
        undo->registerUndo(this, [this, model, oldParent, oldIndex] {
            if (oldParent)
                insert(model, oldParent, oldIndex, true);
            else
                remove(model);
            reload();
        });
    }
    void remove(const QFNModelRef& model) {
        const QFNModelRef parent = model->parentModel();
        if (!parent) return;
        const qsizetype index = parent->submodels().indexOf(model);
        QFNModelEditing::removeModel(parent, model);
        undo->registerUndo(this, [this, model, parent, index] {
            insert(model, parent, index, true);
            reload();
        });
    }
    void addNewLayer(const QFNSceneLayerModelRef& layer) override {
        calls << "add " + layer->name();
        insert(layer, root, 0);
        reload();
    }
    void moveLayer(const QFNModelRef& layer, const QFNModelRef& toLayer, qsizetype index) override {
        calls << QStringLiteral("move %1 %2 %3").arg(layer->name(), toLayer ? toLayer->name() : "-").arg(index);
        insert(layer, toLayer ? toLayer : root, index);
        reload();
    }
    void removeLayer(const QFNModelRef& layer) override {
        calls << "remove " + layer->name();
        remove(layer);
    }
    void showCreateLayerWindowWithCompletion(std::function<void(const QFNSceneLayerModelRef&)> completion) override {
        calls << "window";
        if (window) window(std::move(completion));
    }
    void convertLayerToSmartObject(const QFNModelRef& layer) override { calls << "convert " + layer->name(); }
};

} // namespace panel_fixture
