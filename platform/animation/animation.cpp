#include <platform/foundation/clock.h>
#include <platform/animation/animation.h>

#include <cmath>

namespace animation {

double currentMediaTime() { return foundation::clock().now(); }

Animation::~Animation() = default;

double Animation::activeDuration() const {
    const double pass = duration_ > 0 ? duration_ : 0.0;
    const double cycle = autoreverses_ ? 2.0 * pass : pass;
    const double count = repeatCount_ > 0 ? repeatCount_ : 1.0;
    if (std::isinf(count)) return cycle > 0 ? kRepeatForever : 0.0;
    return cycle * count;
}

std::shared_ptr<AnimationDelegate> Animation::delegate() const {
    if (strongDelegate_) return strongDelegate_;
    return weakDelegate_.lock();
}

void Animation::setDelegate(std::shared_ptr<AnimationDelegate> delegate) {
    strongDelegate_ = std::move(delegate);
    weakDelegate_.reset();
}

void Animation::setWeakDelegate(std::weak_ptr<AnimationDelegate> delegate) {
    strongDelegate_.reset();
    weakDelegate_ = std::move(delegate);
}

void Animation::notifyStart() {
    const AnimationRef self = shared_from_this();
    if (auto d = delegate()) d->animationDidStart(self);
    if (startHandler_) startHandler_(self);
}

void Animation::notifyStop(bool finished) {
    const AnimationRef self = shared_from_this();
    if (auto d = delegate()) d->animationDidStop(self, finished);
    if (stopHandler_) stopHandler_(self, finished);
}

std::shared_ptr<BasicAnimation> BasicAnimation::animationWithKeyPath(const QString& keyPath) {
    return std::make_shared<BasicAnimation>(keyPath);
}

AnimationRef BasicAnimation::copy() const { return std::make_shared<BasicAnimation>(*this); }

std::shared_ptr<KeyframeAnimation> KeyframeAnimation::animationWithKeyPath(const QString& keyPath) {
    return std::make_shared<KeyframeAnimation>(keyPath);
}

AnimationRef KeyframeAnimation::copy() const { return std::make_shared<KeyframeAnimation>(*this); }

std::shared_ptr<AnimationGroup> AnimationGroup::animation() { return std::make_shared<AnimationGroup>(); }

AnimationRef AnimationGroup::copy() const {
    auto g = std::make_shared<AnimationGroup>(*this);
    for (auto& child : g->animations_)
        if (child) child = child->copy();
    return g;
}

} // namespace animation
