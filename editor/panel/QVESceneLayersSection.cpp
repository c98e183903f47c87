/*
 * Shows the scene's layers as an outline and turns its buttons, menu and cell edits into requests
 * to delegates. The outline pulls rows through childrenOf, which reads copied lists during a
 * reload and the live models otherwise. Changes to the tree go to the layer formation delegate,
 * while names and visibility go to the section delegate. The section itself holds the list of
 * hidden layers, which reloadData prunes when layers leave the tree. Commands that change several
 * things gather them in an undo group when the window has an undo manager.
 */
#include <platform/foundation/undomanager.h>
#include <editor/panel/QVELayersOutlineView.h>
#include <editor/panel/QVESceneLayersSection.h>
#include <editor/widgets/controls/QVEButton.h>
#include <editor/widgets/controls/QVEIconButton.h>
#include <editor/widgets/controls/QVETextField.h>
#include <editor/widgets/lists/QVETableCellView.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QAction>
#include <QMenu>
#include <QPixmap>

#include <algorithm>

namespace {

// Whether `ancestor` stands on the parent chain above `model` (never the model itself).
bool isDescendant(const QFNModelRef& model, const QFNModelRef& ancestor) {
    // A missing model on either side counts as not related, so callers may pass a parentModel
    // result unchecked.
    if (!model || !ancestor) return false;
    for (QFNModelRef up = model->parentModel(); up; up = up->parentModel())
        if (up == ancestor) return true;
    return false;
}

// Whether the model's parent chain reaches one of the top layers (or is one).
bool standsUnder(const QFNModelRef& model, const QFNModelSet& top) {
    for (QFNModelRef m = model; m; m = m->parentModel())
        if (top.contains(m)) return true;
    return false;
}

bool isLayer(const QFNModelRef& model) { return std::dynamic_pointer_cast<QFNSceneLayerModel>(model) != nullptr; }

std::shared_ptr<foundation::UndoManager> undoManagerOf(QWidget* view) {
    return foundation::UndoManager::forWindow(view->window());
}

// Reloads the section when undone, and again when redone.
void registerReload(const std::shared_ptr<foundation::UndoManager>& undo, QVESceneLayersSection* section) {
    if (!undo) return;
    // The undo manager stores the closure below, so it holds both objects weakly: a shared pointer
    // to the manager would keep the manager alive through its own stack, and the section may be
    // deleted before the undo runs.
    QPointer<QVESceneLayersSection> weak(section);
    std::weak_ptr<foundation::UndoManager> manager(undo);
    undo->registerUndo(section, [weak, manager] {
        if (!weak) return;
        weak->reloadData();
        // Registering again from inside the undo is what lets the reload also run on redo, and
        // then on each later undo.
        if (auto um = manager.lock()) registerReload(um, weak.data());
    });
}

} // namespace

void QVESceneLayersSection::registerReloadOnUndo(const std::shared_ptr<foundation::UndoManager>& undo) {
    registerReload(undo, this);
}

QVESceneLayersSection::QVESceneLayersSection(QWidget* parent) : QVEOutlinePanelSection(parent) { setup(); }

QVariant QVESceneLayersSection::itemFor(const QFNModelRef& model) { return foundation::boxObject(model); }

QFNModelRef QVESceneLayersSection::modelFor(const QVariant& item) { return foundation::unboxObjectAs<QFNModel>(item); }

void QVESceneLayersSection::setup() {
    QVEOutlinePanelSection::setup();
    // Nothing is selected yet, so there is nothing to group; outlineViewSelectionDidChange enables
    // the button with the first selected row.
    groupButton()->setEnabled(false);
}

QVEOutlineView* QVESceneLayersSection::makeOutlineView() const { return new QVELayersOutlineView; }

QFNModelSet QVESceneLayersSection::topLayers() const {
    auto* source = dataSource();
    return source ? source->layers() : QFNModelSet();
}

void QVESceneLayersSection::setHiddenModels(const QList<QFNModelRef>& models) {
    // The list is replaced, not merged; null models and repeats are dropped. No cell is redrawn
    // here, unlike in setModelHidden.
    hidden_.clear();
    for (const QFNModelRef& model : models)
        if (model && !hidden_.contains(model)) hidden_ << model;
}

void QVESceneLayersSection::reloadData() {
    // The outline asks for every child by index: each list is copied out of its model once.
    shownTop_ = topLayers();
    const QFNModelSet& layers = shownTop_;
    // Without a source or any layers nothing can be hidden, so the list is emptied without a walk.
    if (!dataSource() || layers.isEmpty()) {
        hidden_.clear();
    } else if (!std::all_of(hidden_.cbegin(), hidden_.cend(),
                            [&](const QFNModelRef& model) { return standsUnder(model, layers); })) {
        // Layers that left the tree are forgotten. Their parent chains answer for the
        // hidden layers at once; only a chain that says no sends the walk through the tree.
        QSet<QFNModel*> inTree;
        for (const QFNModelRef& layer : layers) {
            // Membership is tested by address, so the set needs no shared pointers: it lives only
            // for this block, while the layers are held by shownTop_ and their parents.
            inTree.insert(layer.get());
            for (const QFNModelRef& below : layer->allSubmodels()) inTree.insert(below.get());
        }
        hidden_.removeIf([&](const QFNModelRef& model) { return !inTree.contains(model.get()); });
    }
    // The flag makes childrenOf use the copied lists while the base class asks for rows. It must
    // drop before the lists are cleared, since the models can change after the reload and later
    // questions have to go to them.
    reloading_ = true;
    QVEOutlinePanelSection::reloadData();
    reloading_ = false;
    shownTop_.clear();
    shownChildren_.clear();
}

const QFNModelSet& QVESceneLayersSection::childrenOf(const QVariant& item) {
    // An invalid item stands for the root, whose children are the top layers.
    if (!item.isValid()) {
        if (reloading_) return shownTop_;
        // Outside a reload the result lives in scratch_, which the next call overwrites. Callers
        // must finish with the reference, or copy the list, before they ask again.
        return scratch_ = topLayers();
    }
    const QFNModelRef model = modelFor(item);
    if (!model) return scratch_ = QFNModelSet();
    if (!reloading_) return scratch_ = model->submodels();
    auto found = shownChildren_.find(model.get());
    // A model's children are copied at its first question in a reload; later questions by count or
    // index reuse that copy.
    if (found == shownChildren_.end()) found = shownChildren_.insert(model.get(), model->submodels());
    return *found;
}

int QVESceneLayersSection::numberOfChildrenOfItem(QVEOutlineView*, const QVariant& item) {
    return int(childrenOf(item).size());
}

QVariant QVESceneLayersSection::child(QVEOutlineView*, int index, const QVariant& item) {
    const QFNModelSet& children = childrenOf(item);
    // An index out of range gives an invalid item. Since that also stands for the root, it must
    // not be passed on as a parent.
    return index >= 0 && index < children.size() ? itemFor(children.at(index)) : QVariant();
}

bool QVESceneLayersSection::isItemExpandable(QVEOutlineView*, const QVariant& item) {
    const QFNModelRef model = modelFor(item);
    return model && !model->submodels().isEmpty();
}

QWidget* QVESceneLayersSection::viewForItem(QVEOutlineView* outline, const QVariant& item) {
    const QFNModelRef layer = modelFor(item);
    auto* cell = qobject_cast<QVETableCellView*>(outline->makeViewWithIdentifier(QVETableCellViewIdentifier));
    // A cell without a layer goes back as it is, with no targets set and nothing filled in.
    if (!cell || !layer) return cell;
    // A kit button starts out as its own target.
    if (QVEButton* eye = cell->visibleButton();
        eye && (!eye->targetAction().hasTarget() || eye->targetAction().target() == static_cast<const void*>(eye)))
        eye->targetAction().set(this, &QVESceneLayersSection::toggleVisibility);
    // Cells are reused, so targets are set only where none is in place.
    if (!cell->titleUpdated().hasTarget()) cell->titleUpdated().set(this, &QVESceneLayersSection::updateName);
    configureCell(cell, layer);
    return cell;
}

void QVESceneLayersSection::refreshRowsOfModel(const QFNModelRef& model, bool withParents) {
    QVEOutlineView* outline = outlineView();
    if (!outline) return;
    // Without parents the loop ends after the one model. With them it climbs to the root: for C
    // inside B inside A it visits C, B and A. A parent's font and warning colour depend on whether
    // it has children, so its row can need drawing too.
    for (QFNModelRef layer = model; layer; layer = withParents ? layer->parentModel() : nullptr) {
        const int row = outline->rowForItem(itemFor(layer));
        // A row out of sight has no cell; it is made afresh when it shows.
        if (auto* cell = row < 0 ? nullptr : qobject_cast<QVETableCellView*>(outline->viewAtRow(row)))
            configureCell(cell, layer);
    }
}

void QVESceneLayersSection::configureCell(QVETableCellView* cell, const QFNModelRef& layer) {
    // A reused cell never shows another layer's thumbnail.
    if (cell->model() != layer) cell->setThumbnail(QPixmap());
    // The comparison above needs the cell's former model, so the new one is set only after it.
    cell->setModel(layer);
    requestThumbnail(cell, layer);
    cell->setTitle(layer->name().isEmpty() ? QStringLiteral("Untitled") : layer->name());
    cell->setIsSmartObject(layer->linkedType() == 1 && !layer->linkedName().isEmpty());
    QColor color = QVEStyle::secondaryTextColor();
    const bool hasChildren = !layer->submodels().isEmpty();
    cell->setTitleFont(hasChildren ? QVEStyle::mediumBoldFont() : QVEStyle::mediumFont());
    // Only a layer without children is tested for its asset: red marks one the data source cannot
    // find. A group keeps the normal colour whatever it links to, and so does every layer when
    // there is no data source.
    if (!hasChildren) {
        auto* source = dataSource();
        if (source && !source->assetExistsForName(layer->linkedName(), layer->linkedType())) color = QColor(Qt::red);
    }
    cell->setTitleColor(color);
    if (QVEButton* eye = cell->visibleButton()) eye->setVisible(!childrenOf(QVariant()).isEmpty());
    // The eye follows the section's own hidden list, so a reused cell takes the state of its new
    // layer.
    cell->setLayerVisible(!isHidden(layer));
}

void QVESceneLayersSection::toggleVisibility(QObject* button) {
    // The click arrives with the button as sender, and the button's parent must be the cell. A
    // missing cell leaves a null model, which isLayer refuses.
    auto* cell = button ? qobject_cast<QVETableCellView*>(button->parent()) : nullptr;
    const QFNModelRef model = cell ? cell->model() : nullptr;
    if (!isLayer(model)) return;
    // The cell's present state gives the wish: a visible layer is to be hidden, so true is sent as
    // the new hidden value.
    const bool hide = cell->isLayerVisible();
    // The editor applies the change under undo (back through setModelHidden); without
    // one the section keeps it itself.
    if (auto* delegate = sectionDelegate())
        delegate->panelSectionDidUpdateItem(this, itemFor(model), hide, visibilityKey);
    // If the editor has already called setModelHidden, the state matches and nothing is done
    // twice. The cell is then set from the stored state, not from the wish.
    if (isHidden(model) != hide) setModelHidden(model, hide);
    cell->setLayerVisible(!isHidden(model));
}

void QVESceneLayersSection::setModelHidden(const QFNModelRef& model, bool hidden) {
    if (!model) return;
    // A layer stands in the list at most once, so hiding it twice adds nothing. No delegate is
    // told, which lets the editor call this while it handles a toggle without starting another
    // one.
    if (hidden && !hidden_.contains(model))
        hidden_ << model;
    else if (!hidden)
        hidden_.removeAll(model);
    if (QVEOutlineView* outline = outlineView())
        if (auto* cell = dynamic_cast<QVETableCellView*>(outline->viewAtRow(outline->rowForItem(itemFor(model)))))
            cell->setLayerVisible(!hidden);
}

void QVESceneLayersSection::updateName(QObject* sender) {
    auto* cell = qobject_cast<QVETableCellView*>(sender);
    if (!cell) return;
    const auto undo = undoManagerOf(this);
    // Whatever the delegate registers while handling the new name falls into one undo step. The
    // window may have no manager, hence the checks.
    if (undo) undo->beginUndoGrouping();
    if (auto* delegate = sectionDelegate())
        delegate->panelSectionDidUpdateItem(this, itemFor(cell->model()),
                                            cell->textField() ? QVariant(cell->textField()->text()) : QVariant(),
                                            QStringLiteral("name"));
    if (undo) undo->endUndoGrouping();
}

void QVESceneLayersSection::willSelectItems(const QVariantList& items) {
    QList<QFNModelRef> toOpen;
    // One item that is not a layer stops the whole method before any row is opened. It also means
    // that modelFor below cannot return null.
    for (const QVariant& item : items)
        if (!isLayer(modelFor(item))) return;
    for (const QVariant& item : items) {
        QList<QFNModelRef> chain;
        // Parents are put in front as the climb goes on: for C inside B inside A the chain is A,
        // B. The item itself is not opened, and the climb ends at the first parent that is not a
        // scene layer.
        for (QFNModelRef up = modelFor(item)->parentModel(); isLayer(up); up = up->parentModel()) chain.prepend(up);
        for (const QFNModelRef& up : chain)
            if (!toOpen.contains(up)) toOpen << up;
    }
    // Outermost first, so every inner row exists when it is opened.
    if (QVEOutlineView* outline = outlineView())
        for (const QFNModelRef& layer : toOpen) outline->expandItem(itemFor(layer));
}

void QVESceneLayersSection::outlineViewSelectionDidChange(QVEOutlineView* outline) {
    // The button follows this section's own outline only; the base class gets the change in either
    // case.
    if (outline == outlineView()) groupButton()->setEnabled(!outline->selectedRowIndexes().isEmpty());
    QVEOutlinePanelSection::outlineViewSelectionDidChange(outline);
}

void QVESceneLayersSection::addButtonPressed(QObject*) {
    auto* delegate = layerFormationDelegate();
    if (!delegate) return;
    // The completion can run after the section is gone, so it holds a guarded pointer and asks for
    // the delegate afresh. A null layer adds nothing.
    QPointer<QVESceneLayersSection> self(this);
    delegate->showCreateLayerWindowWithCompletion([self](const QFNSceneLayerModelRef& layer) {
        if (!self || !layer) return;
        if (auto* formation = self->layerFormationDelegate()) formation->addNewLayer(layer);
    });
}

void QVESceneLayersSection::groupButtonPressed(QObject*) {
    QList<QFNModelRef> layers;
    for (const QVariant& item : selectedItems()) {
        const QFNModelRef model = modelFor(item);
        // One selected item that is not a layer cancels the grouping, rather than grouping the
        // rest.
        if (!isLayer(model)) return;
        layers << model;
    }
    groupWithLayers(layers);
}

void QVESceneLayersSection::deleteButtonPressed(QObject*) {
    const auto undo = undoManagerOf(this);
    if (undo) undo->beginUndoGrouping();
    // Registered first, so undoing reloads after the layers are back.
    registerReload(undo, this);
    if (auto* delegate = layerFormationDelegate())
        for (const QVariant& item : selectedItems())
            if (const QFNModelRef model = modelFor(item)) delegate->removeLayer(model);
    // The rows are rebuilt after all removals, which also drops removed layers from the hidden
    // list.
    reloadData();
    if (undo) undo->endUndoGrouping();
}

void QVESceneLayersSection::generateContextualMenuFor(QMenu* menu) {
    // The command strings are the link between the menu, validateMenuItem and performCommand, so a
    // changed name has to change in all of them.
    addCommand(menu, QStringLiteral("Duplicate"), QStringLiteral("duplicateClickedLayers"));
    addCommand(menu, QStringLiteral("Group"), QStringLiteral("groupClickedLayers"));
    addCommand(menu, QStringLiteral("Rename"), QStringLiteral("renameClickedRow"));
    menu->addSeparator();
    addCommand(menu, QStringLiteral("Convert to Smart Object"), QStringLiteral("convertClickedLayersToSmartObject"));
    menu->addSeparator();
    const QList<std::pair<QString, QString>> groups = {
        {QStringLiteral("Position"), QStringLiteral("Position")},
        {QStringLiteral("Rotation"), QStringLiteral("Rotation")},
        {QStringLiteral("Parallax"), QStringLiteral("Parallax")},
        {QStringLiteral("Ambient Motion"), QStringLiteral("AmbientAnimation")}};
    for (const QString& verb : {QStringLiteral("copy"), QStringLiteral("paste")}) {
        QMenu* sub = menu->addMenu(verb == QLatin1String("copy") ? QStringLiteral("Copy Properties")
                                                                 : QStringLiteral("Paste Properties"));
        // The command joins verb and group, not the title: Ambient Motion under Copy Properties
        // becomes "copyAmbientAnimation". The readers cut off 4 characters for copy and 5 for
        // paste to get the group back.
        for (const auto& [title, group] : groups) addCommand(sub, title, verb + group);
    }
}

bool QVESceneLayersSection::validateMenuItem(const QAction* item) const {
    const QString command = item ? item->property("command").toString() : QString();
    if (command.isEmpty()) return false;
    const QList<int> rows = clickedRows();
    if (command == QLatin1String("duplicateClickedLayers")) return !rows.isEmpty();
    // Rows and layers are asked for separately, because clickedLayers leaves out rows that are not
    // scene layers and can be shorter than clickedRows.
    if (command == QLatin1String("groupClickedLayers")) return !rows.isEmpty() && canGroupLayers(clickedLayers());
    // Properties are copied from a single layer, so exactly one row must be clicked; pasting
    // depends instead on canPasteFor for that group.
    if (command.startsWith(QLatin1String("copy"))) return rows.size() == 1;
    if (command.startsWith(QLatin1String("paste"))) return canPasteFor(command.mid(5));
    if (command == QLatin1String("convertClickedLayersToSmartObject")) {
        if (rows.isEmpty()) return false;
        const QList<QFNModelRef> layers = clickedLayers();
        // One layer that is already a smart object, by the same test configureCell uses, turns the
        // command off for all the clicked rows.
        for (const QFNModelRef& layer : layers)
            if (layer->linkedType() == 1 && !layer->linkedName().isEmpty()) return false;
        // Several rows are grouped first.
        return layers.size() == 1 || canGroupLayers(layers);
    }
    return QVEOutlinePanelSection::validateMenuItem(item);
}

void QVESceneLayersSection::performCommand(const QString& command) {
    if (command == QLatin1String("duplicateClickedLayers"))
        duplicateClickedLayers();
    else if (command == QLatin1String("groupClickedLayers"))
        groupClickedLayers();
    else if (command == QLatin1String("renameClickedRow"))
        renameClickedRow();
    else if (command == QLatin1String("convertClickedLayersToSmartObject"))
        convertClickedLayersToSmartObject();
    else if (command.startsWith(QLatin1String("copy")))
        copyPropertiesFor(pasteboardTypeForGroup(command.mid(4)));
    else if (command.startsWith(QLatin1String("paste")))
        pastePropertiesFor(pasteboardTypeForGroup(command.mid(5)));
}

QList<QFNModelRef> QVESceneLayersSection::clickedLayers() const {
    QList<QFNModelRef> layers;
    if (QVEOutlineView* outline = outlineView())
        for (int row : clickedRows())
            if (const QFNModelRef model = modelFor(outline->itemAtRow(row)); isLayer(model)) layers << model;
    return layers;
}

void QVESceneLayersSection::duplicateClickedLayers() {
    const auto undo = undoManagerOf(this);
    if (undo) undo->beginUndoGrouping();
    // The layers are collected before the first copy is added, because adding changes the tree
    // that the clicked rows refer to.
    const QList<QFNModelRef> layers = clickedLayers();
    const QFNModelSet top = topLayers();
    auto* delegate = layerFormationDelegate();
    for (const QFNModelRef& layer : layers) {
        const auto copy = std::dynamic_pointer_cast<QFNSceneLayerModel>(layer->copy());
        if (!copy || !delegate) continue;
        copy->setName(layer->name() + QStringLiteral(" copy"));
        delegate->addNewLayer(copy);
        // A parent that is not a scene layer is passed as null. For a nested original at index 1
        // among its siblings, indexOfLayer gives 1 and the copy is moved to 2.
        const QFNModelRef parent = layer->parentModel();
        // The copy stands first in the edited model now; the move puts it right after the original.
        delegate->moveLayer(copy, isLayer(parent) ? parent : nullptr, indexOfLayer(layer, &top) + 1);
    }
    if (undo) undo->endUndoGrouping();
}

void QVESceneLayersSection::groupClickedLayers() { groupWithLayers(clickedLayers()); }

bool QVESceneLayersSection::canGroupLayers(const QList<QFNModelRef>& layers) {
    if (layers.isEmpty()) return false;
    // The first layer's parent is where the group will go. With B inside A, the order B, A is
    // refused, since A would be taken into a group that should stand inside A. The order A, B
    // passes.
    const QFNModelRef oldParent = layers.first()->parentModel();
    for (const QFNModelRef& layer : layers) {
        if (!layer || !layer->parentModel()) return false;
        // The group goes where the first layer was: never inside a layer it takes in.
        if (oldParent == layer || isDescendant(oldParent, layer)) return false;
    }
    return true;
}

QFNSceneLayerModelRef QVESceneLayersSection::groupWithLayers(const QList<QFNModelRef>& layers) {
    auto* delegate = layerFormationDelegate();
    if (layers.isEmpty() || !canGroupLayers(layers) || !delegate) return nullptr;
    auto group = std::make_shared<QFNSceneLayerModel>();
    group->setName(QStringLiteral("New Group"));
    // The group has to be in the tree before layers can be moved into it.
    delegate->addNewLayer(group);
    // Parent and index are read before the moves below take the first layer out of its old place.
    const QFNModelRef oldParent = layers.first()->parentModel();
    const QFNModelSet top = topLayers();
    const qsizetype index = indexOfLayer(layers.first(), &top);
    const auto undo = undoManagerOf(this);
    if (undo) undo->beginUndoGrouping();
    qsizetype counter = 0;
    for (const QFNModelRef& layer : layers) {
        // Direct children of the old parent are moved, and so are layers from outside it. A layer
        // deeper below the old parent is not moved itself: with A and its child B chosen, B
        // travels inside A. The counter grows only with a move, so the group's places stay without
        // gaps and in the order of the list.
        if (layer->parentModel() == oldParent || !isDescendant(layer, oldParent))
            delegate->moveLayer(layer, group, counter++);
    }
    delegate->moveLayer(group, isLayer(oldParent) ? oldParent : nullptr, index);
    if (undo) undo->endUndoGrouping();
    // The group is opened and then selected, so the outcome shows at once. Callers get null when
    // nothing was grouped.
    if (QVEOutlineView* outline = outlineView()) outline->expandItem(itemFor(group));
    selectItems({itemFor(group)}, false);
    return group;
}

void QVESceneLayersSection::convertClickedLayersToSmartObject() {
    const QList<QFNModelRef> layers = clickedLayers();
    auto* delegate = layerFormationDelegate();
    if (!delegate) return;
    // The rows decide, not the layers: a single row that is not a layer does nothing. Several rows
    // are grouped first, and if that is refused nothing is converted.
    if (clickedRows().size() == 1) {
        if (layers.size() == 1) delegate->convertLayerToSmartObject(layers.first());
        return;
    }
    if (const QFNSceneLayerModelRef group = groupWithLayers(layers)) delegate->convertLayerToSmartObject(group);
}

qsizetype QVESceneLayersSection::indexOfLayer(const QFNModelRef& layer, const QFNModelSet* layers) {
    if (!layer) return 0;
    // The two ways count differently. Second among a parent's submodels gives 1, while second in
    // the given list, for a layer without a parent, gives 2. A layer that is not found gives 0 in
    // both.
    if (const QFNModelRef parent = layer->parentModel()) {
        const qsizetype at = parent->submodels().indexOf(layer);
        return at < 0 ? 0 : at;
    }
    if (!layers) return 0;
    const qsizetype at = layers->indexOf(layer);
    return at < 0 ? 0 : at + 1;
}

bool QVESceneLayersSection::layersAreSiblings(const QList<QFNModelRef>& layers) {
    if (layers.isEmpty()) return false;
    // Parents are compared by identity, so layers that all have no parent count as siblings, and a
    // single layer does too. An empty list does not.
    const QFNModelRef parent = layers.first()->parentModel();
    for (const QFNModelRef& layer : layers)
        if (layer->parentModel() != parent) return false;
    return true;
}
