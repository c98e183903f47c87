#pragma once

// The keyframe animation action as a model object: keyframes of one kind kept in
// key-time order, the layers it affects and how it repeats and relates to the
// layers' current state.

#include <platform/foundation/mainqueue.h>
#include <platform/foundation/orderedset.h>
#include <platform/graphics/path.h>
#include <library/model/QFNAction.h>
#include <library/model/QFNAnimationKeyframe.h>
#include <library/model/QFNElementMetaData.h>

#include <QList>

#include <optional>

enum QFNAnimationType : quint64 {
    QFNAnimationTypePosition = 0,
    QFNAnimationTypeTransform = 1,
    QFNAnimationTypeAlpha = 2,
    QFNAnimationTypeRotation = 3,
    QFNAnimationTypeScale = 4,
};

extern const QString QFNAnimationAnimationTypeKey;
extern const QString QFNAnimationKeyframesKey;
extern const QString QFNAnimationAffectedLayersKey;
extern const QString QFNAnimationRepeatCountKey;
extern const QString QFNAnimationRepeatForeverKey;
extern const QString QFNAnimationTimeOffsetKey;
extern const QString QFNAnimationAdditiveKey;
extern const QString QFNAnimationAutoreversesKey;
extern const QString QFNAnimationResetsKey;

class QFNAnimation : public QFNAction {
    Q_OBJECT
    Q_PROPERTY(quint64 animationType READ animationType WRITE setAnimationType)
    Q_PROPERTY(bool repeatForever READ repeatForever WRITE setRepeatForever)
    Q_PROPERTY(bool replaceExisting READ replaceExisting WRITE setReplaceExisting)
    Q_PROPERTY(bool additive READ additive WRITE setAdditive)
    Q_PROPERTY(bool resets READ doesReset WRITE setResets)
    Q_PROPERTY(bool autoreverses READ autoreverses WRITE setAutoreverses)
    Q_PROPERTY(double offset READ offset WRITE setOffset)
    Q_PROPERTY(double beginTime READ beginTime WRITE setBeginTime)
    Q_PROPERTY(double speed READ speed WRITE setSpeed)
    Q_PROPERTY(double repeatCount READ repeatCount WRITE setRepeatCount)
public:
    using KeyframeRef = QFNAnimationKeyframe::Ref;
    using KeyframeSet = foundation::OrderedSet<KeyframeRef>;

    Q_INVOKABLE QFNAnimation();

    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    bool initWithCoder(foundation::KeyedUnarchiver& coder) override;
    void copyPropertiesIntoAction(QFNAction& action) const override;

    // Plays on every target (scene nodes) under the animation key: one group per
    // target, the nodes' model values moved to the end state first unless the
    // animation resets. A start while every target holds it paused resumes it.
    void start() override;
    // Pauses the runs on the targets.
    void pause() override;
    // Removes the runs; the delegate hears NO once the last one has gone. An
    // instant set whose report is still due hears NO at once instead of YES; an
    // animation with nothing playing reports nothing.
    void stop() override;
    // One target's group stopped.
    void animationDidStop(bool finished);
    // Tells the delegate when no target is playing any more.
    void _animationFinished(bool finished);
    void migrateReferencedIDs(const QFNDuplicationRecord& record) override;

    quint64 animationType() const { return animationType_; }
    // Converts every keyframe to the new type's class, keeping key times and curves.
    void setAnimationType(quint64 type);

    // Adds a keyframe of the type's class when the value is of the kind the type takes
    // (point, matrix, number, number, three-float vector); otherwise nothing.
    void addKeyframeWithValue(const QVariant& value, double keyTime,
                              const QFNTimingCurve& curve = QFNTimingCurveDefault);
    // A position keyframe with absolute handles, converted when the type is another.
    void addKeyframeWithPosition(const foundation::Point& position, const foundation::Point& controlPointBefore,
                                 const foundation::Point& controlPointAfter, double keyTime,
                                 const QFNTimingCurve& curve = QFNTimingCurveDefault);
    // A new keyframe 0.1 s after the last one (at 0 when there is none).
    KeyframeRef createKeyframe();
    // Adds the keyframe (converted to the type's class when it is of another), keeps
    // the list sorted and answers the keyframe that was added.
    KeyframeRef addKeyframe(const KeyframeRef& keyframe);
    void addKeyframes(const QList<KeyframeRef>& keyframes);
    // Replaces the keyframes with these, added as addKeyframe adds them.
    void setKeyframes(const QList<KeyframeRef>& keyframes);
    void insertKeyframe(const KeyframeRef& keyframe, qsizetype index);
    // Position in the sorted list, or -1.
    qsizetype indexOfKeyframe(const QFNAnimationKeyframe* keyframe) const;
    qsizetype indexOfKeyframe(const KeyframeRef& keyframe) const { return indexOfKeyframe(keyframe.get()); }
    void removeKeyframe(const KeyframeRef& keyframe);
    // A copy of the sorted list.
    KeyframeSet keyframes() const { return keyframes_; }
    const KeyframeSet& sortedKeyframes() const { return keyframes_; }
    // Editors report a changed keyframe; a new key time re-sorts, any change rebuilds the path.
    void keyframeUpdated(const KeyframeRef& keyframe, const QString& key);
    // Sorts by key time (keyframes whose key time was changed from outside).
    void sortKeyframes();

    // Motion path of a position animation: one cubic per segment; none for other types.
    const std::optional<graphics::Path>& path() const { return path_; }
    static std::optional<graphics::Path> newPathFromPoints(const QList<KeyframeRef>& keyframes);

    // The keyframe class of a type (null for unknown types) and a fresh keyframe of it.
    static const QMetaObject* keyframeClassForAnimationType(quint64 type);
    static KeyframeRef newKeyframeForAnimationType(quint64 type);
    // Boxed type of the values addKeyframeWithValue takes (QMetaType::UnknownType when none).
    static int animationValueTypeForAnimationType(quint64 type);
    // The platform type string of the value: points and matrices only.
    static QString valueTypeForAnimationType(quint64 type);
    static QString randomStringOfLength(int length);

    QString animationKey() const { return animationKey_; }
    void setAnimationKey(const QString& key) { animationKey_ = key; }
    qint64 numberOfAnimatingTargets() const { return numberOfAnimatingTargets_; }
    void setNumberOfAnimatingTargets(qint64 n) { numberOfAnimatingTargets_ = n; }
    bool repeatForever() const { return repeatForever_; }
    void setRepeatForever(bool on) { repeatForever_ = on; }
    bool replaceExisting() const { return replaceExisting_; }
    void setReplaceExisting(bool on) { replaceExisting_ = on; }
    bool additive() const { return additive_; }
    void setAdditive(bool on) { additive_ = on; }
    bool doesReset() const { return resets_; }
    void setResets(bool on) { resets_ = on; }
    bool autoreverses() const { return autoreverses_; }
    void setAutoreverses(bool on) { autoreverses_ = on; }
    double offset() const { return offset_; }
    void setOffset(double seconds) { offset_ = seconds; }
    double beginTime() const { return beginTime_; }
    void setBeginTime(double seconds) { beginTime_ = seconds; }
    double speed() const { return speed_; }
    void setSpeed(double speed) { speed_ = speed; }
    double repeatCount() const { return repeatCount_; }
    void setRepeatCount(double count) { repeatCount_ = count; }
    QList<QFNElementMetaDataRef> affectedLayers() const { return affectedLayers_; }
    void setAffectedLayers(const QList<QFNElementMetaDataRef>& layers) { affectedLayers_ = layers; }
    // The nodes it plays on, set at run time (those still alive when held weakly).
    QList<foundation::ObjectRef> targets() const;
    void setTargets(const QList<foundation::ObjectRef>& targets);
    // Targets held weakly: for an animation its own target keeps, such as a layer
    // node's ambient animation, which would otherwise keep the node for ever.
    void setWeakTargets(const QList<foundation::ObjectRef>& targets);

private:
    void updatePath();
    std::shared_ptr<QFNAnimation> self();
    // The keyframe itself, or a copy of the kind this animation's type takes.
    KeyframeRef keyframeOfThisType(const KeyframeRef& keyframe) const;

    quint64 animationType_ = QFNAnimationTypePosition;
    KeyframeSet keyframes_;
    QString animationKey_;
    qint64 numberOfAnimatingTargets_ = 0;
    foundation::TaskId pendingInstantReport_ = 0; // the deferred YES of an instant set
    bool repeatForever_ = false;
    bool replaceExisting_ = false;
    bool additive_ = true;
    bool resets_ = false;
    bool autoreverses_ = false;
    std::optional<graphics::Path> path_;
    double offset_ = 0.0;
    double beginTime_ = 0.0;
    double speed_ = 1.0;
    double repeatCount_ = 1.0;
    QList<QFNElementMetaDataRef> affectedLayers_;
    QList<foundation::ObjectRef> targets_;
    QList<std::weak_ptr<foundation::Object>> weakTargets_;
};

using QFNAnimationRef = std::shared_ptr<QFNAnimation>;

FOUNDATION_DECLARE_OBJECT_TYPE(QFNAnimation)
