/*
 * Feeds the Actions outline with the edited model's own actions, followed by the smart objects
 * that have actions, and turns the user's edits into calls on the action formation delegate.
 * reloadData() caches the sorted smart objects, and the row methods index into that cache. Adding,
 * grouping, duplicating and dropping share one pattern: add the action to a top-level list, then
 * move it to its group and index. That is why positions and owning smart objects are worked out
 * before the lists change.
 */
#include <platform/foundation/undomanager.h>
#include <platform/appkit/pasteboard.h>
#include <library/model/QFNAnimationKeyframe.h>
#include <editor/panel/QVEAnimationTableCellView.h>
#include <editor/panel/QVEAnimationsSection.h>
#include <editor/widgets/controls/QVETextField.h>
#include <editor/widgets/lists/QVETableCellView.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QAction>
#include <QMenu>
#include <QPixmap>

#include <algorithm>

namespace {

std::shared_ptr<foundation::UndoManager> undoManagerOf(QWidget* view) {
    return foundation::UndoManager::forWindow(view->window());
}

// Opens one undo group for its lifetime, when there is a manager.
struct UndoGroup {
    // Holds a share of the manager, so it is still there when the destructor closes the group.
    std::shared_ptr<foundation::UndoManager> undo;
    explicit UndoGroup(std::shared_ptr<foundation::UndoManager> manager) : undo(std::move(manager)) {
        if (undo) undo->beginUndoGrouping();
    }
    ~UndoGroup() {
        if (undo) undo->endUndoGrouping();
    }
    // A copy would close the same group a second time.
    UndoGroup(const UndoGroup&) = delete;
    UndoGroup& operator=(const UndoGroup&) = delete;
};

// Sort key for smart objects: one without a name is placed as "Unnamed" rather than before all the
// others.
QString sortName(const QFNModelRef& model) {
    return model->name().isEmpty() ? QStringLiteral("Unnamed") : model->name();
}

// Whether the action stands inside the group at any depth (everything stands inside the top level).
bool isActionDescendantOf(const QFNActionRef& action, const QFNActionGroupRef& group) {
    if (!group) return true;
    // Starts at the action's parent, so a group does not count as standing inside itself.
    for (QFNActionGroupRef up = action->actionGroup().lock(); up; up = up->actionGroup().lock())
        if (up == group) return true;
    return false;
}

} // namespace

// Inside a constructor the call reaches this class's setup(), not an override in a subclass.
QVEAnimationsSection::QVEAnimationsSection(QWidget* parent) : QVEOutlinePanelSection(parent) { setup(); }

QFNActionGroupRef QVEAnimationsSection::newGroup() {
    auto group = std::make_shared<QFNActionGroup>();
    group->setName(QStringLiteral("New Action Group"));
    group->setRunOrder(QFNActionGroupRunOrderParallel);
    return group;
}

void QVEAnimationsSection::setup() {
    QVEOutlinePanelSection::setup();
    if (QVEOutlineView* outline = outlineView()) {
        // The factories make the cells the outline hands out by identifier in viewForItem(). Both
        // kinds of row hide the eye button.
        outline->registerView(QVEAnimationTableCellViewIdentifier, [] { return new QVEAnimationTableCellView; });
        outline->registerView(smartObjectCellIdentifier, [] {
            auto* cell = new QVETableCellView;
            if (QVEButton* eye = cell->visibleButton()) eye->hide();
            return cell;
        });
        outline->registerForDraggedTypes({QVEOutlineViewRowItemsType});
    }
}

QFNActionSet QVEAnimationsSection::rootActions() const {
    auto* source = dataSource();
    if (!source) return {};
    // The QString() key holds the edited model's own list; the smart objects' lists are filed
    // under their documentID.
    return source->actions().value(QString());
}

void QVEAnimationsSection::reloadData() {
    if (auto* source = dataSource()) {
        // Smart objects without actions get no row. With no data source the previous list stays in
        // place.
        QList<QFNModelRef> roots;
        for (const QFNModelRef& model : source->smartObjectRootModels())
            if (model && !model->actions().isEmpty()) roots << model;
        // Stable, so smart objects with equal names keep the order the source gave them.
        std::stable_sort(roots.begin(), roots.end(),
                         [](const QFNModelRef& a, const QFNModelRef& b) { return sortName(a) < sortName(b); });
        rootModels_ = roots;
    }
    // Comes last, so that a reload of the rows finds the new rootModels_.
    QVEOutlinePanelSection::reloadData();
}

// An item is either a smart object, whose children are its top-level actions, or an action, which
// has children if it is a group.
QList<QFNActionRef> QVEAnimationsSection::childrenOf(const QVariant& item) const {
    if (const QFNModelRef model = modelFor(item)) return model->actions().toList();
    if (auto group = std::dynamic_pointer_cast<QFNActionGroup>(actionFor(item))) return group->actions();
    return {};
}

int QVEAnimationsSection::numberOfChildrenOfItem(QVEOutlineView*, const QVariant& item) {
    // An invalid item stands for the top level, where actions and smart objects form one run of
    // rows.
    if (!item.isValid()) return int(rootActions().size() + rootModels_.size());
    return int(childrenOf(item).size());
}

QVariant QVEAnimationsSection::child(QVEOutlineView*, int index, const QVariant& item) {
    if (index < 0) return {};
    if (!item.isValid()) {
        const QFNActionSet actions = rootActions();
        if (index < actions.size()) return itemFor(actions.at(index));
        // Indexes past the actions go on into the smart objects. With 3 actions and 2 smart
        // objects, index 3 gives at = 0, the first smart object, and index 5 gives at = 2, which
        // is out of range and returns an invalid item.
        const qsizetype at = index - actions.size();
        return at < rootModels_.size() ? itemFor(rootModels_.at(at)) : QVariant();
    }
    const QList<QFNActionRef> children = childrenOf(item);
    return index < children.size() ? itemFor(children.at(index)) : QVariant();
}

bool QVEAnimationsSection::isItemExpandable(QVEOutlineView*, const QVariant& item) {
    if (const QFNModelRef model = modelFor(item)) return !model->actions().isEmpty();
    // A group can be opened even when it is empty, unlike a smart object, which needs at least one
    // action.
    return std::dynamic_pointer_cast<QFNActionGroup>(actionFor(item)) != nullptr;
}

QWidget* QVEAnimationsSection::viewForItem(QVEOutlineView* outline, const QVariant& item) {
    if (const QFNActionRef action = actionFor(item)) {
        auto* cell = qobject_cast<QVEAnimationTableCellView*>(
            outline->makeViewWithIdentifier(QVEAnimationTableCellViewIdentifier));
        if (!cell) return nullptr;
        // The cell may come back with its target already set from an earlier use, so it is set
        // just once.
        if (!cell->titleUpdated().hasTarget()) cell->titleUpdated().set(this, &QVEAnimationsSection::updateName);
        cell->setTitle(action->name().isEmpty() ? QStringLiteral("Untitled") : action->name());
        cell->setAction(action);
        const bool group = std::dynamic_pointer_cast<QFNActionGroup>(action) != nullptr;
        cell->setTitleFont(group ? QVEStyle::mediumBoldFont() : QVEStyle::mediumFont());
        return cell;
    }
    const QFNModelRef model = modelFor(item);
    if (!model) return nullptr;
    auto* cell = qobject_cast<QVETableCellView*>(outline->makeViewWithIdentifier(smartObjectCellIdentifier));
    if (!cell) return nullptr;
    // A cell last used for another smart object would show the wrong picture until the requested
    // thumbnail arrives. For the same model the old picture stays, which avoids a flicker.
    if (cell->model() != model) cell->setThumbnail(QPixmap());
    cell->setModel(model);
    cell->setTitle(model->name().isEmpty() ? QStringLiteral("Untitled") : model->name());
    cell->setTitleFont(QVEStyle::mediumBoldFont());
    requestThumbnail(cell, model);
    return cell;
}

QList<int> QVEAnimationsSection::selectionIndexesForProposedSelection(const QList<int>& proposed) {
    QVEOutlineView* outline = outlineView();
    if (!outline) return proposed;
    QList<int> rows = proposed;
    // The shift carries what has been opened above a row, so rows must be handled from top to
    // bottom.
    std::sort(rows.begin(), rows.end());
    QList<int> taken;
    int shift = 0;
    for (int row : rows) {
        // The proposed numbers date from before anything was opened. If row 1 is a closed smart
        // object with 2 actions and row 3 is an action, row 1 opens and row 2 is taken, the shift
        // becomes 2, and the old row 3 is looked up at row 5.
        const QVariant item = outline->itemAtRow(row + shift);
        if (const QFNModelRef model = modelFor(item)) {
            // A smart object opens and its first action is taken instead.
            outline->expandItem(item);
            taken << row + shift + 1;
            shift += numberOfChildrenOfItem(outline, item);
        } else {
            taken << row + shift;
        }
    }
    return taken;
}

// Finds the smart object whose list an item belongs to. Null means none was found, and callers
// hand that on to the delegate for the edited model's own list.
QFNModelRef QVEAnimationsSection::rootModelFor(const QVariant& item) const {
    QVEOutlineView* outline = outlineView();
    if (!outline) return nullptr;
    const int row = outline->rowForItem(item);
    // A row on screen has its smart object among its ancestors; if there is none, the search ends
    // here.
    if (row >= 0) {
        for (const QVariant& up : outline->ancestorsOfRow(row))
            if (const QFNModelRef model = modelFor(up)) return model;
        return nullptr;
    }
    // A row not shown: the smart object whose list holds the action at any depth.
    const QFNActionRef action = actionFor(item);
    if (!action) return nullptr;
    // The smart objects list just their top-level actions, so a nested action is first traced up
    // to its outermost group.
    QFNActionRef top = action;
    while (QFNActionGroupRef up = top->actionGroup().lock()) top = up;
    for (const QFNModelRef& model : rootModels_)
        if (model->actions().contains(top)) return model;
    return nullptr;
}

qsizetype QVEAnimationsSection::indexOfAction(const QFNActionRef& action,
                                              const std::optional<QHash<QString, QFNActionSet>>& actions) {
    if (!action) return 0;
    // Inside a group the answer is the plain position from 0. An action the group does not list
    // also gives 0.
    if (QFNActionGroupRef group = action->actionGroup().lock()) {
        const qsizetype at = group->actions().indexOf(action);
        return at < 0 ? 0 : at;
    }
    if (!actions) return 0;
    // The edited model's list first, so the answer does not hang on the hash's order.
    QStringList keys = actions->keys();
    // QString() sorts ahead of the document IDs.
    std::sort(keys.begin(), keys.end());
    for (const QString& key : keys) {
        const qsizetype at = actions->value(key).indexOf(action);
        // One more than the position, because callers first add a new action at the front of the
        // same list, which pushes this one along: an action at 2 is at 3 by the time of the move.
        if (at >= 0) return at + 1;
    }
    return 0;
}

QHash<QFNAction*, QVariant>
QVEAnimationsSection::generateActionsToParentsDictionaryFrom(const QFNActionSet& actions,
                                                             const QFNModelRef& rootSmartObjectModel) const {
    // Maps an action to the row that must be open for it to show. The keys are bare pointers, so
    // the table is good only while the actions in it live.
    QHash<QFNAction*, QVariant> parents;
    // A std::function, since a lambda held in auto could not call itself by name.
    const std::function<void(const QFNActionGroupRef&)> walk = [&](const QFNActionGroupRef& group) {
        for (const QFNActionRef& child : group->actions()) {
            parents.insert(child.get(), itemFor(group));
            if (auto inner = std::dynamic_pointer_cast<QFNActionGroup>(child)) walk(inner);
        }
    };
    for (const QFNActionRef& action : actions) {
        // A smart object's row opens to show any of its top-level actions.
        if (rootSmartObjectModel) parents.insert(action.get(), itemFor(rootSmartObjectModel));
        // Top-level actions of the edited model get no entry, which is where the climb in
        // willSelectItems() stops.
        if (auto group = std::dynamic_pointer_cast<QFNActionGroup>(action)) walk(group);
    }
    return parents;
}

void QVEAnimationsSection::willSelectItems(const QVariantList& items) {
    // One smart object among the items is enough to leave the outline as it is.
    for (const QVariant& item : items)
        if (!actionFor(item)) return;
    auto* source = dataSource();
    QVEOutlineView* outline = outlineView();
    if (!source || !outline) return;
    const QHash<QString, QFNActionSet> actions = source->actions();
    QHash<QFNAction*, QVariant> parents;
    if (actions.contains(QString()))
        parents = generateActionsToParentsDictionaryFrom(actions.value(QString()), nullptr);
    for (const QFNModelRef& model : source->smartObjectRootModels()) {
        if (!model || !actions.contains(model->documentID())) continue;
        parents.insert(generateActionsToParentsDictionaryFrom(actions.value(model->documentID()), model));
    }
    // Outermost first, so every inner row is shown when it is opened.
    QVariantList toOpen;
    for (const QVariant& item : items) {
        QVariantList chain;
        // Climbs from the action to its outermost row, putting each parent in front. For an action
        // in group G of smart object S the chain becomes S, G; S is not an action, so the climb
        // ends there.
        for (QVariant up = parents.value(actionFor(item).get()); up.isValid();) {
            chain.prepend(up);
            const QFNActionRef upAction = actionFor(up);
            up = upAction ? parents.value(upAction.get()) : QVariant();
        }
        // Items that share a parent add it once, at its first place, which keeps outer rows ahead
        // of inner ones.
        for (const QVariant& up : chain)
            if (!toOpen.contains(up)) toOpen << up;
    }
    for (const QVariant& up : toOpen) outline->expandItem(up);
}

void QVEAnimationsSection::addButtonPressed(QObject*) {
    auto* delegate = actionFormationDelegate();
    if (!delegate) return;
    // The window may finish after this section is gone; the guarded pointer turns null then, and
    // the completion does nothing.
    QPointer<QVEAnimationsSection> self(this);
    delegate->showCreateAnimationWindowWithCompletion([self](const QFNAnimationRef& animation) {
        if (!self || !animation) return;
        if (self->usageEvents_)
            self->usageEvents_(QStringLiteral("Action"),
                               {{QStringLiteral("Activity"), QStringLiteral("Add")},
                                {QStringLiteral("Type"), animation->valueForKey(QStringLiteral("animationTypeName"))}});
        // The second keyframe is read by index, so the count is checked first. Other animation
        // types are added unchanged.
        if (animation->animationType() == QFNAnimationTypePosition && animation->keyframes().size() >= 2) {
            const auto keyframes = animation->keyframes();
            auto first = std::dynamic_pointer_cast<QFNAnimationPositionKeyframe>(keyframes.at(0));
            auto second = std::dynamic_pointer_cast<QFNAnimationPositionKeyframe>(keyframes.at(1));
            // The path of a new position animation runs from (0, 0) to (300, 30), bent.
            if (first) {
                first->setNextControlPoint({100, 100});
                first->setPosition({0, 0});
            }
            if (second) {
                second->setPreviousControlPoint({-100, -100});
                second->setPosition({300, 30});
            }
            // One notice after both ends are set, so a listener sees the finished path.
            animation->keyframeUpdated(keyframes.at(0), QStringLiteral("position"));
        }
        // Asked for again rather than captured, as the delegate may have changed while the window
        // was open. Null puts the animation in the edited model's own list.
        if (auto* formation = self->actionFormationDelegate()) formation->addNewAction(animation, nullptr);
    });
}

void QVEAnimationsSection::deleteButtonPressed(QObject*) {
    // Puts all the removals into one undo step.
    UndoGroup group(undoManagerOf(this));
    auto* delegate = actionFormationDelegate();
    // A copy of the selection, so removing rows cannot disturb the loop.
    const QVariantList items = selectedItems();
    for (const QVariant& item : items) {
        const QFNActionRef action = actionFor(item);
        // An action of a smart object leaves that object's list.
        if (delegate && action) delegate->removeAction(action, rootModelFor(item));
    }
}

// A smart object in the selection stops the whole command, whereas the menu's
// groupClickedActions() just leaves such rows out. An empty selection still makes an empty group.
void QVEAnimationsSection::groupButtonPressed(QObject*) {
    QList<QFNActionRef> actions;
    for (const QVariant& item : selectedItems()) {
        const QFNActionRef action = actionFor(item);
        if (!action) return;
        actions << action;
    }
    groupWithActions(actions);
}

void QVEAnimationsSection::updateName(QObject* sender) {
    auto* cell = qobject_cast<QVEAnimationTableCellView*>(sender);
    if (!cell) return;
    // The name is not written here: the new text goes to the section's delegate together with the
    // "name" key, and the delegate decides on the change.
    if (auto* delegate = sectionDelegate())
        delegate->panelSectionDidUpdateItem(this, itemFor(cell->action()),
                                            cell->textField() ? QVariant(cell->textField()->text()) : QVariant(),
                                            QStringLiteral("name"));
}

// The command strings tie three methods together: validateMenuItem() and performCommand() compare
// against the same words, so a new or renamed command has to be changed in all of them.
void QVEAnimationsSection::generateContextualMenuFor(QMenu* menu) {
    addCommand(menu, QStringLiteral("Duplicate"), QStringLiteral("duplicateAction"));
    addCommand(menu, QStringLiteral("Group"), QStringLiteral("groupClickedActions"));
    addCommand(menu, QStringLiteral("Rename"), QStringLiteral("renameClickedRow"));
}

bool QVEAnimationsSection::validateMenuItem(const QAction* item) const {
    const QString command = item ? item->property("command").toString() : QString();
    if (command.isEmpty()) return false;
    const QList<int> rows = clickedRows();
    if (command == QLatin1String("duplicateAction") || command == QLatin1String("groupClickedActions"))
        return !rows.isEmpty();
    // A rename edits one title in place, so it needs exactly one row. Commands not known here are
    // judged by the base class.
    if (command == QLatin1String("renameClickedRow")) return rows.size() == 1;
    return QVEOutlinePanelSection::validateMenuItem(item);
}

void QVEAnimationsSection::performCommand(const QString& command) {
    if (command == QLatin1String("duplicateAction"))
        duplicateAction();
    else if (command == QLatin1String("groupClickedActions"))
        groupClickedActions();
    else if (command == QLatin1String("renameClickedRow"))
        renameClickedRow();
}

// Smart-object rows are passed over, so the result may be shorter than the clicked rows, or empty.
QList<QFNActionRef> QVEAnimationsSection::clickedActions() const {
    QList<QFNActionRef> actions;
    if (QVEOutlineView* outline = outlineView())
        for (int row : clickedRows())
            if (const QFNActionRef action = actionFor(outline->itemAtRow(row))) actions << action;
    return actions;
}

void QVEAnimationsSection::groupClickedActions() { groupWithActions(clickedActions()); }

QFNActionGroupRef QVEAnimationsSection::groupWithActions(const QList<QFNActionRef>& actions) {
    auto* delegate = actionFormationDelegate();
    if (!delegate) return nullptr;
    const QFNActionGroupRef group = newGroup();
    // With nothing to group, an empty group goes to the edited model's own list and is neither
    // opened nor selected.
    if (actions.isEmpty()) {
        delegate->addNewAction(group, nullptr);
        return group;
    }
    // The first action decides where the group goes: its parent, its smart object and its index
    // are all read now, because the moves below take it out of its list.
    const QFNActionRef first = actions.first();
    const QFNActionGroupRef parent = first->actionGroup().lock();
    // The group goes into the list that holds the first action: a smart object's own.
    const QFNModelRef root = rootModelFor(itemFor(first));
    auto* source = dataSource();
    const qsizetype index = indexOfAction(first, source ? std::optional(source->actions()) : std::nullopt);
    qsizetype counter = 0;
    for (const QFNActionRef& action : actions) {
        // Takes siblings of the first action and actions from outside its parent. One nested
        // deeper under that parent stays where it is: with A in P and B in P's subgroup Q,
        // choosing A and B moves A and leaves B in Q. If the first action is at top level, only
        // other top-level actions move with it.
        if (action->actionGroup().lock() == parent || !isActionDescendantOf(action, parent))
            delegate->moveAction(action, group, counter++, nullptr);
    }
    // The group joins the smart object's top-level list first and is then moved to the first
    // action's old place.
    delegate->addNewAction(group, root);
    delegate->moveAction(group, parent, index, root);
    if (QVEOutlineView* outline = outlineView()) outline->expandItem(itemFor(group));
    selectItems({itemFor(group)}, false);
    return group;
}

void QVEAnimationsSection::duplicateAction() {
    // All the copies made by one command are undone together.
    UndoGroup undoGroup(undoManagerOf(this));
    auto* delegate = actionFormationDelegate();
    auto* source = dataSource();
    for (const QFNActionRef& action : clickedActions()) {
        const auto copy = std::dynamic_pointer_cast<QFNAction>(action->copy());
        if (!copy || !delegate) continue;
        copy->setName(action->name() + QStringLiteral(" copy"));
        // Lands right behind the original. At top level, an original at 2 gives 3 + 1 = 4: the
        // copy added at the front pushes the original to 3, and 4 is the next place. Inside a
        // group nothing is pushed, so 2 gives 3.
        const qsizetype index = indexOfAction(action, source ? std::optional(source->actions()) : std::nullopt) + 1;
        // Looked up before the copy is added, while the outline and the lists still agree on the
        // original's place.
        const QFNModelRef root = rootModelFor(itemFor(action));
        delegate->addNewAction(copy, root);
        delegate->moveAction(copy, action->actionGroup().lock(), index, root);
    }
}

bool QVEAnimationsSection::writeItems(QVEOutlineView*, const QVariantList& items, appkit::Pasteboard& pasteboard) {
    QList<QFNActionRef> actions;
    for (const QVariant& item : items) {
        const QFNActionRef action = actionFor(item);
        if (!action) return false; // smart-object rows stay where they are
        actions << action;
    }
    // The dragged actions are remembered only after the pasteboard took the rows, and acceptDrop()
    // works from this list instead of reading them back.
    if (!writeRowItems(items, pasteboard)) return false;
    draggingItems_ = actions;
    return true;
}

bool QVEAnimationsSection::validateDrop() const { return draggingItems_ && !draggingItems_->isEmpty(); }

bool QVEAnimationsSection::wouldNest(const QFNActionRef& action, const QFNActionGroupRef& into) {
    // Starts with the target group itself, so dropping a group onto itself counts as nesting too,
    // as does dropping it onto anything inside it.
    for (QFNActionRef up = into; up; up = up->actionGroup().lock())
        if (up == action) return true;
    return false;
}

bool QVEAnimationsSection::acceptDrop(QVEOutlineView* outline, const QMimeData* mime, int row) {
    auto pasteboard = appkit::Pasteboard::forMimeData(const_cast<QMimeData*>(mime));
    // The list drops onto rows; below the last one is the end of the edited model's list.
    return acceptDrop(*pasteboard, row >= 0 ? outline->itemAtRow(row) : QVariant(), -1);
}

bool QVEAnimationsSection::acceptDrop(appkit::Pasteboard& pasteboard, const QVariant& targetItem,
                                      qsizetype childIndex) {
    if (!draggingItems_) return false;
    const QList<QFNActionRef> dragged = *draggingItems_;
    // Cleared before the checks below, so a refused drop also ends the drag and the same list
    // cannot be used twice.
    draggingItems_.reset();
    if (!isOwnRowDrag(pasteboard)) return false;
    QFNActionGroupRef targetGroup = std::dynamic_pointer_cast<QFNActionGroup>(actionFor(targetItem));
    const auto animation = std::dynamic_pointer_cast<QFNAnimation>(actionFor(targetItem));
    // The smart object dropped on, or the one that holds the target row. Null means the edited
    // model's own list.
    const QFNModelRef targetModel = modelFor(targetItem) ? modelFor(targetItem) : rootModelFor(targetItem);
    // A group never goes into itself: the whole drop is refused.
    const QFNActionGroupRef into = targetGroup ? targetGroup : (animation ? animation->actionGroup().lock() : nullptr);
    // All dragged actions are checked before the first change, so a refused drop leaves nothing
    // half moved. Dropping an animation onto itself is refused as well.
    for (const QFNActionRef& action : dragged)
        if (action == animation || wouldNest(action, into)) return false;
    // A drop past the end of the edited model's list appends to it.
    if (!targetItem.isValid() && childIndex > rootActions().size()) childIndex = -1;
    UndoGroup undoGroup(undoManagerOf(this));
    auto* delegate = actionFormationDelegate();
    if (!delegate) return true;
    // Dropping onto an animation wraps it: a new group is added beside it, the animation moves in,
    // and the dragged actions follow in the loop below because targetGroup now names that group.
    if (animation) {
        const QFNModelRef root = rootModelFor(targetItem);
        const QFNActionGroupRef parent = animation->actionGroup().lock();
        const QFNActionGroupRef group = newGroup();
        delegate->addNewAction(group, root);
        delegate->moveAction(group, parent, childIndex, root);
        delegate->moveAction(animation, group, childIndex, root);
        selectItems({itemFor(group)}, false);
        targetGroup = group;
    }
    for (const QFNActionRef& action : dragged) {
        const QFNModelRef root = rootModelFor(itemFor(action));
        qsizetype at = childIndex;
        // The action changes lists, for instance from the edited model to a smart object, so a
        // move alone is not enough: it leaves one list and joins the other.
        if (root != targetModel) {
            // Into the other list by way of its front, which the move then counts out again.
            delegate->removeAction(action, root);
            delegate->addNewAction(action, targetModel);
            // Joining at the front pushes the other top-level actions along by one, so a drop at 2
            // has to aim for 3. An index inside a group is not affected, and -1 still means the
            // end.
            if (!targetGroup && at >= 0) ++at;
        }
        delegate->moveAction(action, targetGroup, at, targetModel);
    }
    return true;
}
