#pragma once

// The steps of wiring a freshly built node tree to its story data that need no page:
// animation targets, rules relinked to the document's actions and the nodes they name
// made interactable or draggable, rules copied for every instance of a layer inside
// linked objects, and position keyframes moved by the scene offset. The player's page
// runs them in order (with sounds, videos and dialogue of its own in between); the
// editor's canvas runs them over the trees it builds.

#include <platform/scene/node.h>
#include <library/model/QFNAction.h>
#include <library/model/QFNEventRule.h>
#include <library/model/QFNModel.h>
#include <library/runtime/QFNNode.h>

#include <QHash>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

class QFNAssetSource;

// The layer nodes of a tree by absolute identifier, and each document identifier's
// absolute identifiers (the layer itself and its instances inside linked objects).
struct QFNNodeIndex {
    QHash<QString, QFNNodeRef> nodes;
    QHash<QString, QStringList> instances;

    // Nodes without an absolute identifier are left out.
    static QFNNodeIndex indexOfNodes(const QList<QFNNodeRef>& nodes);
    // The instances of the layer (in the order they were found), then the layer's own node.
    QList<QFNNodeRef> nodesForID(const QString& documentID) const;
};

class QFNSceneWiring {
public:
    // Every layer node below node, depth first; other scene nodes end a branch.
    static QList<QFNNodeRef> allChildNodes(const scene::NodeRef& node);
    // A group's members (depth first), then the group; any other action alone.
    static QList<QFNActionRef> allActionsInAction(const QFNActionRef& action);
    // The root models of the linked objects below model and below them in turn, each once.
    static QList<QFNModelRef> allLinkedRootModels(const QFNModelRef& model, const QFNAssetSource* source);
    // Every action of the scene and of its linked objects, groups flattened.
    static QList<QFNActionRef> allActionsOfScene(const QFNModelRef& scene, const QList<QFNModelRef>& linkedRoots);
    // The scene's rules, then each linked object's once.
    static QList<QFNEventRuleRef> rulesOfScene(const QFNModelRef& scene, const QList<QFNModelRef>& linkedRoots);

    // Points each animation at the nodes of the layers it affects; the actions by identifier.
    static QFNEventRule::ActionDictionary targetAnimations(const QList<QFNActionRef>& actions,
                                                           const QFNNodeIndex& index);
    // Relinks the rule's actions and marks what it names: a target and its layer
    // ancestors interactable, a trigger interactable (and draggable when the rule has a target).
    static void relinkRule(QFNEventRule& rule, const QFNEventRule::ActionDictionary& actions,
                           const QFNNodeIndex& index);
    // The rules followed by copies for the other instances of the layers they name.
    // Each (target, trigger) pair is made once: a pair the trigger copies made is not
    // made again for the target.
    static QList<QFNEventRuleRef> rulesForInstances(const QList<QFNEventRuleRef>& rules, const QFNNodeIndex& index);
    // Moves the position keyframes of the animations in action (groups followed) into
    // the scene: scaled, then less the offset unless the animation is additive.
    static void applySceneOffset(const QPointF& offset, double scale, const QFNActionRef& action);
    // The values of the rule's conditions under key.
    static QStringList conditionValues(const QFNEventRule& rule, const QString& key);
};
