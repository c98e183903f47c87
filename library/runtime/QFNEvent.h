#pragma once

// Records of things that happen while a scene plays. Events carry no behaviour:
// rules and the decision tree read their declared properties by name, so the
// property names are part of the interface. Each class is matched by its exact
// class name; a subclass never matches rules written for its base.

#include <platform/foundation/object.h>
#include <library/model/QFNCondition.h>

#include <QPointF>
#include <QString>
#include <QStringList>

#include <memory>

// A stored property of an event, written once: its getter, its setter and its value-initialised
// field. Used among public members; the static_assert takes the semicolon after it.
#define QFN_EVENT_PROPERTY(Type, name, setter)                                                                         \
    Type name() const { return name##_; }                                                                              \
    void setter(const Type& value) { name##_ = value; }                                                                \
                                                                                                                       \
private:                                                                                                               \
    Type name##_{};                                                                                                    \
                                                                                                                       \
public:                                                                                                                \
    static_assert(true)

class QFNEvent : public foundation::Object {
    Q_OBJECT
    Q_PROPERTY(QString triggerID READ triggerID WRITE setTriggerID)
public:
    Q_INVOKABLE QFNEvent() = default;

    // The absolute identifier of the node, action or element that caused the event.
    QFN_EVENT_PROPERTY(QString, triggerID, setTriggerID);

    // Events are never archived: nothing is written or read.
};

using QFNEventRef = std::shared_ptr<QFNEvent>;

class QFNTapEvent : public QFNEvent {
    Q_OBJECT
    Q_PROPERTY(QPointF position READ position WRITE setPosition)
    Q_PROPERTY(double positionX READ positionX WRITE setPositionX)
    Q_PROPERTY(double positionY READ positionY WRITE setPositionY)
public:
    Q_INVOKABLE QFNTapEvent() = default;

    QFN_EVENT_PROPERTY(QPointF, position, setPosition);
    // One coordinate each, so number conditions can test them.
    double positionX() const { return position_.x(); }
    void setPositionX(double x) { position_.setX(x); }
    double positionY() const { return position_.y(); }
    void setPositionY(double y) { position_.setY(y); }
};

class QFNDragBeganEvent : public QFNEvent {
    Q_OBJECT
public:
    Q_INVOKABLE QFNDragBeganEvent() = default;
};

class QFNDragMovedEvent : public QFNEvent {
    Q_OBJECT
public:
    Q_INVOKABLE QFNDragMovedEvent() = default;
};

class QFNDragEndedEvent : public QFNEvent {
    Q_OBJECT
    Q_PROPERTY(QString targetID READ targetID WRITE setTargetID)
public:
    Q_INVOKABLE QFNDragEndedEvent() = default;

    // The layer the dragged layer was dropped on.
    QFN_EVENT_PROPERTY(QString, targetID, setTargetID);
};

class QFNPressEvent : public QFNEvent {
    Q_OBJECT
    Q_PROPERTY(QPointF position READ position WRITE setPosition)
public:
    Q_INVOKABLE QFNPressEvent() = default;

    QFN_EVENT_PROPERTY(QPointF, position, setPosition);
};

class QFNSwipeEvent : public QFNEvent {
    Q_OBJECT
    Q_PROPERTY(double threshold READ threshold WRITE setThreshold)
    Q_PROPERTY(QPointF position READ position WRITE setPosition)
public:
    Q_INVOKABLE QFNSwipeEvent() = default;

    QFN_EVENT_PROPERTY(double, threshold, setThreshold);
    QFN_EVENT_PROPERTY(QPointF, position, setPosition);
};

class QFNActionBeganEvent : public QFNEvent {
    Q_OBJECT
public:
    Q_INVOKABLE QFNActionBeganEvent() = default;
};

class QFNActionEndedEvent : public QFNEvent {
    Q_OBJECT
public:
    Q_INVOKABLE QFNActionEndedEvent() = default;
};

class QFNVideoBeganEvent : public QFNEvent {
    Q_OBJECT
public:
    Q_INVOKABLE QFNVideoBeganEvent() = default;
};

class QFNVideoEndedEvent : public QFNEvent {
    Q_OBJECT
public:
    Q_INVOKABLE QFNVideoEndedEvent() = default;
};

// A dialogue line starts; successfully is always true here.
class QFNDiscourseBeganEvent : public QFNEvent {
    Q_OBJECT
    Q_PROPERTY(bool successfully READ successfully WRITE setSuccessfully)
    Q_PROPERTY(QString discourseLineID READ discourseLineID WRITE setDiscourseLineID)
    Q_PROPERTY(QString previousDiscourseLineID READ previousDiscourseLineID WRITE setPreviousDiscourseLineID)
    Q_PROPERTY(QStringList speakingNodeIDs READ speakingNodeIDs WRITE setSpeakingNodeIDs)
public:
    Q_INVOKABLE QFNDiscourseBeganEvent() = default;

    QFN_EVENT_PROPERTY(bool, successfully, setSuccessfully);
    QFN_EVENT_PROPERTY(QString, discourseLineID, setDiscourseLineID);
    QFN_EVENT_PROPERTY(QString, previousDiscourseLineID, setPreviousDiscourseLineID);
    QFN_EVENT_PROPERTY(QStringList, speakingNodeIDs, setSpeakingNodeIDs);
};

// A dialogue line ends; successfully is false when it was stopped, replaced or failed.
class QFNDiscourseEndedEvent : public QFNEvent {
    Q_OBJECT
    Q_PROPERTY(bool successfully READ successfully WRITE setSuccessfully)
    Q_PROPERTY(QString discourseLineID READ discourseLineID WRITE setDiscourseLineID)
    Q_PROPERTY(QString nextDiscourseLineID READ nextDiscourseLineID WRITE setNextDiscourseLineID)
    Q_PROPERTY(QStringList speakingNodeIDs READ speakingNodeIDs WRITE setSpeakingNodeIDs)
public:
    Q_INVOKABLE QFNDiscourseEndedEvent() = default;

    QFN_EVENT_PROPERTY(bool, successfully, setSuccessfully);
    QFN_EVENT_PROPERTY(QString, discourseLineID, setDiscourseLineID);
    QFN_EVENT_PROPERTY(QString, nextDiscourseLineID, setNextDiscourseLineID);
    QFN_EVENT_PROPERTY(QStringList, speakingNodeIDs, setSpeakingNodeIDs);
};

class QFNDiscourseChangedStageEvent : public QFNEvent {
    Q_OBJECT
    Q_PROPERTY(qint64 toStageIndex READ toStageIndex WRITE setToStageIndex)
    Q_PROPERTY(qint64 fromStageIndex READ fromStageIndex WRITE setFromStageIndex)
public:
    Q_INVOKABLE QFNDiscourseChangedStageEvent() = default;

    QFN_EVENT_PROPERTY(qint64, toStageIndex, setToStageIndex);
    QFN_EVENT_PROPERTY(qint64, fromStageIndex, setFromStageIndex);
};

class QFNShakeEvent : public QFNEvent {
    Q_OBJECT
public:
    Q_INVOKABLE QFNShakeEvent() = default;
};

enum QFNTiltOption : qint64 {
    QFNTiltOptionNone = 0,
    QFNTiltOptionUp = 1,
    QFNTiltOptionDown = 2,
    QFNTiltOptionLeft = 3,
    QFNTiltOptionRight = 4,
};

class QFNTiltEvent : public QFNEvent {
    Q_OBJECT
    Q_PROPERTY(qint64 tiltOption READ tiltOption WRITE setTiltOption)
public:
    Q_INVOKABLE QFNTiltEvent() = default;

    // "Up", "Down", "Left", "Right" in any case give 1 to 4; anything else 0.
    static qint64 directionFromString(const QString& string);
    // The name of 1 to 4; a null string for any other value.
    static QString tiltEventToString(qint64 option);

    QFN_EVENT_PROPERTY(qint64, tiltOption, setTiltOption);
};

#undef QFN_EVENT_PROPERTY

FOUNDATION_DECLARE_OBJECT_TYPE(QFNEvent)
