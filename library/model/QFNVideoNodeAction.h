#pragma once

// Plays (0), pauses (1), stops (2) or toggles (3) the video of a video layer and
// finishes when the video ends; a stop that stopped a playing video reports NO at
// once. A new action toggles; a decoded one without an effect type plays.

#include <library/model/QFNAction.h>
#include <library/model/QFNVideoPlayable.h>

#include <memory>

class QFNVideoNodeAction : public QFNAction, public QFNVideoDelegate {
    Q_OBJECT
    Q_PROPERTY(quint64 effectType READ effectType WRITE setEffectType)
    Q_PROPERTY(QString targetID READ targetID WRITE setTargetID)
    // The video player as a boxed object (set by the page when it opens the scene).
    Q_PROPERTY(QVariant target READ targetObject WRITE setTargetObject)
public:
    enum Effect : quint64 { Play = 0, Pause = 1, Stop = 2, Toggle = 3 };

    Q_INVOKABLE QFNVideoNodeAction() = default;

    quint64 effectType() const { return effectType_; }
    void setEffectType(quint64 effect) { effectType_ = effect; }
    QString targetID() const { return targetID_; }
    void setTargetID(const QString& id) { targetID_ = id; }
    const QFNVideoPlayableRef& target() const { return target_; }
    void setTarget(QFNVideoPlayableRef target) { target_ = std::move(target); }
    QVariant targetObject() const;
    void setTargetObject(const QVariant& target);

    void start() override;
    // Stops the video and reports NO, once.
    void stop() override;
    void videoPlayerDidFinishPlaying(QFNVideoPlayable* player, bool successfully) override;

    void copyPropertiesIntoAction(QFNAction& action) const override;
    void migrateReferencedIDs(const QFNDuplicationRecord& record) override;
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    bool initWithCoder(foundation::KeyedUnarchiver& coder) override;

private:
    quint64 effectType_ = Toggle;
    QString targetID_;
    QFNVideoPlayableRef target_;
    bool running_ = false;
};

FOUNDATION_DECLARE_OBJECT_TYPE(QFNVideoNodeAction)
