#pragma once

// Tree editing of the story model in the editor: every model knows its parent;
// submodels are added, inserted, moved and removed; a layer that changes parent
// keeps its place and size on the page, its location and scale converted from the
// old parent's frame into the new one. Also the upgrade of models read from old
// archives and the scene properties for the device the canvas shows.
//
// Frames: a layer's location and scale are in its parent layer's frame (origin the
// parent's location, units its scale); under a scene, or without a parent, they are
// in scene coordinates.

#include <library/model/QFNModel.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>

#include <QList>
#include <QVariantMap>

class QFNModelEditing {
public:
    QFNModelEditing() = delete;

    // Appends the child (nothing changes when it is a submodel already), taking it
    // from its old parent and converting its position into the receiver's frame.
    // A model is never put inside itself or one of its own submodels.
    static void addModel(const QFNModelRef& receiver, const QFNModelRef& child);
    // Inserts the child at the index; a submodel already there is moved (the index
    // counts as before the move) and keeps its position unconverted.
    static void insertModel(const QFNModelRef& receiver, const QFNModelRef& child, qsizetype index);
    // The submodels at the indexes, taken out and put in their order at the index of
    // what remains; parents and positions are untouched.
    static void moveModelsAtIndexes(const QFNModelRef& receiver, const QList<qsizetype>& indexes, qsizetype index);
    // Moves the models, adopting those that are not submodels yet, so that they stand
    // in the list's order from the index on (as the index counted before the move).
    static void moveModels(const QFNModelRef& receiver, const QList<QFNModelRef>& models, qsizetype index);
    // Removes the child when it is a submodel; its parent link is cleared either way.
    static void removeModel(const QFNModelRef& receiver, const QFNModelRef& child);
    // Sets the parent link of every model below the given one, depth first.
    static void connectParentToModel(const QFNModelRef& model);
    // Converts a layer's location and scale from oldParent's frame into the receiver's.
    // A conversion that would give a position that is not a finite number (an
    // ancestor of scale 0) leaves the layer as it was.
    static void convertModelPosition(const QFNModelRef& receiver, const QFNModelRef& layer,
                                     const QFNModelRef& oldParent);

    // A model read from an old archive: a plain model becomes a layer with its name,
    // version and link; scenes and layers stay themselves.
    static QFNModelRef updateModel(const QFNModelRef& model);
    // New models carrying the name and version (and, for a layer, the file link) only.
    static QFNSceneModelRef convertToSceneModel(const QFNModel& model);
    static QFNSceneLayerModelRef convertToSceneLayerModel(const QFNModel& model);

    // The scene's alignments and offset for the device the parameters name under
    // "Quillon Scene Device" (tablet without one), where the page has none yet.
    static void updateSceneProperties(const QFNSceneModel& scene, QFNScenePage* page, const QVariantMap& parameters);
};
