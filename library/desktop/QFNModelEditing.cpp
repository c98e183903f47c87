/*
 * Edits the model tree while keeping two records in step: each parent's list of submodels and each
 * child's link to its parent. List changes are made on a copy that is then stored back through
 * setSubmodels. A model coming from another parent has its frame converted up to scene coordinates
 * and down into the receiver before it leaves the old list. Both the conversion and the check
 * against cycles follow parent links, so connectParentToModel has to run first on a tree whose
 * links are not set.
 */
#include <platform/foundation/numbers.h>
#include <library/model/QFNNodeParameters.h>
#include <library/model/QFNTypes.h>
#include <library/desktop/QFNModelEditing.h>

#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

qsizetype indexOf(const QFNModelSet& set, const QFNModelRef& model) { return set.indexOf(model); }

// Whether candidate is model or one of its ancestors.
bool isSelfOrAncestor(const QFNModelRef& candidate, const QFNModelRef& model) {
    // The seen set ends the walk if damaged parent links form a loop.
    QSet<const QFNModel*> seen;
    for (QFNModelRef m = model; m && !seen.contains(m.get()); m = m->parentModel()) {
        if (m == candidate) return true;
        seen.insert(m.get());
    }
    return false;
}

void insertAt(const QFNModelRef& receiver, const QFNModelRef& child, qsizetype index) {
    // The index counts in the list without the child, so a caller moving an existing submodel must
    // have adjusted it already.
    QList<QFNModelRef> list = receiver->submodels().toList();
    list.removeAll(child);
    list.insert(std::clamp<qsizetype>(index, 0, list.size()), child);
    receiver->setSubmodels(QFNModelSet(list.begin(), list.end()));
}

// Here "to" is a position in the list after the model has been taken out; it is clamped, while a
// bad "from" changes nothing.
void moveIndex(const QFNModelRef& receiver, qsizetype from, qsizetype to) {
    QList<QFNModelRef> list = receiver->submodels().toList();
    if (from < 0 || from >= list.size()) return;
    const QFNModelRef moved = list.takeAt(from);
    list.insert(std::clamp<qsizetype>(to, 0, list.size()), moved);
    receiver->setSubmodels(QFNModelSet(list.begin(), list.end()));
}

// Takes the child from its old parent and converts it into the receiver's frame.
void adopt(const QFNModelRef& receiver, const QFNModelRef& child) {
    // Held in a local because removeModel clears the child's link. A null old parent means the
    // child's values are read as scene coordinates.
    const QFNModelRef oldParent = child->parentModel();
    QFNModelEditing::convertModelPosition(receiver, child, oldParent);
    if (oldParent && oldParent != receiver) QFNModelEditing::removeModel(oldParent, child);
}

struct Frame {
    double x, y, width, height;
    bool isFinite() const {
        return std::isfinite(x) && std::isfinite(y) && std::isfinite(width) && std::isfinite(height);
    }
};

} // namespace

void QFNModelEditing::addModel(const QFNModelRef& receiver, const QFNModelRef& child) {
    if (!receiver || !child || isSelfOrAncestor(child, receiver)) return;
    adopt(receiver, child);
    QFNModelSet submodels = receiver->submodels();
    if (!submodels.contains(child)) {
        submodels.append(child);
        receiver->setSubmodels(submodels);
    }
    child->setParentModel(receiver);
}

void QFNModelEditing::insertModel(const QFNModelRef& receiver, const QFNModelRef& child, qsizetype index) {
    if (!receiver || !child || isSelfOrAncestor(child, receiver)) return;
    const qsizetype current = indexOf(receiver->submodels(), child);
    if (current >= 0) {
        // Taking the child out shifts everything behind it down by one. In [A, B, C], inserting A
        // at 2 becomes index 1 of [B, C] and gives [B, A, C], so A still lands before C.
        if (current < index) --index;
    } else {
        adopt(receiver, child);
    }
    insertAt(receiver, child, index);
    child->setParentModel(receiver);
}

void QFNModelEditing::moveModelsAtIndexes(const QFNModelRef& receiver, const QList<qsizetype>& indexes,
                                          qsizetype index) {
    if (!receiver) return;
    QList<QFNModelRef> remaining = receiver->submodels().toList();
    QList<qsizetype> sorted = indexes;
    std::sort(sorted.begin(), sorted.end());
    // Duplicates must go: taking the same index twice would remove the neighbour that slid into
    // its place.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    QList<QFNModelRef> moved;
    // Taken from the back so that the smaller indexes stay valid; prepending restores the
    // ascending order. For [A, B, C, D] with indexes 0 and 2 and target 1, [B, D] remains and the
    // result is [B, A, C, D].
    for (auto it = sorted.crbegin(); it != sorted.crend(); ++it)
        if (*it >= 0 && *it < remaining.size()) moved.prepend(remaining.takeAt(*it));
    qsizetype at = std::clamp<qsizetype>(index, 0, remaining.size());
    for (const QFNModelRef& model : moved) remaining.insert(at++, model);
    receiver->setSubmodels(QFNModelSet(remaining.begin(), remaining.end()));
}

void QFNModelEditing::moveModels(const QFNModelRef& receiver, const QList<QFNModelRef>& models, qsizetype index) {
    if (!receiver) return;
    for (const QFNModelRef& model : models) {
        if (!model) continue;
        // A new model is appended by addModel and then moved like the others. If addModel refused
        // it, because it is the receiver or an ancestor of it, the lookup below gives -1 and it is
        // skipped.
        if (!receiver->submodels().contains(model)) addModel(receiver, model);
        const qsizetype current = indexOf(receiver->submodels(), model);
        if (current < 0) continue;
        // Moving A and C to 4 in [A, B, C, D]: A goes to 3, giving [B, C, D, A], and the index
        // returns to 4; C does the same, giving [B, D, A, C].
        if (current < index) --index;
        moveIndex(receiver, current, index);
        // The next model goes after this one, so the list keeps its order.
        ++index;
    }
}

void QFNModelEditing::removeModel(const QFNModelRef& receiver, const QFNModelRef& child) {
    if (!child) return;
    if (receiver) {
        QFNModelSet submodels = receiver->submodels();
        if (submodels.contains(child)) {
            submodels.remove(child);
            receiver->setSubmodels(submodels);
        }
    }
    child->setParentModel(nullptr);
}

void QFNModelEditing::connectParentToModel(const QFNModelRef& model) {
    if (!model) return;
    // A damaged tree may hold a model inside itself; each model is walked once.
    QSet<const QFNModel*> seen{model.get()};
    // An explicit stack instead of recursion, so a deep tree does not use up the call stack.
    // Children are pushed last to first, so the first child is walked first. A model listed under
    // several parents keeps the link to the one visited last.
    QList<QFNModelRef> work{model};
    while (!work.isEmpty()) {
        const QFNModelRef parent = work.takeLast();
        const QList<QFNModelRef> children = parent->submodels().toList();
        for (auto it = children.crbegin(); it != children.crend(); ++it) {
            if (!*it) continue;
            (*it)->setParentModel(parent);
            if (!seen.contains(it->get())) {
                seen.insert(it->get());
                work.append(*it);
            }
        }
    }
}

void QFNModelEditing::convertModelPosition(const QFNModelRef& receiver, const QFNModelRef& model,
                                           const QFNModelRef& oldParent) {
    auto layer = std::dynamic_pointer_cast<QFNSceneLayerModel>(model);
    // Only layers have a frame; other models change parent without a conversion.
    if (!layer) return;
    Frame f{layer->scaledLocationX(), layer->scaledLocationY(), layer->scaleWidth(), layer->scaleHeight()};

    // Up into scene coordinates, nearest ancestor first; the location uses the
    // ancestor's scale, not the layer's new one.
    QSet<const QFNModel*> seen;
    for (auto a = std::dynamic_pointer_cast<QFNSceneLayerModel>(oldParent); a && !seen.contains(a.get());
         a = std::dynamic_pointer_cast<QFNSceneLayerModel>(a->parentModel())) {
        seen.insert(a.get());
        // A layer at (0.5, 0.5) with width 0.2, in a parent at (0.1, 0.2) with scale 0.5, comes
        // out at (0.35, 0.45) with width 0.1. The walk stops at the first ancestor that is not a
        // layer, which leaves scene coordinates.
        f = {f.x * a->scaleWidth() + a->scaledLocationX(), f.y * a->scaleHeight() + a->scaledLocationY(),
             f.width * a->scaleWidth(), f.height * a->scaleHeight()};
    }

    // Down into the receiver's frame, outermost ancestor first.
    QList<QFNSceneLayerModelRef> chain;
    // Cleared because the old parent and the receiver often share ancestors; left in the set, a
    // shared one would cut this second walk short.
    seen.clear();
    for (auto a = std::dynamic_pointer_cast<QFNSceneLayerModel>(receiver); a && !seen.contains(a.get());
         a = std::dynamic_pointer_cast<QFNSceneLayerModel>(a->parentModel())) {
        seen.insert(a.get());
        chain.append(a);
    }
    // The chain was gathered nearest first, but each ancestor's own values are in its parent's
    // frame, so the outer ones have to be undone first.
    for (auto it = chain.crbegin(); it != chain.crend(); ++it) {
        const QFNSceneLayerModelRef& a = *it;
        // Going on from (0.35, 0.45) and width 0.1, a receiver at (0.1, 0.05) with scale 0.5 gives
        // (0.5, 0.8) and width 0.2. The layer covers the same part of the page as before.
        f = {(f.x - a->scaledLocationX()) / a->scaleWidth(), (f.y - a->scaledLocationY()) / a->scaleHeight(),
             f.width / a->scaleWidth(), f.height / a->scaleHeight()};
    }

    // An ancestor of scale 0 would store infinities or NaN in the archive, which no
    // later edit could undo; the layer keeps its values instead.
    if (!f.isFinite()) return;
    layer->setScaleWidth(f.width);
    layer->setScaleHeight(f.height);
    layer->setScaledLocation(QPointF(f.x, f.y));
}

// For a plain model the result is a different object, and the tree that held the old one is not
// touched; the caller has to put the new layer in its place.
QFNModelRef QFNModelEditing::updateModel(const QFNModelRef& model) {
    if (!model) return nullptr;
    if (std::dynamic_pointer_cast<QFNSceneModel>(model) || std::dynamic_pointer_cast<QFNSceneLayerModel>(model))
        return model;
    return convertToSceneLayerModel(*model);
}

QFNSceneModelRef QFNModelEditing::convertToSceneModel(const QFNModel& model) {
    auto scene = std::make_shared<QFNSceneModel>();
    scene->setName(model.name());
    scene->setDocumentVersion(model.documentVersion());
    return scene;
}

QFNSceneLayerModelRef QFNModelEditing::convertToSceneLayerModel(const QFNModel& model) {
    auto layer = std::make_shared<QFNSceneLayerModel>();
    layer->setName(model.name());
    layer->setDocumentVersion(model.documentVersion());
    layer->setLinkedType(model.linkedType());
    layer->setLinkedName(model.linkedName());
    return layer;
}

void QFNModelEditing::updateSceneProperties(const QFNSceneModel& scene, QFNScenePage* page,
                                            const QVariantMap& parameters) {
    quint64 device = QFNDeviceSpecificationPad;
    const QVariant named = parameters.value(QFNNodeFactoryDevice);
    // A missing value, or one that is not a number, leaves the tablet chosen above.
    if (foundation::isNumber(named)) device = quint64(named.toLongLong());
    scene.updateScenePropertiesForDevice(page, device);
}
