#pragma once

// One effect of an interaction as the editor edits it: a kind and up to three strings,
// read from a library action and built back into a new one when the rule is written.
// Rows edit a description in place, so it has identity.

#include <platform/foundation/object.h>
#include <library/model/QFNAction.h>
#include <library/model/QFNActionGroup.h>

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

enum class QVEActionType : int {
    unspecified = 0,
    action = 1,
    expression = 2,
    soundEffect = 3,
    binChange = 4,
    sceneChange = 5,
    videoPlayback = 6,
};

// "Action", "Expression Change", "Sound Effect", "Conversation Change", "Scene Change",
// "Video"; the empty string for unspecified.
QString QVEActionTypeName(QVEActionType type);
// The named kind of that exact name; unspecified for anything else.
QVEActionType QVEActionTypeForName(const QString& name);

class QVEEventActionDescription : public foundation::Object {
    Q_OBJECT
public:
    using Ref = std::shared_ptr<QVEEventActionDescription>;

    // A blank description: unspecified, all strings absent.
    QVEEventActionDescription() = default;
    explicit QVEEventActionDescription(const QFNActionRef& action);

    // "Next Scene", "Previous Scene", "First Scene" and "Play", "Pause", "Stop",
    // "Toggle Playback", in the library's value order.
    static QStringList sceneDestinations();
    static QStringList videoCommands();

    // A new library action of the description's current fields.
    QFNActionRef asAction() const;

    QVEActionType type() const { return type_; }
    void setType(QVEActionType type) { type_ = type; }
    // Absent (nullopt) differs from empty.
    std::optional<QString> actionID() const { return actionID_; }
    void setActionID(const std::optional<QString>& id) { actionID_ = id; }
    std::optional<QString> targetID() const { return targetID_; }
    void setTargetID(const std::optional<QString>& id) { targetID_ = id; }
    std::optional<QString> option() const { return option_; }
    void setOption(const std::optional<QString>& option) { option_ = option; }

    // Whether the group holds the action at some depth; an absent group holds every action.
    static bool isActionDescendantOf(const QFNAction& action, const QFNActionGroupRef& group);

private:
    QVEActionType type_ = QVEActionType::unspecified;
    std::optional<QString> actionID_;
    std::optional<QString> targetID_;
    std::optional<QString> option_;
};

using QVEEventActionDescriptionRef = QVEEventActionDescription::Ref;

FOUNDATION_DECLARE_OBJECT_TYPE(QVEEventActionDescription)
