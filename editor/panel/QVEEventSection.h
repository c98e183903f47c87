#pragma once

// The "Interactions" section: the edited model's event rules and those of every smart
// object in it, each under its trigger: a layer or action (ascending by name), then
// "Device" (tilt, shake, scene start), then "Unassigned" (action and video rules
// without a trigger). Smart objects with rules follow as rows of their own. Deleting a
// rule goes to the formation delegate; a renamed rule to the panel. It has no button strip.
//
// Items: a trigger row is a QStringList {model key, trigger} (the model key is "" for
// the edited model, else the smart object root's identifier), a rule row the boxed
// rule, a smart-object row the boxed root model.

#include <platform/appkit/weak.h>
#include <library/model/QFNModel.h>
#include <editor/hub/QVEEventRuleFormationDelegate.h>
#include <editor/panel/QVEOutlinePanelSection.h>

#include <QHash>
#include <QList>
#include <QStringList>

class QVEEventSection final : public QVEOutlinePanelSection {
    Q_OBJECT
public:
    static const QString unassignedTrigger; // "Unassigned"

    explicit QVEEventSection(QWidget* parent = nullptr);

    QString titleString() const override { return QStringLiteral("Interactions"); }
    void generateOutlineView() override;
    void reloadData() override;
    void willSelectItems(const QVariantList& items) override;
    QList<int> selectionIndexesForProposedSelection(const QList<int>& proposed) override;
    // A clicked trigger row opens and hands the selection to its first rule.
    void outlineViewSelectionDidChange(QVEOutlineView* outline) override;

    int numberOfChildrenOfItem(QVEOutlineView* outline, const QVariant& item) override;
    QVariant child(QVEOutlineView* outline, int index, const QVariant& item) override;
    bool isItemExpandable(QVEOutlineView* outline, const QVariant& item) override;
    QWidget* viewForItem(QVEOutlineView* outline, const QVariant& item) override;

    void deleteEventRule(const QFNEventRuleRef& rule);
    // A rule row's edited title becomes the rule's name (cleared: its default title).
    void updateName(QObject* sender);
    // "Tap 2": the kind's name and the rule's place among rules of its kind on its trigger.
    QString defaultTitle(const QFNEventRuleRef& rule, const QString& modelKey) const;

    // As the last reload left them.
    QStringList sortedTriggers(const QString& modelKey) const { return sortedTriggersByID_.value(modelKey); }
    QList<QFNEventRuleRef> rulesOf(const QString& modelKey, const QString& trigger) const {
        return eventsByIDs_.value(modelKey).value(trigger);
    }
    QList<QFNModelRef> smartObjectLayers() const { return smartObjectLayers_; }
    static QVariant triggerItem(const QString& modelKey, const QString& trigger) {
        return QStringList{modelKey, trigger};
    }

    QVEEventRuleFormationDelegate* eventRuleFormationDelegate() const { return eventRuleFormationDelegate_.get(); }
    void setEventRuleFormationDelegate(appkit::Weak<QVEEventRuleFormationDelegate> delegate) {
        eventRuleFormationDelegate_ = delegate;
    }

private:
    // The model key a rule is listed under, and its trigger there; empty when not listed.
    std::optional<std::pair<QString, QString>> placeOf(const QFNEventRuleRef& rule) const;

    appkit::Weak<QVEEventRuleFormationDelegate> eventRuleFormationDelegate_;
    QHash<QString, QHash<QString, QList<QFNEventRuleRef>>> eventsByIDs_;
    QHash<QString, QStringList> sortedTriggersByID_;
    QList<QFNModelRef> smartObjectLayers_;
    QHash<QString, QString> names_;
    bool redirecting_ = false;
};
