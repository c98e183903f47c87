#pragma once

// Anything animations play on (scene nodes, materials, views) derives from Animatable
// and answers two questions: its model value of a key path, and where to put the
// presentation value the running animations compute. Animations live per target
// under keys; the process Animator samples all targets that have some.
//
// Main thread only. A target may be destroyed at any time: its runs go with it and
// report stop with finished = false.

#include <platform/animation/animation.h>
#include <platform/animation/keypath.h>
#include <platform/animation/value.h>

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace animation {

namespace detail {
struct TargetState;
}
class Animator;

class Animatable {
public:
    Animatable();
    virtual ~Animatable();
    Animatable(const Animatable&) = delete;
    Animatable& operator=(const Animatable&) = delete;

    // ---- What a target answers ----

    // The model value under keyPath (as resolveKeyPath left it); an invalid variant when
    // the target has no such value (animations of it then change nothing).
    virtual QVariant modelValueForKeyPath(const QString& keyPath) const = 0;
    // Receives the presentation value while animations run on keyPath.
    virtual void applyPresentationValue(const QString& keyPath, const QVariant& value) = 0;
    // Called once when the last animation on keyPath has gone; the target shows its
    // model value again. Default: applyPresentationValue with the model value.
    virtual void presentationValueCleared(const QString& keyPath);
    // Rewrites an animation's key path when it is added (e.g. "opacity" to a material's
    // uniform). Default: unchanged.
    virtual QString resolveKeyPath(const QString& keyPath) const;

    // Typed fast paths used each frame; defaults go through the QVariant forms above (and
    // answer false / do nothing when those come back to them for the same key path).
    // Override both for key paths that animate often (scene node position, opacity...).
    virtual bool readModelValue(KeyPathId keyPath, Value& out) const;
    virtual void applyTypedPresentationValue(KeyPathId keyPath, const Value& value);
    // Where the target keeps keyPath's presentation value as that many doubles side by
    // side, read when it draws, and staying put while the target lives: frames that only
    // move the value write it there in place, without a call per value. Null (the
    // default): values come through the calls above, which such a target writes to the
    // same place; clearing still goes through presentationValueCleared.
    virtual double* presentationSlot(KeyPathId keyPath, int components);

    // ---- Animations by key ----

    // Adds a run of animation under key. A run under the same key is replaced; it reports
    // stop with finished = false. An empty key never replaces and cannot be looked up.
    void addAnimation(const AnimationRef& animation, const QString& key);
    AnimationRef animationForKey(const QString& key) const;
    // Reports stop with finished = false. False when nothing ran under key.
    bool removeAnimationForKey(const QString& key);
    void removeAllAnimations();
    // Keys of the runs, in the order they were added.
    QStringList animationKeys() const;
    bool hasAnimations() const;

    // A paused run keeps its position and value until resumed.
    void pauseAnimationForKey(const QString& key);
    void resumeAnimationForKey(const QString& key);
    bool isAnimationPaused(const QString& key) const;

    // The model value with every run applied in the order added, at the clock's now.
    // keyPath goes through resolveKeyPath first.
    QVariant presentationValue(const QString& keyPath) const;
    Value typedPresentationValue(const QString& keyPath) const;

    // ---- Implicit animations ----
    // A setter brackets a model change with these two calls; inside a transaction with an
    // animation duration (and actions enabled) the change becomes a short animation from
    // the presentation value to the new model value, under the key path as its key.
    void willChangeValueForKeyPath(const QString& keyPath);
    void didChangeValueForKeyPath(const QString& keyPath);

private:
    friend class Animator;
    friend struct detail::TargetState;
    detail::TargetState& state();
    std::unique_ptr<detail::TargetState> state_;
};

// The process-wide sampler: keeps the targets that have animations and advances them.
class Animator {
public:
    static Animator& shared();

    // Advances every run to now (default: the clock's now), writes presentation values,
    // ends finished runs and posts their stops to the main queue.
    void sample();
    void sample(double now);

    // Whether the next sample has work: a run, or a target still to be handed back its
    // model value (the renderer keeps drawing while true).
    bool isAnimating() const;
    // When a sample may next show something new (a value changes, a run starts, ends or
    // reports): now (or earlier) while values change continuously, infinity when nothing
    // will. A window that rests between frames sleeps until then.
    double nextChangeTime(double now) const;
    int targetCount() const;
    // Time of the last sample, or -infinity before the first.
    double lastSampleTime() const;

private:
    friend class Animatable;
    friend struct detail::TargetState;
    Animator();
    struct Impl;
    Impl* d;
};

} // namespace animation
