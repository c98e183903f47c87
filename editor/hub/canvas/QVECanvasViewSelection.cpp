// The canvas's selection: which layers it shows as selected, their outlines, the hit
// test under a point and the cursor of the canvas.

#include <platform/foundation/kvc.h>
#include <library/model/QFNAction.h>
#include <library/model/QFNSceneLayerModel.h>
#include <editor/hub/canvas/QVECanvasFocusLayer.h>
#include <editor/hub/canvas/QVECanvasView.h>

#include <algorithm>
#include <cmath>

// The first item decides for the whole list. An empty list or a null first item clears the
// selection, while a first item that is not a model leaves the selected layers as they were. Once
// the first item is a model, later items of other kinds are skipped. The animation items receive
// the list in every case.
void QVECanvasView::selectItems(const QVEItemList& items, bool) {
    selectAnimationItems(items);
    if (items.isEmpty() || !items.first()) {
        removeAllSelectedModels();
        return;
    }
    if (!std::dynamic_pointer_cast<QFNModel>(items.first())) return;
    removeAllSelectedModels();
    for (const foundation::ObjectRef& item : items)
        if (auto model = std::dynamic_pointer_cast<QFNModel>(item)) addSelectedModel(model);
}

// The list holds weak references, so a model deleted elsewhere drops out here without any notice.
// The strong references returned keep the others alive while a caller loops over them.
QList<QFNModelRef> QVECanvasView::selectedModels() const {
    QList<QFNModelRef> out;
    for (const std::weak_ptr<QFNModel>& weak : selectedModels_)
        if (QFNModelRef model = weak.lock()) out << model;
    return out;
}

void QVECanvasView::addSelectedModel(const QFNModelRef& model) {
    if (!model) return;
    // The outline comes before the duplicate check, so adding a model a second time gives back a
    // lost outline without listing the model twice. A model with no cached node is still listed,
    // and updateSelectedNodes can outline it once it has one.
    if (const QFNNodeRef node = cachedNodeForModel(model)) selectNode(node);
    for (const std::weak_ptr<QFNModel>& weak : selectedModels_)
        if (weak.lock() == model) return;
    selectedModels_ << model;
}

void QVECanvasView::removeAllSelectedModels() {
    selectedModels_.clear();
    deselectAllNodes();
}

// Rebuilds the outlines from the list of selected models. In other panel sections the outlines go
// but the list stays, so a later call in the layers section brings them back.
void QVECanvasView::updateSelectedNodes() {
    deselectAllNodes();
    if (activePanelSection_ != QVEPanelSectionTypeLayers) return;
    for (const QFNModelRef& model : selectedModels())
        if (const QFNNodeRef node = cachedNodeForModel(model)) selectNode(node);
}

// Shows an outline without touching the list of selected models, which lets a drag highlight a
// layer that is not selected. Each document ID has at most one outline, reused on later calls. A
// null node only repositions the existing outlines.
void QVECanvasView::selectNode(const QFNNodeRef& node) {
    if (node) {
        const QString id = node->documentID();
        QVECanvasFocusLayer* outline = selectedLayerHashMap_.value(id);
        if (!outline) {
            outline = new QVECanvasFocusLayer(node->name(), renderView_);
            selectedLayerHashMap_.insert(id, outline);
        }
        // Moves the anchor from an origin at the middle to one at the corner: (0, 0) becomes (0.5,
        // 0.5). updateSelectionLayers reads it back when it places the outline.
        outline->setProperty("anchor", node->anchorPoint() + QPointF(0.5, 0.5));
        outline->show();
        outline->raise();
        selectedNodeForID_.insert(id, node);
    }
    updateSelectionLayers();
}

void QVECanvasView::deselectNode(const QFNNodeRef& node) {
    if (!node) return;
    const QString id = node->documentID();
    // take() gives null for an ID without an outline, and deleting null does nothing, so a node
    // that was never outlined may be passed.
    delete selectedLayerHashMap_.take(id);
    selectedNodeForID_.remove(id);
}

void QVECanvasView::deselectAllNodes() {
    // qDeleteAll frees the outlines but leaves their pointers in the map, so the map must be
    // cleared before anything reads it again.
    qDeleteAll(selectedLayerHashMap_);
    selectedLayerHashMap_.clear();
    selectedNodeForID_.clear();
}

// Places each outline over its node as now drawn; moveNode changes only the node, so callers run
// this after a move. An outline whose node has expired keeps its last place.
void QVECanvasView::updateSelectionLayers() {
    if (selectedLayerHashMap_.isEmpty()) return;
    // projectPoint answers for the renderer's current viewport, so the size is set first; after a
    // resize the outlines would otherwise land at the old scale.
    renderer().setViewportSize(renderView_->size());
    const QSizeF canvas = currentCanvasSize_;
    for (auto it = selectedLayerHashMap_.cbegin(); it != selectedLayerHashMap_.cend(); ++it) {
        const QFNNodeRef node = selectedNodeForID_.value(it.key()).lock();
        if (!node) continue;
        QVECanvasFocusLayer* outline = it.value();
        const QRectF r = node->boundingRect();
        // Canvas units become view pixels: a layer 200 wide on a canvas 1000 wide, in a view of
        // 500 pixels, gets an outline 100 wide. A canvas side of zero gives infinity or NaN here,
        // which the check below replaces with an invalid size.
        const QSizeF size(r.width() * renderView_->width() / canvas.width(),
                          r.height() * renderView_->height() / canvas.height());
        const bool usable = std::isfinite(size.width()) && std::isfinite(size.height());
        outline->setBounds(usable ? size : QSizeF());
        const scene::NodeRef parent = node->parentNode();
        const scene::Vector3 middle{float(r.center().x()), float(r.center().y()), node->position().z};
        // The middle of the bounding rectangle is in the parent's space and must reach world space
        // before it is projected. A node without a parent is there already.
        const scene::Vector3 world = parent ? parent->convertPosition(middle, nullptr) : middle;
        const scene::Vector3 shown = renderer().projectPoint(world);
        outline->place(QPointF(shown.x, shown.y), outline->property("anchor").toPointF());
    }
}

QFNNodeRef QVECanvasView::firstShownHit(std::vector<scene::HitResult> hits) {
    // The layer drawn on top is tried first; a transparent pixel falls through to the next.
    std::stable_sort(hits.begin(), hits.end(), [](const scene::HitResult& a, const scene::HitResult& b) {
        return a.node->renderingOrder() < b.node->renderingOrder();
    });
    // Walking the ascending order backwards tries the highest rendering order first, and among
    // equals the later hit. Orders 1, 3, 3 are tried as the second 3, the first 3, then 1.
    for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
        auto node = std::dynamic_pointer_cast<QFNNode>(it->node);
        if (node && node->pixelIsShownAtLocation(it->localCoordinates)) return node;
    }
    return nullptr;
}

// The point is in the render view's own coordinates, so callers subtract that view's position
// first.
QFNNodeRef QVECanvasView::hitNodeAtLocation(const QPointF& point) const {
    renderer().setViewportSize(renderView_->size());
    scene::HitTestOptions options;
    // All hits are needed, since the nearest one may be transparent at this point and
    // firstShownHit must be able to go on to the next.
    options.firstFoundOnly = false;
    return firstShownHit(renderer().hitTest(point, options));
}

// Also ends the closed hand that a mouse press sets: didMouseUpInView calls this to return to the
// open hand.
void QVECanvasView::resetCursorRects() {
    const bool moving = activePanelSection_ == QVEPanelSectionTypeLayers && layersMouseControlMode_ == 1;
    if (moving)
        interactableView_->setCursor(Qt::OpenHandCursor);
    else
        interactableView_->unsetCursor();
}
