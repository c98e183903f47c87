#pragma once

// Editing an action group's members in the editor: every member's group link
// names the group that holds it, and an action belongs to one group at a time.

#include <library/model/QFNActionGroup.h>
#include <library/model/QFNAnimation.h>

#include <QList>

class QFNActionGroupEditing {
public:
    QFNActionGroupEditing() = delete;

    // Former members lose their group link; the new ones get this group.
    static void setActions(const QFNActionGroupRef& group, const QList<QFNActionRef>& actions);
    // The members that are animations, in order.
    static QList<std::shared_ptr<QFNAnimation>> animations(const QFNActionGroup& group);
    // Takes the action from the group holding it, then appends it (a member moves to the end).
    static void addAction(const QFNActionGroupRef& group, const QFNActionRef& action);
    // The same, inserting at the index as counted after that removal.
    static void insertAction(const QFNActionGroupRef& group, const QFNActionRef& action, qsizetype index);
    // A member is removed and loses its link; anything else is left as it is.
    static void removeAction(const QFNActionGroupRef& group, const QFNActionRef& action);
};
