/*
 * Translates between library actions and the flat description the editor changes. The constructor
 * finds the kind by trying casts in turn and fills the strings that kind uses; asAction switches
 * on the kind and builds a new action from those strings. The translation is partial: an action of
 * no known kind keeps only its ID, and asAction then gives a plain QFNAction. The scene and video
 * name lists serve both directions, with the position in the list as the stored number.
 */
#include <library/model/QFNAnimation.h>
#include <library/model/QFNBinChangeAction.h>
#include <library/model/QFNPoseChangeAction.h>
#include <library/model/QFNProxyAction.h>
#include <library/model/QFNSceneChangeAction.h>
#include <library/model/QFNSoundEffectAction.h>
#include <library/model/QFNVideoNodeAction.h>
#include <library/runtime/QFNNode.h>
#include <editor/interaction/QVEEventActionDescription.h>

namespace {

// The position is the QVEActionType value, so this order must follow the enum; the blank first
// entry stands for unspecified.
const QStringList& typeNames() {
    static const QStringList names{
        "", "Action", "Expression Change", "Sound Effect", "Conversation Change", "Scene Change", "Video"};
    return names;
}

// A library string: a null one is absent.
std::optional<QString> present(const QString& value) {
    // Only a null string counts as absent; an empty one stays present.
    return value.isNull() ? std::nullopt : std::optional<QString>(value);
}

QString orNull(const std::optional<QString>& value) { return value ? *value : QString(); }

// Only the first target is read, and one that isn't a QFNNode gives no ID.
std::optional<QString> firstTargetID(const QFNAnimation& animation) {
    const QList<foundation::ObjectRef> targets = animation.targets();
    if (targets.isEmpty()) return std::nullopt;
    if (auto node = std::dynamic_pointer_cast<QFNNode>(targets.first())) return present(node->documentID());
    return std::nullopt;
}

} // namespace

QString QVEActionTypeName(QVEActionType type) {
    const int index = int(type);
    // A number cast to the enum from outside its range gives the empty name.
    return index >= 0 && index < typeNames().size() ? typeNames()[index] : QString("");
}

QVEActionType QVEActionTypeForName(const QString& name) {
    for (int i = 1; i < typeNames().size(); ++i)
        if (typeNames()[i] == name) return QVEActionType(i);
    return QVEActionType::unspecified;
}

QStringList QVEEventActionDescription::sceneDestinations() { return {"Next Scene", "Previous Scene", "First Scene"}; }

QStringList QVEEventActionDescription::videoCommands() { return {"Play", "Pause", "Stop", "Toggle Playback"}; }

QVEEventActionDescription::QVEEventActionDescription(const QFNActionRef& action) {
    if (!action) return;
    // The ID is taken before the kind is known, so that an unrecognised action can still be found
    // again by it.
    actionID_ = present(action->documentID());
    if (auto animation = std::dynamic_pointer_cast<QFNAnimation>(action)) {
        type_ = QVEActionType::action;
        targetID_ = firstTargetID(*animation);
        return;
    }
    // A group counts as an action only when its first member is an animation, and it is described
    // by that member's target. Any other group goes on to the casts below; if none fits it stays
    // unspecified with its ID, by which QVEEventRuleEditing::setActions can put the original back.
    if (auto group = std::dynamic_pointer_cast<QFNActionGroup>(action)) {
        const QList<QFNActionRef> members = group->actions();
        if (!members.isEmpty())
            if (auto first = std::dynamic_pointer_cast<QFNAnimation>(members.first())) {
                type_ = QVEActionType::action;
                targetID_ = firstTargetID(*first);
                return;
            }
    }
    if (auto proxy = std::dynamic_pointer_cast<QFNProxyAction>(action)) {
        type_ = QVEActionType::action;
        targetID_ = present(proxy->targetID());
    } else if (auto pose = std::dynamic_pointer_cast<QFNPoseChangeAction>(action)) {
        type_ = QVEActionType::expression;
        targetID_ = present(pose->targetID());
        option_ = present(pose->poseName());
    } else if (auto sound = std::dynamic_pointer_cast<QFNSoundEffectAction>(action)) {
        type_ = QVEActionType::soundEffect;
        targetID_ = present(sound->soundEffectID());
    } else if (auto bin = std::dynamic_pointer_cast<QFNBinChangeAction>(action)) {
        type_ = QVEActionType::binChange;
        targetID_ = present(bin->binName());
    } else if (auto scene = std::dynamic_pointer_cast<QFNSceneChangeAction>(action)) {
        type_ = QVEActionType::sceneChange;
        const quint64 destination = scene->destination();
        // A number past the list reads as the first entry: 1 is "Previous Scene", but 7 is "Next
        // Scene".
        targetID_ = sceneDestinations().value(destination <= 2 ? int(destination) : 0);
    } else if (auto video = std::dynamic_pointer_cast<QFNVideoNodeAction>(action)) {
        type_ = QVEActionType::videoPlayback;
        targetID_ = present(video->targetID());
        const quint64 effect = video->effectType();
        // Here too an unknown number reads as the first entry, "Play".
        option_ = videoCommands().value(effect <= 3 ? int(effect) : 0);
    }
}

QFNActionRef QVEEventActionDescription::asAction() const {
    switch (type_) {
    case QVEActionType::unspecified:
        return std::make_shared<QFNAction>();
    case QVEActionType::action: {
        // Of the kinds built here only the proxy takes over the description's ID; an absent one is
        // passed as an empty string, not a null one.
        auto proxy = std::make_shared<QFNProxyAction>(actionID_ ? *actionID_ : QString(""));
        proxy->setTargetID(orNull(targetID_));
        return proxy;
    }
    case QVEActionType::expression: {
        auto pose = std::make_shared<QFNPoseChangeAction>();
        pose->setTargetID(orNull(targetID_));
        pose->setPoseName(orNull(option_));
        return pose;
    }
    case QVEActionType::soundEffect: {
        auto sound = std::make_shared<QFNSoundEffectAction>();
        sound->setSoundEffectID(orNull(targetID_));
        return sound;
    }
    case QVEActionType::binChange: {
        auto bin = std::make_shared<QFNBinChangeAction>();
        bin->setBinName(orNull(targetID_));
        return bin;
    }
    case QVEActionType::sceneChange: {
        auto scene = std::make_shared<QFNSceneChangeAction>();
        const qsizetype index = targetID_ ? sceneDestinations().indexOf(*targetID_) : -1;
        // An absent or unknown name gives -1 and so ends at 0, the next scene.
        scene->setDestination(index > 0 ? quint64(index) : 0);
        return scene;
    }
    case QVEActionType::videoPlayback: {
        auto video = std::make_shared<QFNVideoNodeAction>();
        video->setTargetID(orNull(targetID_));
        const qsizetype index = option_ ? videoCommands().indexOf(*option_) : -1;
        // An absent or unknown command is written as 3, "Toggle Playback", so a video effect with
        // no option chosen yet toggles.
        video->setEffectType(index >= 0 ? quint64(index) : 3);
        return video;
    }
    }
    // Reached only when the kind holds a number outside the enum.
    return std::make_shared<QFNAction>();
}

bool QVEEventActionDescription::isActionDescendantOf(const QFNAction& action, const QFNActionGroupRef& group) {
    if (!group) return true;
    // The walk starts at the action's parent, so a group is not its own descendant. It ends at the
    // first action without a living parent.
    for (QFNActionGroupRef up = action.actionGroup().lock(); up; up = up->actionGroup().lock())
        if (up == group) return true;
    return false;
}
