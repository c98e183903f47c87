#pragma once

// Animation descriptions: basic (from, to, by), keyframe and group animations with
// their timing (begin time, duration, speed, offset, repeats, autoreverse, fill).
// An animation is read when it is added to a target; changing it afterwards does not
// touch runs already added. One description may be added to several targets.

#include <platform/animation/timingfunction.h>

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace animation {

class Animation;
using AnimationRef = std::shared_ptr<Animation>;

// The media clock: seconds on the foundation clock (steppable in tests).
double currentMediaTime();

enum class FillMode { Removed, Forwards, Backwards, Both };

enum class CalculationMode { Linear, Discrete, Paced };

// Told once when an added animation starts and once when it stops (finished: it ran
// to its end; false: removed or replaced). Always on a later turn of the main queue.
class AnimationDelegate {
public:
    virtual ~AnimationDelegate() = default;
    virtual void animationDidStart(const AnimationRef& animation) { (void)animation; }
    virtual void animationDidStop(const AnimationRef& animation, bool finished) {
        (void)animation;
        (void)finished;
    }
};

class Animation : public std::enable_shared_from_this<Animation> {
public:
    virtual ~Animation();

    // Top level: 0 starts when added, otherwise an absolute media time. In a group:
    // seconds from the group's start.
    double beginTime() const { return beginTime_; }
    void setBeginTime(double t) { beginTime_ = t; }
    // Seconds of one pass. 0 ends at once.
    double duration() const { return duration_; }
    void setDuration(double d) { duration_ = d; }
    double speed() const { return speed_; }
    void setSpeed(double s) { speed_ = s; }
    // Seconds into the animation it starts at (it wraps around); with speed 0 it stays there.
    double timeOffset() const { return timeOffset_; }
    void setTimeOffset(double t) { timeOffset_ = t; }
    // Passes; 0 means 1, +infinity repeats for ever.
    double repeatCount() const { return repeatCount_; }
    void setRepeatCount(double n) { repeatCount_ = n; }
    bool autoreverses() const { return autoreverses_; }
    void setAutoreverses(bool a) { autoreverses_ = a; }
    FillMode fillMode() const { return fillMode_; }
    void setFillMode(FillMode f) { fillMode_ = f; }
    bool isRemovedOnCompletion() const { return removedOnCompletion_; }
    void setRemovedOnCompletion(bool r) { removedOnCompletion_ = r; }
    // Shapes the whole pass; none is linear.
    const std::optional<TimingFunction>& timingFunction() const { return timingFunction_; }
    void setTimingFunction(std::optional<TimingFunction> f) { timingFunction_ = f; }

    // Seconds from start to end in the animation's own time: duration x passes (x 2 when autoreversing).
    double activeDuration() const;

    // Delegate, held strongly (as the platform does) or weakly.
    std::shared_ptr<AnimationDelegate> delegate() const;
    void setDelegate(std::shared_ptr<AnimationDelegate> delegate);
    void setWeakDelegate(std::weak_ptr<AnimationDelegate> delegate);
    // Closures told alongside the delegate.
    void setStartHandler(std::function<void(const AnimationRef&)> handler) { startHandler_ = std::move(handler); }
    void setStopHandler(std::function<void(const AnimationRef&, bool)> handler) { stopHandler_ = std::move(handler); }

    // Free-form values carried with the animation (e.g. a tag the delegate looks at).
    QVariant valueForKey(const QString& key) const { return userValues_.value(key); }
    void setValueForKey(const QVariant& value, const QString& key) { userValues_.insert(key, value); }

    // A shallow copy of the same class (a group copies its children too).
    virtual AnimationRef copy() const = 0;

    AnimationRef ref() { return shared_from_this(); }

    // Used by the runtime.
    void notifyStart();
    void notifyStop(bool finished);

protected:
    Animation() = default;
    Animation(const Animation&) = default;

private:
    double beginTime_ = 0;
    double duration_ = 0;
    double speed_ = 1;
    double timeOffset_ = 0;
    double repeatCount_ = 0;
    bool autoreverses_ = false;
    bool removedOnCompletion_ = true;
    FillMode fillMode_ = FillMode::Removed;
    std::optional<TimingFunction> timingFunction_;
    std::shared_ptr<AnimationDelegate> strongDelegate_;
    std::weak_ptr<AnimationDelegate> weakDelegate_;
    std::function<void(const AnimationRef&)> startHandler_;
    std::function<void(const AnimationRef&, bool)> stopHandler_;
    QHash<QString, QVariant> userValues_;
};

// An animation of one key path of its target.
class PropertyAnimation : public Animation {
public:
    const QString& keyPath() const { return keyPath_; }
    void setKeyPath(const QString& keyPath) { keyPath_ = keyPath; }
    // Values are added to the target's model value instead of replacing it.
    bool isAdditive() const { return additive_; }
    void setAdditive(bool a) { additive_ = a; }

protected:
    PropertyAnimation() = default;
    explicit PropertyAnimation(const QString& keyPath) : keyPath_(keyPath) {}
    PropertyAnimation(const PropertyAnimation&) = default;

private:
    QString keyPath_;
    bool additive_ = false;
};

// From, to and by, as the platform combines them: from+to, from+by (to = from + by),
// by+to (from = to - by), from alone (to the model value), to alone (from the model
// value), by alone (model to model + by).
class BasicAnimation : public PropertyAnimation {
public:
    static std::shared_ptr<BasicAnimation> animationWithKeyPath(const QString& keyPath);
    BasicAnimation() = default;
    explicit BasicAnimation(const QString& keyPath) : PropertyAnimation(keyPath) {}

    const QVariant& fromValue() const { return from_; }
    void setFromValue(const QVariant& v) { from_ = v; }
    const QVariant& toValue() const { return to_; }
    void setToValue(const QVariant& v) { to_ = v; }
    const QVariant& byValue() const { return by_; }
    void setByValue(const QVariant& v) { by_ = v; }

    AnimationRef copy() const override;

private:
    QVariant from_, to_, by_;
};

class KeyframeAnimation : public PropertyAnimation {
public:
    static std::shared_ptr<KeyframeAnimation> animationWithKeyPath(const QString& keyPath);
    KeyframeAnimation() = default;
    explicit KeyframeAnimation(const QString& keyPath) : PropertyAnimation(keyPath) {}

    const QVariantList& values() const { return values_; }
    void setValues(const QVariantList& values) { values_ = values; }
    // Fractions of the duration, one per value, ascending from 0 to 1 (discrete mode also
    // takes one more). Missing or malformed key times space the values evenly.
    const QVector<double>& keyTimes() const { return keyTimes_; }
    void setKeyTimes(const QVector<double>& keyTimes) { keyTimes_ = keyTimes; }
    // The i-th shapes the segment from value i to value i + 1 (not used when paced).
    const QVector<TimingFunction>& timingFunctions() const { return timingFunctions_; }
    void setTimingFunctions(const QVector<TimingFunction>& functions) { timingFunctions_ = functions; }
    // Paced ignores key times and segment curves and moves at an even speed over the values.
    CalculationMode calculationMode() const { return calculationMode_; }
    void setCalculationMode(CalculationMode mode) { calculationMode_ = mode; }

    AnimationRef copy() const override;

private:
    QVariantList values_;
    QVector<double> keyTimes_;
    QVector<TimingFunction> timingFunctions_;
    CalculationMode calculationMode_ = CalculationMode::Linear;
};

// Children run on the group's time line, each from its own begin time; outside the
// group's duration they do nothing. Only the group (the added animation) reports to a delegate.
class AnimationGroup : public Animation {
public:
    static std::shared_ptr<AnimationGroup> animation();
    AnimationGroup() = default;

    const std::vector<AnimationRef>& animations() const { return animations_; }
    void setAnimations(std::vector<AnimationRef> animations) { animations_ = std::move(animations); }
    void addAnimation(AnimationRef animation) { animations_.push_back(std::move(animation)); }

    AnimationRef copy() const override;

private:
    std::vector<AnimationRef> animations_;
};

constexpr double kRepeatForever = std::numeric_limits<double>::infinity();

} // namespace animation
