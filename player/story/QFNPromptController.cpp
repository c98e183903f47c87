/*
 * Queues prompts under unique keys and loops a hint animation on one indicator image for the
 * prompt at the head. The key list holds the order and the hash holds the prompts, so the two
 * change together. Starting a hint places the indicator and picks the animation for the gesture;
 * swipes and drags take their course from scene points projected into the view. The animation
 * stored under PromptAnimationKey is the only record that a hint runs. Dialogue goes out one
 * sequence per call, from a weakly remembered position that is reset when the head is dropped.
 */
#include <platform/foundation/device.h>
#include <platform/ui/window.h>
#include <library/model/QFNRuntimeExtensions.h>
#include <player/base/QFNPageSupport.h>
#include <player/page/QFNSceneView.h>
#include <player/story/QFNPromptController.h>

#include <cmath>

const QString QFNPromptController::PromptAnimationKey = QStringLiteral("prompt animation");

namespace {

// Scales x and y only; the rest stays as in a default transform, which serves as the identity
// here.
foundation::Transform3D scaled(double s) {
    foundation::Transform3D t;
    t.m[0] = s;
    t.m[5] = s;
    return t;
}

std::shared_ptr<animation::KeyframeAnimation> track(const QString& keyPath, double duration, QVariantList values,
                                                    QVector<double> keyTimes) {
    auto a = animation::KeyframeAnimation::animationWithKeyPath(keyPath);
    a->setDuration(duration);
    a->setValues(std::move(values));
    a->setKeyTimes(std::move(keyTimes));
    // A track that ends before its group holds its last value.
    a->setFillMode(animation::FillMode::Forwards);
    return a;
}

QVariant transformValue(const foundation::Transform3D& t) { return QVariant::fromValue(t); }

// Shrinks in place and stays small while it fades in and, near the end, out.
std::vector<animation::AnimationRef> pressTracks(double duration, double fadeOutAt) {
    // With a duration of 1.4 and a fade-out at 1.2, the alpha keys fall at 0, about 0.29, about
    // 0.86 and 1: 0.4 s to fade in, 0.8 s fully shown, 0.2 s to fade out.
    const QVariant identity = transformValue({}), half = transformValue(scaled(0.5));
    return {
        track(QStringLiteral("transform"), duration, {identity, half}, {0, 0.4 / duration}),
        track(QStringLiteral("alpha"), duration, {0.0, 1.0, 1.0, 0.0}, {0, 0.4 / duration, fadeOutAt / duration, 1})};
}

// A group longer than its tracks pauses before it repeats. Tracks of 1.4 s in a 2 s group rest for
// 0.6 s, unseen because the alpha track ends at 0 and holds it.
animation::AnimationRef repeatingGroup(double duration, std::vector<animation::AnimationRef> tracks) {
    auto group = animation::AnimationGroup::animation();
    group->setDuration(duration);
    group->setRepeatCount(animation::kRepeatForever);
    group->setAnimations(std::move(tracks));
    return group;
}

} // namespace

// ---- Queue ----

QFNPromptController::QFNPromptController() : view_(std::make_shared<QFNResizingView>()) {
    // The container lies over the scene and must not take the touches meant for the page.
    view_->setUserInteractionEnabled(false);
}

void QFNPromptController::addPrompt(const QFNPromptRef& prompt, const QString& key) {
    // Null prompts are refused, so a null from promptAtIndex means an index out of range and not
    // an empty entry.
    if (!prompt || promptKeys_.contains(key)) return;
    prompts_.insert(key, prompt);
    promptKeys_.append(key);
}

QFNPromptRef QFNPromptController::promptAtIndex(qsizetype index) const {
    if (index < 0 || index >= promptKeys_.size()) return nullptr;
    return prompts_.value(promptKeys_.at(index));
}

QFNPromptRef QFNPromptController::currentPrompt() const { return promptAtIndex(0); }

void QFNPromptController::removePromptForKey(const QString& key) {
    // Only the head has a running hint and a dialogue position, so removing a later key leaves
    // both alone. The test has to come before the removal, while the head is still first in the
    // list.
    if (!promptKeys_.isEmpty() && promptKeys_.first() == key) {
        stopPrompting();
        _resetDiscourse();
    }
    prompts_.remove(key);
    promptKeys_.removeAll(key);
}

void QFNPromptController::popPrompt() {
    if (promptKeys_.isEmpty()) return;
    prompts_.remove(promptKeys_.takeFirst());
    // The remembered sequence belongs to the dropped prompt, so the next one must not continue
    // from it.
    _resetDiscourse();
}

QList<QFNDiscourseLineRef> QFNPromptController::discourseLinesForCurrentPrompt() {
    QList<QFNDiscourseLineRef> lines;
    const QFNPromptRef prompt = currentPrompt();
    const QFNDiscourseComponentRef discourse = prompt ? prompt->discourseComponent() : nullptr;
    if (!discourse) return lines;
    // Each call moves on by one sequence from the remembered one. Null, as on the first call or
    // after a reset, asks for the start; a null result is stored too, so the call after it starts
    // over.
    const QFNDiscourseSequenceRef sequence = discourse->nextSequenceForSequence(latestSequence_.lock());
    latestSequence_ = sequence;
    QFNDiscourseLineRef line = discourse->nextLineForLine(nullptr, sequence);
    // A component that leads back to a line already handed out would never end.
    while (line && !lines.contains(line)) {
        lines << line;
        line = discourse->nextLineForLine(line, sequence);
    }
    return lines;
}

// ---- Indicator ----

void QFNPromptController::startPrompting() {
    // The container must sit directly in a scene view, because the prompt's place is found by
    // projecting through that view.
    if (!dynamic_cast<QFNSceneView*>(view_->superview())) return;
    // Made on the first start and kept until unload, so an image set in between does not change
    // it. It rests at alpha 0 and becomes visible only through a hint's alpha track.
    if (!indicator_) {
        const QImage image = indicatorImage_.isNull()
                                 ? qfnViewImage(qfnResourceImageNamed(QStringLiteral("prompt-indicator")))
                                 : indicatorImage_;
        indicator_ = std::make_shared<ui::ImageView>(image);
        indicator_->sizeToFit();
        indicator_->setUserInteractionEnabled(false);
        indicator_->setAlpha(0);
        view_->addSubview(indicator_);
    }
    // A running hint is left to loop and is not restarted. As popPrompt does not stop it, the next
    // prompt's own hint appears only after a call to stopPrompting.
    if (isPrompting()) return;
    const QFNPromptRef prompt = currentPrompt();
    if (!prompt) return;
    // The swipe and drag tracks are additive, so this centre is the origin of their offsets.
    indicator_->setCenter(_startLocationForPrompt(prompt));
    animation::AnimationRef hint;
    switch (prompt->promptType()) {
    case QFNPromptTypeTouch:
        hint = touchAnimation();
        break;
    case QFNPromptTypePress:
        hint = pressAnimation();
        break;
    case QFNPromptTypeSwipe:
        hint = swipeAnimation();
        break;
    case QFNPromptTypeDrag:
        hint = dragAnimation();
        break;
    // A prompt of type none or of an unknown number gets no animation, and isPrompting stays
    // false.
    default:
        break;
    }
    if (hint) indicator_->addAnimation(hint, PromptAnimationKey);
}

void QFNPromptController::stopPrompting() {
    if (!indicator_) return;
    indicator_->removeAnimationForKey(PromptAnimationKey);
    indicator_->setAlpha(0);
}

bool QFNPromptController::isPrompting() const {
    return indicator_ && indicator_->animationForKey(PromptAnimationKey) != nullptr;
}

animation::AnimationRef QFNPromptController::touchAnimation() const {
    if (touchAnimation_) return touchAnimation_;
    const QVariant identity = transformValue({}), half = transformValue(scaled(0.5));
    // Transform and alpha share these keys: the indicator shrinks and fades in by 0.4 s, holds
    // until 1.0 s, then grows back while it fades out by 1.4 s. A press differs in staying small
    // to the end.
    const QVector<double> times{0, 0.4 / 1.4, 1.0 / 1.4, 1};
    return repeatingGroup(2.0, {track(QStringLiteral("transform"), 1.4, {identity, half, half, identity}, times),
                                track(QStringLiteral("alpha"), 1.4, {0.0, 1.0, 1.0, 0.0}, times)});
}

animation::AnimationRef QFNPromptController::pressAnimation() const {
    if (pressAnimation_) return pressAnimation_;
    return repeatingGroup(2.0, pressTracks(1.4, 1.2));
}

animation::AnimationRef QFNPromptController::swipeAnimation() const {
    if (swipeAnimation_) return swipeAnimation_;
    std::vector<animation::AnimationRef> tracks = pressTracks(1.4, 1.2);
    const QPointF vector = currentPrompt() ? _swipeLocationForPrompt(currentPrompt()) : defaultSwipeVector();
    // The move waits until 0.6 s, after the 0.4 s press-down, and lasts 0.8 s, so it ends with the
    // other tracks at 1.4 s. The fade-out begins at 1.2 s, while the indicator still moves. The
    // values are offsets from its centre, hence the start at (0, 0).
    auto move = track(QStringLiteral("center"), 1.4 - 0.6, {QPointF(0, 0), vector}, {0, 1});
    move->setBeginTime(0.6);
    move->setAdditive(true);
    tracks.push_back(move);
    return repeatingGroup(2.0, std::move(tracks));
}

animation::AnimationRef QFNPromptController::dragAnimation() const {
    if (dragAnimation_) return dragAnimation_;
    std::vector<animation::AnimationRef> tracks = pressTracks(3.4, 3.2);
    const QPainterPath path = currentPrompt() ? _pathForPrompt(currentPrompt()) : QPainterPath();
    // The curve as evenly timed points along its parameter.
    QVariantList points;
    QVector<double> times;
    constexpr int Steps = 48;
    // Both ends are included: 48 steps give 49 points and as many key times, from 0 to 1.
    for (int i = 0; i <= Steps; ++i) {
        const double t = double(i) / Steps;
        // A start point and one cubic curve make four path elements. Without a prompt the path is
        // empty, and the indicator then stays in place.
        points << (path.elementCount() == 4 ? path.pointAtPercent(t) : QPointF(0, 0));
        times << t;
    }
    auto move = track(QStringLiteral("center"), 3.4 - 0.6, points, times);
    move->setBeginTime(0.6);
    move->setAdditive(true);
    tracks.push_back(move);
    return repeatingGroup(4.0, std::move(tracks));
}

QPointF QFNPromptController::_startLocationForPrompt(const QFNPromptRef& prompt) const {
    auto* sceneView = dynamic_cast<QFNSceneView*>(view_->superview());
    if (!prompt || !sceneView) return {};
    foundation::Vector3 world = prompt->startLocation();
    // A live prompted node takes precedence over the start location. Its position is in its
    // parent's space, so the parent converts it to world space, which the null target stands for;
    // a node without a parent is taken to be in world space already.
    if (const QFNNodeRef node = prompt->promptedNode()) {
        const scene::NodeRef parent = node->parentNode();
        world = parent ? parent->convertPosition(node->position(), nullptr) : node->position();
    }
    const scene::Vector3 projected = sceneView->projectPoint(world);
    return QPointF(projected.x, projected.y);
}

QPointF QFNPromptController::defaultSwipeVector() { return qfnPerIdiom<QPointF>({0, -100}, {0, -400}, {0, -200}); }

QPointF QFNPromptController::defaultDragVector() { return qfnPerIdiom<QPointF>({50, -100}, {200, -400}, {100, -200}); }

QPointF QFNPromptController::vectorFor(const QFNPromptRef& prompt, const QPointF& fallback) const {
    // Equal locations, as in a new prompt where neither is set, mean that no course was given.
    if (!prompt || prompt->startLocation() == prompt->endLocation()) return fallback;
    auto* sceneView = dynamic_cast<QFNSceneView*>(view_->superview());
    if (!sceneView) return fallback;
    const scene::Vector3 end = sceneView->projectPoint(prompt->endLocation());
    // Both ends are compared in view points: a start at (100, 300) and an end at (100, 100) give
    // (0, -200). With a prompted node the displacement runs from that node, not from the stored
    // start location.
    return QPointF(end.x, end.y) - _startLocationForPrompt(prompt);
}

QPointF QFNPromptController::_swipeLocationForPrompt(const QFNPromptRef& prompt) const {
    return vectorFor(prompt, defaultSwipeVector());
}

QPainterPath QFNPromptController::_pathForPrompt(const QFNPromptRef& prompt) const {
    const QPointF d = vectorFor(prompt, defaultDragVector());
    // The curve bows to one side of the straight line by a third of its length.
    const double k = std::hypot(d.x(), d.y()) / 3.0;
    const double theta = std::atan2(d.x(), d.y());
    const QPointF p(k * std::cos(theta), k * std::sin(theta));
    QPainterPath path(QPointF(0, 0));
    path.cubicTo(d / 3.0 - p / 2.0, d * 2.0 / 3.0 + p / 2.0, d);
    return path;
}

void QFNPromptController::unload() {
    foundation::Object::unload();
    prompts_.clear();
    promptKeys_.clear();
    if (view_) view_->unload();
    if (indicator_) indicator_->unload();
    // With the pointer cleared, stopPrompting does nothing and isPrompting returns false; a later
    // start would make a new indicator.
    indicator_.reset();
}
