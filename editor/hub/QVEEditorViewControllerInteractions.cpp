// Interaction edits that the key path cannot undo by writing an old value back.

#include <library/model/QFNActionGroup.h>
#include <editor/hub/QVEEditorKeyValue.h>
#include <editor/hub/QVEEditorViewController.h>
#include <library/desktop/QFNActionGroupEditing.h>

namespace {

// A rule's action and, when it is a group, that group's members.
struct Effects {
    QFNActionRef action;
    QList<QFNActionRef> members;
};

// The group itself is held by reference, so its member list is saved apart from it. If an edit
// adds to a group the rule already has, the action pointer is the same before and after, and the
// members alone tell the two states apart.
Effects effectsOf(const QFNEventRule& rule) {
    Effects effects{rule.action(), {}};
    if (auto group = std::dynamic_pointer_cast<QFNActionGroup>(effects.action)) effects.members = group->actions();
    return effects;
}

void restore(QFNEventRule& rule, const Effects& effects) {
    rule.setAction(effects.action);
    if (auto group = std::dynamic_pointer_cast<QFNActionGroup>(effects.action))
        QFNActionGroupEditing::setActions(group, effects.members);
}

// Each run restores one state and registers the swap with the arguments exchanged, so undo and
// redo can alternate. The manager is captured weakly because it holds the handler, and a strong
// pointer would make a cycle. The rule is captured strongly, which keeps the raw target pointer
// valid while the handler exists.
void registerSwap(const std::shared_ptr<foundation::UndoManager>& undo, const QFNEventRuleRef& rule,
                  const Effects& back, const Effects& forth, const std::function<void()>& refresh) {
    if (!undo) return;
    std::weak_ptr<foundation::UndoManager> weak(undo);
    undo->registerUndo(rule.get(), [weak, rule, back, forth, refresh] {
        restore(*rule, back);
        registerSwap(weak.lock(), rule, forth, back, refresh);
        refresh();
    });
}

} // namespace

void QVEEditorViewController::addEffectToRule(const QFNEventRuleRef& rule, const QVariant& value) {
    // Has to be read before the key is set, since undo restores from this copy.
    const Effects before = effectsOf(*rule);
    QVEEditorKeyValue::setValueForKey(rule.get(), value, QStringLiteral("addAction"));
    const Effects after = effectsOf(*rule);
    QPointer<QVEEditorViewController> self(this);
    const auto refresh = [self] {
        if (!self) return;
        self->markRootModelChanged();
        self->controls_->reloadData();
    };
    if (const auto undo = undoManager()) {
        registerSwap(undo, rule, before, after, refresh);
        nameAction(*undo, QStringLiteral("addAction"), value);
    }
    markRootModelChanged();
}
