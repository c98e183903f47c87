// How a keyframe animation plays on its target nodes through the animation layer.

#include <platform/foundation/mainqueue.h>
#include <platform/animation/animation.h>
#include <platform/animation/transaction.h>
#include <platform/scene/node.h>
#include <library/model/QFNAnimation.h>
#include <library/model/QFNBezierPath.h>
#include <library/model/QFNNodeInterfaces.h>

#include <cmath>
#include <numbers>
#include <vector>

using foundation::Point;
using foundation::Vector3;
using foundation::Vector4;

namespace {

// All four key paths name model properties of the node, and the fill helpers below write those
// same properties directly when a run leaves its end state behind.
const QString kPositionKeyPath = QStringLiteral("position");
const QString kOpacityKeyPath = QStringLiteral("opacity");
const QString kRotationKeyPath = QStringLiteral("rotation");
const QString kScaleKeyPath = QStringLiteral("scale");

// Nodes that are not a QFNLayerNode answer 1 by 1, so dividing by the result in fillScale leaves
// their keyframe scales unchanged.
QSizeF drawnScaleOf(const scene::Node& node) {
    if (auto* layer = dynamic_cast<const QFNLayerNode*>(&node)) return layer->drawnScale();
    return {1.0, 1.0};
}

Vector3 plus(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vector3 minus(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// What one start shares between its targets.
struct Recipe {
    QList<QFNAnimation::KeyframeRef> keyframes;
    double duration = 0; // key time of the last keyframe
    // Key times as fractions of duration, one per keyframe: keyframes at 0, 1 and 4 seconds give
    // 0, 0.25 and 1. An instant set has 0 throughout.
    QVector<double> keyTimes;
    QVector<animation::TimingFunction> timingFunctions;
    bool additive = true;
    bool resets = false;
    // Rotation and scale decide by this flag whether the node is moved, while position and alpha
    // look at resets alone.
    bool resetOrReverse = false;
    qsizetype reference = 0; // the keyframe an unreset run ends on

    // Null when the keyframe is of another class, so callers test the result. The index must lie
    // inside the list.
    template <class K> std::shared_ptr<K> at(qsizetype i) const {
        return std::dynamic_pointer_cast<K>(keyframes.at(i));
    }
};

// The animation is additive whatever r.additive says, so its values are offsets on top of the
// node's own property. The callers have already folded r.additive into the values and into the
// node's new state.
std::shared_ptr<animation::KeyframeAnimation> keyframeAnimation(const Recipe& r, const QString& keyPath,
                                                                const QVariantList& values) {
    auto a = animation::KeyframeAnimation::animationWithKeyPath(keyPath);
    a->setValues(values);
    a->setKeyTimes(r.keyTimes);
    a->setTimingFunctions(r.timingFunctions);
    a->setAdditive(true);
    a->setDuration(r.duration);
    return a;
}

// Builds one path segment per pair of neighbouring keyframes, then moves the node. With keyframes
// at x 10 and 30, a node at 100 and neither reset nor additive, the offsets run from -20 to 0 and
// the node goes to 30, so it is seen travelling from 10 to 30. An additive run puts the node at
// 130 and shows 110 to 130.
void fillPosition(const Recipe& r, scene::Node& node, animation::AnimationGroup& group) {
    using K = QFNAnimationPositionKeyframe;
    // With no usable reference keyframe there is neither an offset nor an end position, so the
    // node stays where it is and the group gets nothing.
    const auto reference = r.at<K>(r.reference);
    if (!reference) return;
    Point offset;
    if (!r.resets)
        offset = -reference->position();
    else if (!r.additive)
        offset = Point(-node.position().x, -node.position().y);

    const qsizetype n = r.keyframes.size();
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const auto from = r.at<K>(i);
        const auto to = r.at<K>(i + 1);
        if (!from || !to) continue;
        QFNBezierPath path;
        path.moveToPoint(from->position());
        // The curve leaves along the first keyframe's next control point and arrives along the
        // second one's previous control point.
        path.addCurveToPoint(to->position(), from->nextControlPoint(), to->previousControlPoint());
        QVariantList values;
        auto add = [&](const Point& p) {
            const Point shifted = p + offset;
            values.append(QVariant::fromValue(Vector3{float(shifted.x()), float(shifted.y()), 0.0f}));
        };
        // Only the first segment holds its start point and only the last its end point. Two
        // keyframes give 101 values in one segment; with more, the inner segments hold 99 each.
        if (i == 0) add(from->position());
        for (int j = 1; j <= 99; ++j) add(path.pointAtTime(j / 100.0));
        if (i + 2 == n) add(to->position());
        auto segment = animation::KeyframeAnimation::animationWithKeyPath(kPositionKeyPath);
        // Begin time and duration are in seconds of the group's own time, unlike the fractional
        // key times used for the other types.
        segment->setBeginTime(from->keyTime());
        segment->setDuration(to->keyTime() - from->keyTime());
        segment->setValues(values);
        segment->setCalculationMode(animation::CalculationMode::Paced);
        // The timing comes from the keyframe a segment leaves, so the last keyframe's curve has no
        // effect on position.
        segment->setTimingFunction(r.timingFunctions.value(i));
        segment->setAdditive(true);
        group.addAnimation(segment);
    }
    // The counterpart of the offset above: the values were shifted by minus the reference, so the
    // node has to stand at the reference for the sum to land on the path. The node's z is kept.
    if (!r.resets) {
        Vector3 position = node.position();
        const float x = float(reference->positionX()), y = float(reference->positionY());
        if (r.additive)
            position = Vector3{position.x + x, position.y + y, position.z};
        else
            position = Vector3{x, y, position.z};
        node.setPosition(position);
    }
}

void fillAlpha(const Recipe& r, scene::Node& node, animation::AnimationGroup& group) {
    using K = QFNAnimationAlphaKeyframe;
    const auto reference = r.at<K>(r.reference);
    if (!reference) return;
    if (!r.resets) node.setOpacity(reference->alpha());
    // For an unreset fade from 0 to 1 the node is set to 1 and the values become -1 and 0, which
    // shows 0 to 1 and holds 1 once the run is gone.
    const double base = r.resets ? 0.0 : reference->alpha();
    QVariantList values;
    for (qsizetype i = 0; i < r.keyframes.size(); ++i)
        if (const auto k = r.at<K>(i)) values.append(k->alpha() - base);
    group.addAnimation(keyframeAnimation(r, kOpacityKeyPath, values));
}

// Rotation values relative to the node: subtracting the node's angle when the run
// resets or reverses, else moving the node to the last value first.
QVariantList relativeRotations(const Recipe& r, scene::Node& node, QList<Vector4> values) {
    // Read before setRotation below, since the additive end state is built from the angle the node
    // had at the start.
    const Vector4 current = node.rotation();
    if (values.isEmpty()) return {};
    if (r.resetOrReverse) {
        if (!r.additive)
            for (Vector4& v : values) v.w -= current.w;
    } else {
        const Vector4 last = values.last();
        node.setRotation(r.additive ? Vector4{last.x, last.y, last.z, last.w + current.w} : last);
        // With a node at 0.5 and values 0 and 2, an additive run puts the node at 2.5 and plays -2
        // to 0, showing 0.5 to 2.5. Without additive the node goes to 2 and 0 to 2 is shown.
        for (Vector4& v : values) v.w -= last.w;
    }
    QVariantList boxed;
    for (const Vector4& v : values) boxed.append(QVariant::fromValue(v));
    return boxed;
}

// Works like relativeRotations, but on all three components. unitZ matters only when the node is
// moved without additive: its z then becomes 1 instead of the last value's z.
QVariantList relativeScales(const Recipe& r, scene::Node& node, QList<Vector3> values, bool unitZ) {
    const Vector3 current = node.scale();
    if (values.isEmpty()) return {};
    if (r.resetOrReverse) {
        if (!r.additive)
            for (Vector3& v : values) v = minus(v, current);
    } else {
        const Vector3 last = values.last();
        node.setScale(r.additive ? plus(current, last) : Vector3{last.x, last.y, unitZ ? 1.0f : last.z});
        for (Vector3& v : values) v = minus(v, last);
    }
    QVariantList boxed;
    for (const Vector3& v : values) boxed.append(QVariant::fromValue(v));
    return boxed;
}

void fillRotation(const Recipe& r, scene::Node& node, animation::AnimationGroup& group) {
    QList<Vector4> values;
    for (qsizetype i = 0; i < r.keyframes.size(); ++i)
        if (const auto k = r.at<QFNAnimationRotationKeyframe>(i)) values.append(k->rotation());
    group.addAnimation(keyframeAnimation(r, kRotationKeyPath, relativeRotations(r, node, values)));
}

void fillScale(const Recipe& r, scene::Node& node, animation::AnimationGroup& group) {
    const QSizeF drawn = drawnScaleOf(node);
    QList<Vector3> values;
    for (qsizetype i = 0; i < r.keyframes.size(); ++i)
        if (const auto k = r.at<QFNAnimationScaleKeyframe>(i)) {
            const Vector3 s = k->scale();
            // Keyframe scales are divided by the drawn scale, so 3 on a node drawn at 2 becomes
            // 1.5. The z component is not divided.
            values.append(Vector3{float(s.x / drawn.width()), float(s.y / drawn.height()), s.z});
        }
    group.addAnimation(keyframeAnimation(r, kScaleKeyPath, relativeScales(r, node, values, true)));
}

void fillTransform(const Recipe& r, scene::Node& node, animation::AnimationGroup& group) {
    QList<Vector4> rotations;
    QList<Vector3> scales;
    for (qsizetype i = 0; i < r.keyframes.size(); ++i)
        if (const auto k = r.at<QFNAnimationTransformKeyframe>(i)) {
            // The keyframe's angle is in degrees and becomes radians about the z axis: 90 turns
            // into about 1.571.
            rotations.append(Vector4{0, 0, 1, float(k->rotation() * std::numbers::pi / 180.0)});
            scales.append(Vector3{float(k->scaleWidth() - 1.0), float(k->scaleHeight() - 1.0), 1.0f});
        }
    group.addAnimation(keyframeAnimation(r, kRotationKeyPath, relativeRotations(r, node, rotations)));
    // Scale values here are offsets from a unit scale.
    group.addAnimation(keyframeAnimation(r, kScaleKeyPath, relativeScales(r, node, scales, false)));
}

// The type decides which keyframe class the helpers cast to, so it has to match the keyframes
// held. An unknown type leaves both node and group untouched.
void fillGroup(quint64 type, const Recipe& r, scene::Node& node, animation::AnimationGroup& group) {
    switch (type) {
    case QFNAnimationTypePosition:
        fillPosition(r, node, group);
        break;
    case QFNAnimationTypeAlpha:
        fillAlpha(r, node, group);
        break;
    case QFNAnimationTypeRotation:
        fillRotation(r, node, group);
        break;
    case QFNAnimationTypeScale:
        fillScale(r, node, group);
        break;
    case QFNAnimationTypeTransform:
        fillTransform(r, node, group);
        break;
    default:
        break;
    }
}

// Targets that are not scene nodes are dropped. The shared pointers returned keep the nodes alive
// while the caller walks them.
std::vector<std::shared_ptr<scene::Node>> nodesOf(const QList<foundation::ObjectRef>& targets) {
    std::vector<std::shared_ptr<scene::Node>> nodes;
    for (const foundation::ObjectRef& target : targets)
        if (auto node = std::dynamic_pointer_cast<scene::Node>(target)) nodes.push_back(node);
    return nodes;
}

} // namespace

// Either resumes a paused run, or sets up a new one on each node. Runs that cannot play report
// false from within this call, while an instant set reports true on a later turn of the main
// queue.
void QFNAnimation::start() {
    const auto nodes = nodesOf(targets());
    // Has to come before the paused test, because all_of is true for an empty list and would
    // resume nothing without a report.
    if (nodes.empty()) {
        reportFinish(false);
        return;
    }
    const bool allPaused = std::all_of(nodes.begin(), nodes.end(),
                                       [&](const auto& node) { return node->isAnimationPaused(animationKey_); });
    // Resumes only if every node is paused. When just some are, the code goes on and sets up a new
    // run on all of them.
    if (allPaused) {
        for (const auto& node : nodes) node->resumeAnimationForKey(animationKey_);
        return;
    }

    // The duration and the reference below take the last list entry as the latest keyframe, so
    // sorting comes first.
    sortKeyframes();
    Recipe r;
    r.keyframes = keyframes_.toList();
    r.duration = r.keyframes.isEmpty() ? 0.0 : r.keyframes.last()->keyTime();
    r.additive = additive_;
    r.resets = resets_;
    r.resetOrReverse = resets_ || autoreverses_;
    // A reversing run comes back to its first keyframe, any other ends on the last. For an empty
    // list this may be -1, which the check below keeps from being used.
    r.reference = autoreverses_ ? 0 : r.keyframes.size() - 1;
    if (r.keyframes.isEmpty()) {
        reportFinish(false);
        return;
    }

    // An instant set: nothing to play, so the nodes take the end state at once and
    // the animation has done what it was asked to.
    const bool instant = !(r.duration > 0);
    if (!instant && !repeatForever_) {
        // A 2 second run that reverses and repeats 3 times lasts 12 seconds. With a begin time 13
        // seconds ago it is already over and reports false.
        const double total = r.duration * (autoreverses_ ? 2.0 : 1.0) * repeatCount_;
        const double now = animation::currentMediaTime();
        // A begin time of 0 stands for now.
        const double startTime = beginTime_ != 0 ? beginTime_ : now;
        if (now - startTime > total) {
            reportFinish(false);
            return;
        }
    }

    for (const auto& keyframe : r.keyframes) {
        r.keyTimes.append(instant ? 0.0 : keyframe->keyTime() / r.duration);
        const QFNTimingCurve curve = keyframe->timingCurve();
        r.timingFunctions.append(animation::TimingFunction(float(curve.start.x()), float(curve.start.y()),
                                                           float(curve.end.x()), float(curve.end.y())));
    }

    animation::ScopedTransaction transaction;
    // The fill helpers write node properties directly. Actions are switched off first so that
    // those writes do not start implicit animations beside the explicit ones.
    animation::Transaction::setDisableActions(true);
    if (instant) {
        // The reference keyframe is the last one here (nothing plays to reverse).
        r.reference = r.keyframes.size() - 1;
        // Cleared so that rotation and scale move the node even for a reversing animation;
        // otherwise they would only shift values that are thrown away.
        r.resetOrReverse = false;
        if (!r.resets) {
            for (const auto& node : nodes) {
                // The group is never added to a node. The helpers are run for their other effect,
                // setting the node's end state.
                auto discard = animation::AnimationGroup::animation();
                fillGroup(animationType_, r, *node, *discard);
            }
        }
        std::weak_ptr<QFNAnimation> weak = self();
        auto& queue = foundation::MainQueue::main();
        // A second start before the first report replaces it, so two quick instant starts give one
        // report.
        if (pendingInstantReport_) queue.cancel(pendingInstantReport_);
        pendingInstantReport_ = queue.async([weak] {
            if (auto animation = weak.lock()) {
                // Cleared before reporting, so a stop() made from within the report does not find
                // a report still pending.
                animation->pendingInstantReport_ = 0;
                animation->reportFinish(true);
            }
        });
        return;
    }

    // The handler travels with the group added to the node, so it holds the animation weakly and
    // does not keep it alive. If the animation is gone, nothing is reported.
    std::weak_ptr<QFNAnimation> weak = self();
    for (const auto& node : nodes) {
        auto group = animation::AnimationGroup::animation();
        fillGroup(animationType_, r, *node, *group);
        // One pass only; repeats and the way back are set on the group below.
        group->setDuration(r.duration);
        group->setBeginTime(beginTime_);
        group->setTimeOffset(offset_);
        group->setRepeatCount(repeatForever_ ? animation::kRepeatForever : double(float(repeatCount_)));
        group->setAutoreverses(autoreverses_);
        group->setSpeed(double(float(speed_)));
        group->setStopHandler([weak](const animation::AnimationRef&, bool finished) {
            if (auto animation = weak.lock()) animation->animationDidStop(finished);
        });
        node->addAnimation(group, animationKey_);
        // Adds to the count instead of setting it, so runs still outstanding from an earlier start
        // stay counted. Each handler call takes one off again.
        ++numberOfAnimatingTargets_;
    }
}

// Nodes without a run under this key, or already paused, are skipped. The count of animating
// targets is unchanged, as a paused run is still due to report.
void QFNAnimation::pause() {
    for (const auto& node : nodesOf(targets()))
        if (node->animationForKey(animationKey_) && !node->isAnimationPaused(animationKey_))
            node->pauseAnimationForKey(animationKey_);
}

void QFNAnimation::stop() {
    // An instant set that has not reported yet was stopped first: it reports NO instead.
    if (pendingInstantReport_) {
        foundation::MainQueue::main().cancel(pendingInstantReport_);
        // Cleared before reporting, so code called by the report can start again without this
        // handle being taken for a pending one.
        pendingInstantReport_ = 0;
        reportFinish(false);
        return;
    }
    // The removed runs report on a later turn; the last of them tells the delegate.
    for (const auto& node : nodesOf(targets())) {
        if (node->animationForKey(animationKey_)) {
            node->resumeAnimationForKey(animationKey_);
            node->removeAnimationForKey(animationKey_);
        }
    }
}

// With three targets the first two stops only lower the count, and the third reports with its own
// finished flag. The earlier flags are not combined into it.
void QFNAnimation::animationDidStop(bool finished) {
    if (numberOfAnimatingTargets_ > 0) --numberOfAnimatingTargets_;
    _animationFinished(finished);
}

void QFNAnimation::_animationFinished(bool finished) {
    if (numberOfAnimatingTargets_ == 0) reportFinish(finished);
}
