// Drag and drop in the Layers list: rows move within this very list, dropped files
// become layers through the editor's import. A row drag carries only a token made for
// that drag; the dragged layers stay in this section, and are forgotten when the drag
// ends, wherever it ends.

#include <platform/foundation/undomanager.h>
#include <platform/appkit/pasteboard.h>
#include <editor/hub/QVEModelKeySets.h>
#include <editor/panel/QVESceneLayersSection.h>
#include <editor/widgets/lists/QVEListView.h>

#include <QUuid>

#include <algorithm>

namespace {

bool isSmartObjectLink(const QFNModelRef& model) {
    return model && model->linkedType() == 1 && !model->linkedName().isEmpty();
}

} // namespace

bool QVESceneLayersSection::writeItems(QVEOutlineView*, const QVariantList& items, appkit::Pasteboard& pasteboard) {
    dragToken_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
    pasteboard.clearContents();
    pasteboard.setData({}, QVEOutlineViewRowItemsType);
    pasteboard.setString(dragToken_, QVEOutlineViewSourceDocumentType);
    // The list takes row drags by this type; it carries the token, never the models.
    pasteboard.setData(dragToken_.toUtf8(), QVETableViewRowIndexes);
    draggingItems_.clear();
    QList<std::weak_ptr<QFNModel>> layers;
    for (const QVariant& item : items) {
        const QFNModelRef model = modelFor(item);
        if (!std::dynamic_pointer_cast<QFNSceneLayerModel>(model)) return true;
        layers << model;
    }
    draggingItems_ = layers;
    return true;
}

void QVESceneLayersSection::draggingSessionEnded(QVEOutlineView*) {
    draggingItems_.clear();
    dragToken_.clear();
}

QList<QFNModelRef> QVESceneLayersSection::draggingItems() const {
    QList<QFNModelRef> out;
    for (const std::weak_ptr<QFNModel>& weak : draggingItems_)
        if (QFNModelRef model = weak.lock()) out << model;
    return out;
}

QVESceneLayersSection::DropPlace QVESceneLayersSection::dropPlaceFor(int row, const QPoint& position) const {
    QVEOutlineView* outline = outlineView();
    if (!outline || row < 0) return {nullptr, qsizetype(topLayers().size())};
    const QFNModelRef item = modelFor(outline->itemAtRow(row));
    const QFNModelRef parent = modelFor(outline->ancestorsOfRow(row).value(0));
    const qsizetype index = parent ? parent->submodels().indexOf(item) : topLayers().indexOf(item);
    const QRect rect = outline->rectOfRow(row);
    const double fraction = rect.height() > 0 ? double(position.y() - rect.top()) / rect.height() : 0.5;
    // The top and bottom quarters of a row drop between rows, the middle onto the row.
    if (fraction < 0.25) return {parent, index};
    if (fraction > 0.75) return {parent, index + 1};
    return {item, -1};
}

int QVESceneLayersSection::dropOperationFor(const QMimeData* mime, const QFNModelRef& target) const {
    if (isSmartObjectLink(target)) return DropNone;
    const QList<QFNModelRef> dragged = draggingItems();
    if (!dragged.isEmpty()) {
        // Never into a dragged layer or below one: the tree would loop.
        for (const QFNModelRef& layer : dragged)
            if (target && (target == layer || QVEModelKeySets::isModelDescendantOfModel(target.get(), layer.get())))
                return DropNone;
        if (target) return DropMove;
        return topLayers().size() >= 2 ? DropMove : DropGeneric;
    }
    if (mime && mime->hasUrls()) return DropLink;
    return DropNone;
}

bool QVESceneLayersSection::validateDrop(QVEOutlineView* outline, const QMimeData* mime, int row) {
    const DropPlace place = dropPlaceFor(row, outline ? outline->dropPosition() : QPoint());
    return dropOperationFor(mime, place.item) != DropNone;
}

bool QVESceneLayersSection::acceptDrop(QVEOutlineView* outline, const QMimeData* mime, int row) {
    const DropPlace place = dropPlaceFor(row, outline ? outline->dropPosition() : QPoint());
    return acceptDrop(mime, place.item, place.childIndex);
}

bool QVESceneLayersSection::acceptDrop(const QMimeData* mime, const QFNModelRef& target, qsizetype childIndex) {
    if (dropOperationFor(mime, target) == DropNone) {
        draggingSessionEnded(nullptr);
        return false;
    }
    const QList<QFNModelRef> dragged = draggingItems();
    const QString token = dragToken_;
    draggingSessionEnded(nullptr);
    const auto undo = foundation::UndoManager::forWindow(window());
    const QFNModelRef into = std::dynamic_pointer_cast<QFNSceneLayerModel>(target) ? target : nullptr;
    auto* delegate = layerFormationDelegate();
    if (!dragged.isEmpty()) {
        auto* dragData = const_cast<QMimeData*>(mime);
        if (!mime || !QVEListView::isLocalDrag(mime) || token.isEmpty() ||
            appkit::Pasteboard::forMimeData(dragData)->string(QVEOutlineViewSourceDocumentType) != token)
            return false;
        if (undo) undo->beginUndoGrouping();
        registerReloadOnUndo(undo);
        // In row order, each into the gap after the one before: a layer taken from before
        // the gap in the same parent closes up behind it, so the gap stays where it is.
        qsizetype gap = std::max<qsizetype>(0, childIndex);
        const QFNModelSet top = topLayers();
        const QFNModelRef targetParent = into ? into : (top.isEmpty() ? nullptr : top.first()->parentModel());
        for (const QFNModelRef& layer : dragged) {
            const QFNModelRef parentNow = layer->parentModel();
            const bool sameParent = parentNow && parentNow == targetParent;
            const qsizetype at = parentNow ? parentNow->submodels().indexOf(layer) : -1;
            if (delegate) delegate->moveLayer(layer, into, gap);
            if (!(sameParent && at >= 0 && at < gap)) ++gap;
        }
        reloadData();
        if (undo) undo->endUndoGrouping();
        return true;
    }
    if (!mime || !mime->hasUrls()) return false;
    QList<QUrl> urls = appkit::Pasteboard::forMimeData(const_cast<QMimeData*>(mime))->fileURLs();
    if (urls.isEmpty()) return false;
    std::reverse(urls.begin(), urls.end());
    if (undo) undo->beginUndoGrouping();
    registerReloadOnUndo(undo);
    if (delegate) delegate->uploadLayerURLs(urls, into, childIndex);
    reloadData();
    if (undo) undo->endUndoGrouping();
    return true;
}
