/*
 * Shows event rules as a tree: triggers at the top with their rules beneath, followed by smart
 * objects that hold triggers and rules of their own. reloadData turns the data source's rules into
 * lookup tables, and the outline callbacks, default titles and selection code all read those
 * tables, so they are only as fresh as the last reload. Selecting a trigger row is redirected to
 * its first rule. Renames and deletions are not applied here but handed to delegates.
 */
#include <platform/foundation/object.h>
#include <library/model/QFNActionGroup.h>
#include <editor/hub/QVEEditorChildView.h>
#include <editor/interaction/QVEEventRuleEditing.h>
#include <editor/interaction/QVEInteractionImages.h>
#include <editor/panel/QVEEventRuleTableCellView.h>
#include <editor/panel/QVEEventSection.h>
#include <editor/widgets/controls/QVETextField.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QCollator>
#include <QPointer>

#include <algorithm>

// Serves both as a key in the trigger tables and as the title shown for that row, so changing the
// text changes both.
const QString QVEEventSection::unassignedTrigger = QStringLiteral("Unassigned");

namespace {

bool isAscii(const QString& s) {
    return std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c.unicode() < 128; });
}

bool nameLess(const QString& a, const QString& b) {
    // Two ASCII names compare by character code, which puts capitals first: "Zoo" comes before
    // "apple". Any other pair goes through the collator.
    if (isAscii(a) && isAscii(b)) return a.toLatin1() < b.toLatin1();
    static const QCollator collator;
    return collator.compare(a, b) < 0;
}

// Walks the whole submodel tree. A model without an ID gets no entry, but its submodels are still
// visited.
void collectModels(const QFNModelRef& model, QHash<QString, QString>& names) {
    if (!model) return;
    if (!model->documentID().isEmpty()) names.insert(model->documentID(), model->name().trimmed());
    for (const QFNModelRef& child : model->submodels()) collectModels(child, names);
}

void collectActions(const QFNActionRef& action, QHash<QString, QString>& names, int depth = 0) {
    // The depth limit ends the recursion even if a group were to contain itself; members more than
    // 64 levels down get no name entry.
    if (!action || depth > 64) return;
    if (!action->documentID().isEmpty()) names.insert(action->documentID(), action->name().trimmed());
    if (auto group = std::dynamic_pointer_cast<QFNActionGroup>(action))
        for (const QFNActionRef& member : group->actions()) collectActions(member, names, depth + 1);
}

} // namespace

// Virtual calls made in the base constructor would not reach this class's overrides, so setup runs
// here, once the base is built.
QVEEventSection::QVEEventSection(QWidget* parent) : QVEOutlinePanelSection(parent) { setup(); }

void QVEEventSection::generateOutlineView() {
    QVEOutlinePanelSection::generateOutlineView();
    outlineViewHeader()->hide();
    setOutlineViewHeaderHeightConstant(0);
    // viewForItem asks for cells under this same identifier and returns no view if it gets
    // anything but this cell class.
    outlineView()->registerView(QVEEventRuleTableCellViewIdentifier, [] { return new QVEEventRuleTableCellView; });
}

void QVEEventSection::reloadData() {
    eventsByIDs_.clear();
    sortedTriggersByID_.clear();
    names_.clear();
    QVEEditorChildViewDataSource* source = dataSource();
    if (source) {
        const QHash<QString, QFNEventRuleSet> rules = source->eventRules();
        // Models and actions share one name table, since a trigger ID may belong to either. It has
        // to be filled before the sort below, which looks names up in it.
        for (const QFNModelRef& layer : source->layers()) collectModels(layer, names_);
        const QHash<QString, QFNActionSet> actions = source->actions();
        for (const QFNActionSet& set : actions)
            for (const QFNActionRef& action : set) collectActions(action, names_);
        for (auto it = rules.cbegin(); it != rules.cend(); ++it) {
            QHash<QString, QList<QFNEventRuleRef>> byTrigger;
            // Records each trigger once, in the order first met, because the hash beside it keeps
            // no dependable order.
            QStringList order;
            for (const QFNEventRuleRef& rule : it.value()) {
                if (!rule) continue;
                std::optional<QString> trigger = QVEEventRuleEditing::triggerID(*rule);
                // A rule without a trigger is listed under the unassigned heading only if it is of
                // an action or video kind; other kinds without a trigger are left out of the
                // outline.
                if (!trigger) {
                    const QVEEventType kind = QVEEventRuleEditing::type(*rule);
                    if (kind.isEmpty() || !(QVEEventType::action() | QVEEventType::video()).contains(kind)) continue;
                    trigger = unassignedTrigger;
                }
                if (!byTrigger.contains(*trigger)) order << *trigger;
                byTrigger[*trigger] << rule;
            }
            if (byTrigger.isEmpty()) continue;
            // A trigger whose item is unknown or has a blank name sorts by its ID instead.
            const auto nameOf = [this](const QString& id) {
                const auto found = names_.constFind(id);
                return found == names_.cend() || found->isEmpty() ? id : *found;
            };
            // Named triggers come first, then the device trigger, then the unassigned one. For
            // example "apple", unassigned, device, "Zoo" becomes "Zoo", "apple", device,
            // unassigned.
            std::stable_sort(order.begin(), order.end(), [&](const QString& a, const QString& b) {
                if (a == unassignedTrigger) return false;
                if (b == unassignedTrigger) return true;
                if (a == QVEEventRuleEditing::deviceTrigger()) return false;
                if (b == QVEEventRuleEditing::deviceTrigger()) return true;
                return nameLess(nameOf(a), nameOf(b));
            });
            eventsByIDs_.insert(it.key(), byTrigger);
            sortedTriggersByID_.insert(it.key(), order);
        }
        smartObjectLayers_.clear();
        for (const QFNModelRef& root : source->smartObjectRootModels())
            if (root && !root->eventRules().isEmpty() && !smartObjectLayers_.contains(root)) smartObjectLayers_ << root;
    }
    // Comes last because the outline's callbacks read the tables rebuilt above.
    QVEOutlinePanelSection::reloadData();
}

// Items come in four forms: an invalid variant for the root, a two-string list of model key and
// trigger for a trigger row, a boxed model for a smart object, and a boxed rule, which has no
// children.
int QVEEventSection::numberOfChildrenOfItem(QVEOutlineView*, const QVariant& item) {
    if (!item.isValid()) return int(sortedTriggersByID_.value(QString("")).size() + smartObjectLayers_.size());
    if (auto model = foundation::unboxObjectAs<QFNModel>(item))
        return int(sortedTriggersByID_.value(model->documentID()).size());
    if (item.typeId() == QMetaType::QStringList) {
        const QStringList key = item.toStringList();
        return key.size() == 2 ? int(eventsByIDs_.value(key[0]).value(key[1]).size()) : 0;
    }
    return 0;
}

QVariant QVEEventSection::child(QVEOutlineView*, int index, const QVariant& item) {
    if (!item.isValid()) {
        const QStringList triggers = sortedTriggersByID_.value(QString(""));
        if (index < triggers.size()) return triggerItem(QString(""), triggers[index]);
        // Smart objects follow the root's triggers. With 3 triggers and 2 smart objects, index 4
        // gives 1, the second smart object, and index 5 gives an invalid item.
        const int smart = index - int(triggers.size());
        return smart >= 0 && smart < smartObjectLayers_.size() ? foundation::boxObject(smartObjectLayers_[smart])
                                                               : QVariant();
    }
    if (auto model = foundation::unboxObjectAs<QFNModel>(item)) {
        const QStringList triggers = sortedTriggersByID_.value(model->documentID());
        return index >= 0 && index < triggers.size() ? triggerItem(model->documentID(), triggers[index]) : QVariant();
    }
    if (item.typeId() == QMetaType::QStringList) {
        const QStringList key = item.toStringList();
        if (key.size() != 2) return {};
        const QList<QFNEventRuleRef> rules = eventsByIDs_.value(key[0]).value(key[1]);
        return index >= 0 && index < rules.size() ? foundation::boxObject(rules[index]) : QVariant();
    }
    return {};
}

// Trigger and smart-object rows count as expandable even when they have no children; rules never
// do.
bool QVEEventSection::isItemExpandable(QVEOutlineView*, const QVariant& item) {
    return item.typeId() == QMetaType::QStringList || foundation::unboxObjectAs<QFNModel>(item) != nullptr;
}

QWidget* QVEEventSection::viewForItem(QVEOutlineView* outline, const QVariant& item) {
    auto* cell =
        qobject_cast<QVEEventRuleTableCellView*>(outline->makeViewWithIdentifier(QVEEventRuleTableCellViewIdentifier));
    if (!cell) return nullptr;
    // The cell may have shown another row before, so everything a branch below might not set is
    // cleared first.
    cell->setItem(QString(), false);
    cell->setEventRule(nullptr);
    // Needed besides the call above, because setting a null rule leaves the old icon in place.
    cell->setIcon(QPixmap());
    cell->setDeleteHandler({});
    cell->setModel(nullptr);
    cell->setIsSmartObject(false);
    QVEEditorChildViewDataSource* source = dataSource();
    // A thumbnail may arrive after the cell or the section is gone; the guarded pointers turn to
    // null then and the answer is dropped.
    QPointer<QVEEventRuleTableCellView> weakCell(cell);
    QPointer<QVEEventSection> self(this);
    const auto askThumbnail = [source, weakCell, self](const QFNModelRef& model) {
        if (!source || !model) return;
        const QString requested = model->documentID();
        source->requestThumbnailForModel(model, 20, true, [weakCell, self, requested](const QImage& image) {
            if (!weakCell || !self || image.isNull()) return;
            // By now the cell may show a different model, so the image is used only if the
            // requested ID contains the ID of the current one.
            const QFNModelRef shown = weakCell->model();
            if (!shown || !requested.contains(shown->documentID())) return;
            weakCell->setIcon(self->thumbnailPixmap(image));
        });
    };
    if (item.typeId() == QMetaType::QStringList) {
        const QStringList key = item.toStringList();
        const QString trigger = key.value(1);
        // The device and unassigned keys are not item IDs, so they serve as titles directly and
        // skip the lookup.
        if (trigger == QVEEventRuleEditing::deviceTrigger()) {
            cell->setIcon(
                QVEEventRuleTableCellView::iconPixmap(QVEInteractionImages::named(QStringLiteral("QVEPhoneIcon"))));
            cell->setTitle(trigger);
        } else if (trigger == unassignedTrigger) {
            cell->setTitle(trigger);
        } else if (source) {
            foundation::ObjectRef found;
            // The result is read on the next line, so the source has to answer before
            // requestItemWithID returns. The ID is tried as a model first and then as an action;
            // if neither turns up, the row says the trigger was deleted.
            source->requestItemWithID(trigger, 1, [&found](const foundation::ObjectRef& answer) { found = answer; });
            if (auto model = std::dynamic_pointer_cast<QFNModel>(found)) {
                cell->setModel(model);
                cell->setItem(model->name(), true);
                askThumbnail(model);
            } else {
                source->requestItemWithID(trigger, 2,
                                          [&found](const foundation::ObjectRef& answer) { found = answer; });
                if (auto action = std::dynamic_pointer_cast<QFNAction>(found))
                    cell->setItem(action->name(), true);
                else
                    cell->setTitle(QStringLiteral("<trigger deleted>"));
            }
        }
        cell->textField()->setThemeFont(QVEStyle::mediumBoldFont());
        return cell;
    }
    if (auto rule = foundation::unboxObjectAs<QFNEventRule>(item)) {
        cell->setEventRule(rule);
        const auto place = placeOf(rule);
        // Only a null name brings up the default title; a name that is empty but not null is shown
        // as it is.
        cell->setTitle(!rule->name().isNull() ? rule->name() : defaultTitle(rule, place ? place->first : QString("")));
        cell->setDeleteHandler([self](const QFNEventRuleRef& pressed) {
            if (self) self->deleteEventRule(pressed);
        });
        // A reused cell already has its target, so it is set only once.
        if (!cell->titleUpdated().hasTarget()) cell->titleUpdated().set(this, &QVEEventSection::updateName);
        cell->textField()->setThemeFont(QVEStyle::mediumFont());
        return cell;
    }
    if (auto model = foundation::unboxObjectAs<QFNModel>(item)) {
        cell->setIsSmartObject(true);
        cell->setModel(model);
        cell->setItem(model->name(), true);
        cell->textField()->setThemeFont(QVEStyle::mediumFont());
        askThumbnail(model);
    }
    return cell;
}

// Searches every table entry for the rule and returns its model key and trigger. A rule that the
// last reload left out has no place.
std::optional<std::pair<QString, QString>> QVEEventSection::placeOf(const QFNEventRuleRef& rule) const {
    for (auto model = eventsByIDs_.cbegin(); model != eventsByIDs_.cend(); ++model)
        for (auto trigger = model->cbegin(); trigger != model->cend(); ++trigger)
            if (trigger->contains(rule)) return std::make_pair(model.key(), trigger.key());
    return std::nullopt;
}

// Numbers a rule among those of its own kind under the same trigger. If the kinds there are A, B,
// A, the third rule gets A's description followed by 2.
QString QVEEventSection::defaultTitle(const QFNEventRuleRef& rule, const QString& modelKey) const {
    if (!rule) return {};
    const QString name = QVEEventRuleEditing::typeDescription(*rule);
    const std::optional<QString> trigger = QVEEventRuleEditing::triggerID(*rule);
    // A rule without a trigger is looked up under the same heading that reloadData filed it under.
    const QList<QFNEventRuleRef> rules =
        eventsByIDs_.value(modelKey).value(trigger ? *trigger : QString(unassignedTrigger));
    // A rule missing from the tables gets the plain description without a number.
    if (!rules.contains(rule)) return name;
    int n = 0;
    const QVEEventType kind = QVEEventRuleEditing::type(*rule);
    for (const QFNEventRuleRef& other : rules) {
        if (other && QVEEventRuleEditing::type(*other) == kind) ++n;
        if (other == rule) break;
    }
    return name + QStringLiteral(" ") + QString::number(n);
}

// Opens the rows that hide the rules about to be selected. All items are checked first, so a
// selection containing anything but rules opens nothing.
void QVEEventSection::willSelectItems(const QVariantList& items) {
    QList<QFNEventRuleRef> rules;
    for (const QVariant& item : items) {
        auto rule = foundation::unboxObjectAs<QFNEventRule>(item);
        if (!rule) return;
        rules << rule;
    }
    for (const QFNEventRuleRef& rule : rules) {
        const auto place = placeOf(rule);
        if (!place) continue;
        // The smart object is opened before its trigger, since the trigger's row sits inside it.
        if (!place->first.isEmpty())
            for (const QFNModelRef& root : smartObjectLayers_)
                if (root->documentID() == place->first) outlineView()->expandItem(foundation::boxObject(root));
        outlineView()->expandItem(triggerItem(place->first, place->second));
    }
}

QList<int> QVEEventSection::selectionIndexesForProposedSelection(const QList<int>& proposed) {
    QList<int> rows = proposed, accepted;
    // Rows must be handled from top to bottom, because offset counts only the rows opened above
    // the current one.
    std::sort(rows.begin(), rows.end());
    int offset = 0;
    for (const int proposedRow : rows) {
        // Proposed rows were numbered before anything opened. With closed triggers at rows 0 and 1
        // holding 3 rules each, opening the first moves the second to row 4, so the accepted rows
        // are 1 and 5.
        const int row = proposedRow + offset;
        const QVariant item = outlineView()->itemAtRow(row);
        if (item.typeId() != QMetaType::QStringList) {
            accepted << row;
            continue;
        }
        // A trigger row opens and hands the selection to its first rule.
        const bool wasOpen = outlineView()->isItemExpanded(item);
        outlineView()->expandItem(item);
        accepted << row + 1;
        // A trigger that was already open had its rules counted in the proposed numbers, so it
        // moves nothing.
        if (!wasOpen) offset += numberOfChildrenOfItem(outlineView(), item);
    }
    return accepted;
}

void QVEEventSection::outlineViewSelectionDidChange(QVEOutlineView* outline) {
    if (!redirecting_) {
        const QList<int> rows = outline->selectedRowIndexes();
        const QList<int> accepted = selectionIndexesForProposedSelection(rows);
        if (accepted != rows) {
            // Selecting rows can report a selection change again; the flag keeps that nested call
            // from redirecting a second time.
            redirecting_ = true;
            outline->selectRowIndexes(accepted, false);
            redirecting_ = false;
        }
    }
    QVEOutlinePanelSection::outlineViewSelectionDidChange(outline);
}

void QVEEventSection::updateName(QObject* sender) {
    auto* cell = qobject_cast<QVEEventRuleTableCellView*>(sender);
    const QFNEventRuleRef rule = cell ? cell->eventRule() : nullptr;
    if (!rule) {
        // Only a rule's title is its own: any other row shows what it showed.
        if (cell) reloadData();
        return;
    }
    const QString typed = cell->textField() ? cell->textField()->text().trimmed() : QString();
    // Cleared, the rule takes its default title again.
    const QVariant name = typed.isEmpty() ? QVariant(QString()) : QVariant(typed);
    // Null and empty names compare equal, so the second test tells them apart: clearing a name
    // that is empty but not null still goes out as a change, while clearing a null one does not.
    if (rule->name() == name.toString() && rule->name().isNull() == typed.isEmpty()) return;
    // The rule itself is left untouched here; without a delegate the edit has no effect.
    if (auto* delegate = sectionDelegate())
        delegate->panelSectionDidUpdateItem(this, foundation::boxObject(rule), name, QStringLiteral("name"));
}

void QVEEventSection::deleteEventRule(const QFNEventRuleRef& rule) {
    // The tables keep the rule until reloadData next rebuilds them.
    if (QVEEventRuleFormationDelegate* delegate = eventRuleFormationDelegate()) delegate->removeEventRule(rule);
}
