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

class QFNEvent : public foundation::Object {
    Q_OBJECT
    Q_PROPERTY(QString triggerID READ triggerID WRITE setTriggerID)
public:
    Q_INVOKABLE QFNEvent() = default;

    // The absolute identifier of the node, action or element that caused the event.
    QString triggerID() const { return triggerID_; }
    void setTriggerID(const QString& triggerID) { triggerID_ = triggerID; }

    // Events are never archived: nothing is written or read.

private:
    QString triggerID_;
};

using QFNEventRef = std::shared_ptr<QFNEvent>;

class QFNTapEvent : public QFNEvent {
    Q_OBJECT
    Q_PROPERTY(QPointF position READ position WRITE setPosition)
    Q_PROPERTY(double positionX READ positionX WRITE setPositionX)
    Q_PROPERTY(double positionY READ positionY WRITE setPositionY)
public:
    Q_INVOKABLE QFNTapEvent() = default;

    QPointF position() const { return position_; }
    void setPosition(const QPointF& position) { position_ = position; }
    // One coordinate each, so number conditions can test them.
    double positionX() const { return position_.x(); }
    void setPositionX(double x) { position_.setX(x); }
    double positionY() const { return position_.y(); }
    void setPositionY(double y) { position_.setY(y); }

private:
    QPointF position_;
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
    QString targetID() const { return targetID_; }
    void setTargetID(const QString& targetID) { targetID_ = targetID; }

private:
    QString targetID_;
};

class QFNPressEvent : public QFNEvent {
    Q_OBJECT
    Q_PROPERTY(QPointF position READ position WRITE setPosition)
public:
    Q_INVOKABLE QFNPressEvent() = default;

    QPointF position() const { return position_; }
    void setPosition(const QPointF& position) { position_ = position; }

private:
    QPointF position_;
};

class QFNSwipeEvent : public QFNEvent {
    Q_OBJECT
    Q_PROPERTY(double threshold READ threshold WRITE setThreshold)
    Q_PROPERTY(QPointF position READ position WRITE setPosition)
public:
    Q_INVOKABLE QFNSwipeEvent() = default;

    double threshold() const { return threshold_; }
    void setThreshold(double threshold) { threshold_ = threshold; }
    QPointF position() const { return position_; }
    void setPosition(const QPointF& position) { position_ = position; }

private:
    double threshold_ = 0;
    QPointF position_;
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

    bool successfully() const { return successfully_; }
    void setSuccessfully(bool successfully) { successfully_ = successfully; }
    QString discourseLineID() const { return discourseLineID_; }
    void setDiscourseLineID(const QString& id) { discourseLineID_ = id; }
    QString previousDiscourseLineID() const { return previousDiscourseLineID_; }
    void setPreviousDiscourseLineID(const QString& id) { previousDiscourseLineID_ = id; }
    QStringList speakingNodeIDs() const { return speakingNodeIDs_; }
    void setSpeakingNodeIDs(const QStringList& ids) { speakingNodeIDs_ = ids; }

private:
    bool successfully_ = false;
    QString discourseLineID_;
    QString previousDiscourseLineID_;
    QStringList speakingNodeIDs_;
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

    bool successfully() const { return successfully_; }
    void setSuccessfully(bool successfully) { successfully_ = successfully; }
    QString discourseLineID() const { return discourseLineID_; }
    void setDiscourseLineID(const QString& id) { discourseLineID_ = id; }
    QString nextDiscourseLineID() const { return nextDiscourseLineID_; }
    void setNextDiscourseLineID(const QString& id) { nextDiscourseLineID_ = id; }
    QStringList speakingNodeIDs() const { return speakingNodeIDs_; }
    void setSpeakingNodeIDs(const QStringList& ids) { speakingNodeIDs_ = ids; }

private:
    bool successfully_ = false;
    QString discourseLineID_;
    QString nextDiscourseLineID_;
    QStringList speakingNodeIDs_;
};

class QFNDiscourseChangedStageEvent : public QFNEvent {
    Q_OBJECT
    Q_PROPERTY(qint64 toStageIndex READ toStageIndex WRITE setToStageIndex)
    Q_PROPERTY(qint64 fromStageIndex READ fromStageIndex WRITE setFromStageIndex)
public:
    Q_INVOKABLE QFNDiscourseChangedStageEvent() = default;

    qint64 toStageIndex() const { return toStageIndex_; }
    void setToStageIndex(qint64 index) { toStageIndex_ = index; }
    qint64 fromStageIndex() const { return fromStageIndex_; }
    void setFromStageIndex(qint64 index) { fromStageIndex_ = index; }

private:
    qint64 toStageIndex_ = 0;
    qint64 fromStageIndex_ = 0;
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

    qint64 tiltOption() const { return tiltOption_; }
    void setTiltOption(qint64 option) { tiltOption_ = option; }

private:
    qint64 tiltOption_ = QFNTiltOptionNone;
};

FOUNDATION_DECLARE_OBJECT_TYPE(QFNEvent)
