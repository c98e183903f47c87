#pragma once

// The editor's view of a library event rule: trigger, target, swipe threshold and angle
// range, tilt direction, start or end, device motion, press duration and effects, each
// derived from the rule's conditions, event class and action tree on every read, and
// written back onto exactly those. The rule stays a plain library rule the player runs.

#include <library/model/QFNEventRule.h>
#include <editor/interaction/QVEEventActionDescription.h>
#include <editor/interaction/QVEEventType.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class QVEEventRuleEditing {
public:
    QVEEventRuleEditing() = delete;

    // The trigger of device rules (tilt, shake, scene start).
    static QString deviceTrigger() { return QStringLiteral("Device"); }

    static QVEEventType type(const QFNEventRule& rule);
    static bool isPressRule(const QFNEventRule& rule) { return type(rule).rawValue() == QVEEventType::Press; }
    static bool hasDeviceType(const QFNEventRule& rule);
    static QString typeDescription(const QFNEventRule& rule) { return type(rule).name(); }

    // "Device" for device rules, whose trigger cannot be set.
    static std::optional<QString> triggerID(const QFNEventRule& rule);
    static void setTriggerID(QFNEventRule& rule, const std::optional<QString>& trigger);
    static std::optional<QString> targetID(const QFNEventRule& rule);
    static void setTargetID(QFNEventRule& rule, const std::optional<QString>& target);
    static std::optional<double> threshold(const QFNEventRule& rule);
    static void setThreshold(QFNEventRule& rule, const std::optional<double>& threshold);
    // Centre and width in radians; [0, 0] without exactly a lower and an upper bound.
    static QList<double> angleRange(const QFNEventRule& rule);
    // Anything but two numbers only removes the old bounds.
    static void setAngleRange(QFNEventRule& rule, const QVariant& range);
    static std::optional<QString> tiltOption(const QFNEventRule& rule);
    static void setTiltOption(QFNEventRule& rule, const std::optional<QString>& option);
    // "Starts" or "Ends" for dialogue, action and video rules.
    static std::optional<QString> state(const QFNEventRule& rule);
    static void setState(QFNEventRule& rule, const std::optional<QString>& state);
    // "Tilted" or "Shaken".
    static std::optional<QString> deviceMotionState(const QFNEventRule& rule);
    static void setDeviceMotionState(QFNEventRule& rule, const std::optional<QString>& state);
    // Seconds a press lasts before its effects run; 1.0 when the rule holds none.
    static double pressDuration(const QFNEventRule& rule);
    static void setPressDuration(QFNEventRule& rule, const std::optional<double>& seconds);

    static QList<QVEEventActionDescriptionRef> actions(const QFNEventRule& rule);
    // Keeps the run order and press duration, and every effect read as unspecified
    // (waits, groups, kinds the editor does not describe) as the very action it was.
    static void setActions(QFNEventRule& rule, const QList<QVEEventActionDescriptionRef>& descriptions);
    // Appends an effect; a press rule's waits a second first.
    static void addNewAction(QFNEventRule& rule, const QFNActionRef& action);
    // An empty effect for the rows to define.
    static void addAction(QFNEventRule& rule) { addNewAction(rule, std::make_shared<QFNAction>()); }

    // A new rule of the kind that name parses to (QVEEventType::fromName); none otherwise.
    static QFNEventRuleRef ruleForTypeDescription(const QString& name);
    static QStringList limitedTypesDescriptions();
    static bool ruleHasLimitedType(const QFNEventRule& rule);

    // The keys above by name, as the inspector and the editor read and write them.
    static bool isRuleKey(const QString& key);
    static QVariant valueForKey(const QFNEventRule& rule, const QString& key);
    static void setValueForKey(QFNEventRule& rule, const QVariant& value, const QString& key);
};
