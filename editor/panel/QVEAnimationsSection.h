#pragma once

// The "Actions" section: the edited model's actions, then every linked smart object
// that has actions of its own (by name), its actions beneath it. Structural changes go
// to the action formation delegate (the editor), renames to the panel; the section
// changes no model itself. A smart-object row is never selected: a click opens it and
// selects its first action.

#include <platform/appkit/weak.h>
#include <editor/hub/QVEActionFormationDelegate.h>
#include <editor/panel/QVEOutlinePanelSection.h>

#include <QHash>

#include <functional>
#include <optional>

class QVEAnimationsSection final : public QVEOutlinePanelSection {
    Q_OBJECT
public:
    static inline const QString smartObjectCellIdentifier =
        QStringLiteral("QVEAnimationsSectionSmartObjectCellIdentifier");

    explicit QVEAnimationsSection(QWidget* parent = nullptr);

    QString titleString() const override { return QStringLiteral("Actions"); }
    void setup() override;
    bool allowsMultipleSelection() const override { return true; }
    void reloadData() override;
    void willSelectItems(const QVariantList& items) override;
    void generateContextualMenuFor(QMenu* menu) override;
    bool validateMenuItem(const QAction* item) const override;
    void performCommand(const QString& command) override;
    void addButtonPressed(QObject* sender) override;
    void groupButtonPressed(QObject* sender) override;
    void deleteButtonPressed(QObject* sender) override;

    QVEActionFormationDelegate* actionFormationDelegate() const { return actionFormationDelegate_.get(); }
    void setActionFormationDelegate(appkit::Weak<QVEActionFormationDelegate> delegate) {
        actionFormationDelegate_ = delegate;
    }
    // Usage events ("Action" with "Activity" "Add"): where they go.
    using UsageEventSink = std::function<void(const QString& event, const QVariantMap& properties)>;
    void setUsageEventSink(UsageEventSink sink) { usageEvents_ = std::move(sink); }

    QList<QFNModelRef> rootModels() const { return rootModels_; }
    std::optional<QList<QFNActionRef>> draggingItems() const { return draggingItems_; }

    // The outline's tree and cells.
    int numberOfChildrenOfItem(QVEOutlineView* outline, const QVariant& item) override;
    QVariant child(QVEOutlineView* outline, int index, const QVariant& item) override;
    bool isItemExpandable(QVEOutlineView* outline, const QVariant& item) override;
    QWidget* viewForItem(QVEOutlineView* outline, const QVariant& item) override;
    QList<int> selectionIndexesForProposedSelection(const QList<int>& proposed) override;
    bool writeItems(QVEOutlineView* outline, const QVariantList& items, appkit::Pasteboard& pasteboard) override;
    bool acceptDrop(QVEOutlineView* outline, const QMimeData* mime, int row) override;

    // Drag and drop: moves when this section started the drag. A negative child index
    // drops onto the item (a group takes the actions last; an animation becomes a new
    // group with them); otherwise they go between the item's children at that index.
    bool validateDrop() const;
    bool acceptDrop(appkit::Pasteboard& pasteboard, const QVariant& targetItem, qsizetype childIndex);

    void updateName(QObject* cell);
    void duplicateAction();
    void groupClickedActions();
    // The new group, or none without a delegate.
    QFNActionGroupRef groupWithActions(const QList<QFNActionRef>& actions);

    // The smart-object root an action's row stands under; none for the edited model's.
    QFNModelRef rootModelFor(const QVariant& item) const;
    // The action's place in its group, or one past its place in its top-level list (a
    // new action stands first there by the time the place is used).
    static qsizetype indexOfAction(const QFNActionRef& action,
                                   const std::optional<QHash<QString, QFNActionSet>>& actions);
    QHash<QFNAction*, QVariant> generateActionsToParentsDictionaryFrom(const QFNActionSet& actions,
                                                                       const QFNModelRef& rootSmartObjectModel) const;

    static QVariant itemFor(const foundation::ObjectRef& object) { return foundation::boxObject(object); }
    static QFNActionRef actionFor(const QVariant& item) { return foundation::unboxObjectAs<QFNAction>(item); }
    static QFNModelRef modelFor(const QVariant& item) { return foundation::unboxObjectAs<QFNModel>(item); }
    static QFNActionGroupRef newGroup();

private:
    QFNActionSet rootActions() const;
    QList<QFNActionRef> childrenOf(const QVariant& item) const;
    QList<QFNActionRef> clickedActions() const;
    // Whether a group would end up inside itself.
    static bool wouldNest(const QFNActionRef& action, const QFNActionGroupRef& into);

    appkit::Weak<QVEActionFormationDelegate> actionFormationDelegate_;
    UsageEventSink usageEvents_;
    QList<QFNModelRef> rootModels_;
    std::optional<QList<QFNActionRef>> draggingItems_;
};
