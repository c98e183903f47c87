/*
 * Keeps two records in step: a group's member list and each member's link back to its group. Edits
 * are made on a copy of the list, stored through the group's setActions, and the links are changed
 * to match. addAction runs through insertAction, which first has removeAction take the action out
 * of the group its link names.
 */
#include <library/desktop/QFNActionGroupEditing.h>

#include <algorithm>

void QFNActionGroupEditing::setActions(const QFNActionGroupRef& group, const QList<QFNActionRef>& actions) {
    if (!group) return;
    // Old links are cleared before new ones are set, so an action in both lists ends up linked.
    for (const QFNActionRef& member : group->actions())
        if (member) member->setActionGroup({});
    QList<QFNActionRef> members;
    for (const QFNActionRef& action : actions)
        if (action && !members.contains(action)) members.append(action);
    group->setActions(members);
    for (const QFNActionRef& member : members) member->setActionGroup(group);
}

QList<std::shared_ptr<QFNAnimation>> QFNActionGroupEditing::animations(const QFNActionGroup& group) {
    QList<std::shared_ptr<QFNAnimation>> out;
    for (const QFNActionRef& member : group.actions())
        if (auto animation = std::dynamic_pointer_cast<QFNAnimation>(member)) out.append(animation);
    return out;
}

void QFNActionGroupEditing::addAction(const QFNActionGroupRef& group, const QFNActionRef& action) {
    if (!group) return;
    // One past the count is clamped to the end, even when the removal has just shortened the list.
    insertAction(group, action, group->actions().size() + 1);
}

void QFNActionGroupEditing::insertAction(const QFNActionGroupRef& group, const QFNActionRef& action, qsizetype index) {
    // A group inside itself would run for ever.
    if (!group || !action || action == group) return;
    if (const auto holder = action->actionGroup().lock()) removeAction(holder, action);
    QList<QFNActionRef> members = group->actions();
    // Also drops entries whose link did not lead here, so the action is listed once.
    members.removeAll(action);
    members.insert(std::clamp<qsizetype>(index, 0, members.size()), action);
    group->setActions(members);
    action->setActionGroup(group);
}

void QFNActionGroupEditing::removeAction(const QFNActionGroupRef& group, const QFNActionRef& action) {
    if (!group || !action) return;
    QList<QFNActionRef> members = group->actions();
    if (!members.removeAll(action)) return;
    group->setActions(members);
    action->setActionGroup({});
}
