/*
 * Shows the motion path of a selected position animation over the canvas and lets its keyframes
 * and control points be dragged. The selection methods and the mouse methods end in
 * updateCurrentAnimation, which rebuilds the handles and the path from the model; pressing and
 * painting then work from those handles. A drag doesn't write to the keyframes itself: it reports
 * new values to the host and rebuilds from what the model then holds. A press that grabs a handle
 * opens an undo group and the release closes it, so the two have to come in pairs.
 */
#include <platform/foundation/undomanager.h>
#include <platform/animation/animation.h>
#include <editor/hub/canvas/QVECanvasKeyframePath.h>
#include <editor/widgets/theme/QVEColorSynchronizer.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QPainter>
#include <QPainterPath>

#include <cmath>

QVECanvasKeyframePath::QVECanvasKeyframePath(Host host, QWidget* parent) : QWidget(parent), host_(std::move(host)) {
    // The widget gets no mouse events of its own; its owner calls mouseDown, mouseDragged and
    // mouseUp.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
}

// With several animations selected, only the first one is shown and edited.
QFNAnimationRef QVECanvasKeyframePath::current() const {
    return selectedAnimations_.isEmpty() ? nullptr : selectedAnimations_.first();
}

// A keyframe of another kind stays in the list as null, so that indexes still match the sorted
// keyframes; callers have to check for it.
QList<std::shared_ptr<QFNAnimationPositionKeyframe>> QVECanvasKeyframePath::keyframes() const {
    QList<std::shared_ptr<QFNAnimationPositionKeyframe>> out;
    if (const QFNAnimationRef animation = current())
        for (const auto& keyframe : animation->sortedKeyframes())
            out << std::dynamic_pointer_cast<QFNAnimationPositionKeyframe>(keyframe);
    return out;
}

void QVECanvasKeyframePath::addSelectedAnimations(const QVEItemList& items) {
    for (const auto& item : items)
        if (auto animation = std::dynamic_pointer_cast<QFNAnimation>(item)) selectedAnimations_ << animation;
    updateCurrentAnimation();
}

void QVECanvasKeyframePath::removeAllSelectedAnimations() {
    selectedAnimations_.clear();
    updateCurrentAnimation();
}

void QVECanvasKeyframePath::addSelectedKeyframes(const QList<QFNAnimationKeyframe::Ref>& keyframes) {
    for (const auto& keyframe : keyframes)
        if (keyframe && !selectedKeyframes_.contains(keyframe)) selectedKeyframes_ << keyframe;
    updateCurrentAnimation();
}

void QVECanvasKeyframePath::removeSelectedKeyframe(const QFNAnimationKeyframe::Ref& keyframe) {
    selectedKeyframes_.removeAll(keyframe);
    updateCurrentAnimation();
}

void QVECanvasKeyframePath::removeAllSelectedKeyframes() {
    selectedKeyframes_.clear();
    updateCurrentAnimation();
}

// Takes over a focus set elsewhere, without reporting it back to the host. An empty list clears
// the keyframes; a list that doesn't begin with a keyframe leaves them as they are.
void QVECanvasKeyframePath::focusItems(const QVEItemList& items, bool extendingSelection) {
    if (items.isEmpty()) {
        removeAllSelectedKeyframes();
        return;
    }
    if (!std::dynamic_pointer_cast<QFNAnimationKeyframe>(items.first())) return;
    if (!extendingSelection) selectedKeyframes_.clear();
    QList<QFNAnimationKeyframe::Ref> keyframes;
    for (const auto& item : items)
        if (auto keyframe = std::dynamic_pointer_cast<QFNAnimationKeyframe>(item)) keyframes << keyframe;
    addSelectedKeyframes(keyframes);
}

void QVECanvasKeyframePath::updateCurrentAnimation() {
    // Cleared before the checks, so an animation that can't be shown leaves nothing to draw and
    // nothing to grab.
    handles_.clear();
    showsPath_ = false;
    path_ = QPainterPath();
    const QFNAnimationRef animation = current();
    const bool showing = host_.actionsShowing && host_.actionsShowing();
    if (!animation || animation->animationType() != QFNAnimationTypePosition || !showing) {
        update();
        return;
    }
    // Beginning at the current state, the positions are offsets from where the layer is.
    start_ = animation->additive() && host_.startingPlace ? host_.startingPlace(animation) : QPointF();
    const auto all = keyframes();
    const quint64 device = host_.deviceSpecification ? host_.deviceSpecification() : 0;
    const double scale = host_.deviceScale ? host_.deviceScale() : 1;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const auto& k = all[i];
        // A null keyframe gets no handles, which is why each handle carries its keyframe's index:
        // its place in the list wouldn't tell it.
        if (!k) continue;
        // The device and scale have to be set before the points below are read from the keyframe.
        k->setDeviceSpecification(device);
        k->setDeviceScale(scale);
        const bool selected = selectedKeyframes_.contains(k);
        // Control points show for selected keyframes, never before the first or after the last.
        handles_ << Handle{Handle::PreviousControl, i, start_ + k->previousControlPoint(), selected && i > 0};
        // With three keyframes, all selected, the next control shows on the first two and the
        // previous control on the last two. Hidden handles are added all the same, because
        // painting counts on three per keyframe, in this order.
        handles_ << Handle{Handle::NextControl, i, start_ + k->nextControlPoint(), selected && i + 1 < all.size()};
        handles_ << Handle{Handle::Keyframe, i, start_ + k->position(), true};
    }
    // Rebuilds the path from the positions just given the device.
    animation->setAnimationType(animation->animationType());
    if (const auto& path = animation->path()) {
        path_ = path->qpath().translated(start_);
        showsPath_ = true;
    }
    update();
}

void QVECanvasKeyframePath::reportFocus() {
    if (!host_.reportFocus) return;
    QVEItemList items;
    for (const auto& keyframe : selectedKeyframes_) items << keyframe;
    host_.reportFocus(items);
}

// Finds the handle under the point, changes the selection and answers whether a handle was
// grabbed. The point is in the handles' own coordinates, before the overlay transform that
// painting applies.
bool QVECanvasKeyframePath::mouseDown(const QPointF& point, Qt::KeyboardModifiers modifiers) {
    grabbed_ = -1;
    lastMouseDown_ = animation::currentMediaTime();
    pressModifiers_ = modifiers;
    int keyframeHandle = -1, controlHandle = -1;
    for (int i = 0; i < handles_.size(); ++i) {
        const Handle& h = handles_[i];
        // Hidden control points are not there for the author.
        if (!h.visible) continue;
        const double half = (h.kind == Handle::Keyframe ? KeyframeHandleSize : ControlHandleSize) / 2;
        // The target is a square around the centre. Where handles of one kind overlap, the later
        // one wins, and a keyframe goes before a control point.
        if (std::abs(point.x() - h.center.x()) > half || std::abs(point.y() - h.center.y()) > half) continue;
        (h.kind == Handle::Keyframe ? keyframeHandle : controlHandle) = i;
    }
    const auto all = keyframes();
    const auto undo = host_.undoManager ? host_.undoManager() : nullptr;
    if (keyframeHandle >= 0) {
        const QFNAnimationKeyframe::Ref k = all.value(handles_[keyframeHandle].index);
        // A plain press on an unselected keyframe replaces the selection. On a selected one it
        // keeps the others, so that they can be dragged together.
        if (!(modifiers & (Qt::ShiftModifier | Qt::ControlModifier)) && !selectedKeyframes_.contains(k))
            selectedKeyframes_.clear();
        if (selectedKeyframes_.contains(k)) {
            recentlySelected_.reset();
        } else {
            selectedKeyframes_ << k;
            // Remembers that this very press selected the keyframe, so that a quick release with
            // Control doesn't take it out again.
            recentlySelected_ = k;
        }
        grabbed_ = keyframeHandle;
    } else if (controlHandle >= 0) {
        grabbed_ = controlHandle;
    } else {
        selectedKeyframes_.clear();
    }
    reportFocus();
    // All values reported until the release fall into this group, so a whole drag is undone as one
    // step.
    if (grabbed_ >= 0 && undo) undo->beginUndoGrouping();
    updateCurrentAnimation();
    return grabbed_ >= 0;
}

void QVECanvasKeyframePath::mouseDragged(const QPointF& point) {
    if (grabbed_ < 0 || grabbed_ >= handles_.size() || !host_.reportValue) return;
    // A copy, since the rebuild below clears the list it comes from.
    const Handle grabbed = handles_[grabbed_];
    const QPointF o = host_.deviceOrigin ? host_.deviceOrigin() : QPointF();
    const double s = host_.deviceScale ? host_.deviceScale() : 1;
    // Turns the point into the keyframes' own units: point (260, 180) with start (20, 0), origin
    // (40, 20) and scale 2 gives (100, 80).
    const QPointF l((point.x() - start_.x() - o.x()) / s, (point.y() - start_.y() - o.y()) / s);
    const auto all = keyframes();
    const auto k = all.value(grabbed.index);
    if (!k) return;
    if (grabbed.kind == Handle::Keyframe) {
        // Worked out once, before any value is reported, so every selected keyframe moves by the
        // same amount. Dragging one from (100, 80) to (110, 85) takes another from (30, 30) to
        // (40, 35).
        const QPointF d = l - QPointF(k->positionX(), k->positionY());
        for (const auto& selected : selectedKeyframes_)
            if (auto p = std::dynamic_pointer_cast<QFNAnimationPositionKeyframe>(selected))
                host_.reportValue(QPointF(p->positionX() + d.x(), p->positionY() + d.y()), QStringLiteral("position"),
                                  p);
    } else {
        host_.reportValue(l,
                          grabbed.kind == Handle::PreviousControl ? QStringLiteral("previousControlPoint")
                                                                  : QStringLiteral("nextControlPoint"),
                          k);
    }
    const int keep = grabbed_;
    updateCurrentAnimation();
    grabbed_ = keep;
}

void QVECanvasKeyframePath::mouseUp() {
    const auto undo = host_.undoManager ? host_.undoManager() : nullptr;
    if (grabbed_ >= 0 && grabbed_ < handles_.size()) {
        const Handle grabbed = handles_[grabbed_];
        // A short click on a keyframe that was selected before the press: Control takes it out of
        // the selection, no modifier leaves it as the only one, and Shift changes nothing. A
        // longer press counts as a drag and keeps the selection.
        if (grabbed.kind == Handle::Keyframe && !recentlySelected_ &&
            animation::currentMediaTime() - lastMouseDown_ <= ShortClick && !(pressModifiers_ & Qt::ShiftModifier)) {
            const QFNAnimationKeyframe::Ref k = keyframes().value(grabbed.index);
            if (pressModifiers_ & Qt::ControlModifier) {
                selectedKeyframes_.removeAll(k);
            } else {
                selectedKeyframes_.clear();
                selectedKeyframes_ << k;
            }
            reportFocus();
        }
        if (undo) undo->endUndoGrouping();
    }
    grabbed_ = -1;
    recentlySelected_.reset();
    updateCurrentAnimation();
}

void QVECanvasKeyframePath::paintEvent(QPaintEvent*) {
    if (handles_.isEmpty() && !showsPath_) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QTransform t = host_.overlayTransform ? host_.overlayTransform() : QTransform();
    if (showsPath_) {
        // The path is mapped instead of the painter, so the line widths stay the same at any zoom.
        // The 4 wide line over the 6 wide one leaves a rim of 1 on each side.
        const QPainterPath shown = t.map(path_);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QVEStyle::brightestColor(), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(shown);
        p.setPen(QPen(QVEStyle::overviewDarkBackgroundColor(), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(shown);
    }
    // For each keyframe its lines, then its control handles, then its diamond on top.
    for (qsizetype i = 0; i + 2 < handles_.size(); i += 3) {
        const Handle& previous = handles_[i];
        const Handle& next = handles_[i + 1];
        const Handle& keyframe = handles_[i + 2];
        const QPointF at = t.map(keyframe.center);
        for (const Handle* control : {&previous, &next}) {
            if (!control->visible) continue;
            const QPointF c = t.map(control->center);
            p.setPen(QPen(QVEStyle::brightestColor(), 6, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(at, c);
            p.setPen(QPen(QVEStyle::overviewDarkBackgroundColor(), 4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(at, c);
        }
        for (const Handle* control : {&previous, &next}) {
            if (!control->visible) continue;
            const bool prev = control->kind == Handle::PreviousControl;
            // Both are references into the same list, so comparing addresses tells whether this is
            // the grabbed handle.
            const bool held = grabbed_ >= 0 && &handles_[grabbed_] == control;
            p.setPen(
                QPen(prev ? QVEStyle::previousControlPointStrokeColor() : QVEStyle::nextControlPointStrokeColor(), 2));
            p.setBrush(
                held ? QVEStyle::brightestColor()
                     : (prev ? QVEStyle::previousControlPointFillColor() : QVEStyle::nextControlPointFillColor()));
            // One less than half the size, so the outer half of the 2 wide outline still falls
            // within it.
            p.drawEllipse(t.map(control->center), ControlHandleSize / 2 - 1, ControlHandleSize / 2 - 1);
        }
        const bool highlighted =
            previous.visible || next.visible || selectedKeyframes_.contains(keyframes().value(keyframe.index));
        const double lw = highlighted ? 3 : 1;
        // Saved for each keyframe, or the shift and the turn would add up from one diamond to the
        // next.
        p.save();
        p.translate(at);
        p.rotate(45);
        p.setPen(QPen(highlighted ? QVEStyle::brightestColor() : QVEStyle::animationKeyframeOutlineColor(), lw));
        // The five colours repeat along the path: the keyframe at index 7 gets the colour at 2.
        p.setBrush(QVEColorSynchronizer::syncedColor(
            QVEColorSynchronizer::keyframeColorSpaces()[std::size_t(keyframe.index % 5)]));
        // The side of a square whose diagonal is the handle size, less the line width so the
        // outline stays inside. A size of 20 with a line of 1 gives 14.14 - 1 = 13.14, and the
        // turned square spans 20 with its outline.
        const double side = KeyframeHandleSize / 0.7071067811865475 * 0.5 - lw;
        p.drawRect(QRectF(-side / 2, -side / 2, side, side));
        p.restore();
    }
}
