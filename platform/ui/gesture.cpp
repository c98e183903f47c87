/*
 * Follows touches in window coordinates and turns their movement and timing into gesture states.
 * Subclass handlers first call the base, which updates the touch list and last location, then
 * decide from the current state and the first touch of the batch. Changes go through setState,
 * which runs the actions; reset puts the state back to Possible without running them. The long
 * press also depends on a main queue timer, so it can begin with no touch event arriving.
 */
#include <platform/foundation/clock.h>
#include <platform/foundation/mainqueue.h>
#include <platform/ui/gesture.h>

#include <QLineF>

#include <algorithm>
#include <cmath>

namespace ui {

void GestureRecognizer::setEnabled(bool e) {
    enabled_ = e;
    if (!e && (state_ == GestureState::Began || state_ == GestureState::Changed)) setState(GestureState::Cancelled);
}

void GestureRecognizer::setState(GestureState s) {
    // Stored before the actions run, so they read the new state. Recognized has the same value as
    // Ended, so taps and swipes pass the check below.
    state_ = s;
    if (s == GestureState::Possible || s == GestureState::Failed) return;
    // Iterates over a copy, so an action may add another target without invalidating the loop.
    for (auto& a : std::vector<Action>(actions_)) a(*this);
}

void GestureRecognizer::track(const Touches& touches, bool remove) {
    for (auto& t : touches) {
        // Adding is idempotent, which lets touchesBegan and touchesMoved share this call without
        // listing a touch twice.
        auto it = std::find(touches_.begin(), touches_.end(), t);
        if (remove && it != touches_.end())
            touches_.erase(it);
        else if (!remove && it == touches_.end())
            touches_.push_back(t);
        // Recorded for removed touches as well, so locationInView still has a position when Ended
        // actions run after the last finger has lifted.
        lastWindowLocation_ = t->windowLocation();
    }
}

QPointF GestureRecognizer::locationInView(const View* view) const {
    QPointF w = lastWindowLocation_;
    if (!touches_.empty()) {
        w = QPointF();
        for (auto& t : touches_) w += t->windowLocation();
        // Touches at (10, 20) and (30, 40) give (20, 30).
        w /= double(touches_.size());
    }
    return view ? view->convertPointFromView(w, nullptr) : w;
}

void GestureRecognizer::touchesBegan(const Touches& t) { track(t, false); }
void GestureRecognizer::touchesMoved(const Touches& t) { track(t, false); }
void GestureRecognizer::touchesEnded(const Touches& t) { track(t, true); }
void GestureRecognizer::touchesCancelled(const Touches& t) {
    track(t, true);
    // A gesture in progress tells its targets; one that had not begun fails silently. Finished
    // states stay as they are.
    if (state_ == GestureState::Began || state_ == GestureState::Changed)
        setState(GestureState::Cancelled);
    else if (state_ == GestureState::Possible)
        setState(GestureState::Failed);
}

void GestureRecognizer::reset() {
    touches_.clear();
    state_ = GestureState::Possible;
}

// ---- Tap ----

void TapGestureRecognizer::touchesBegan(const Touches& t) {
    GestureRecognizer::touchesBegan(t);
    if (!t.empty() && taps_ == 0) start_ = t.front()->windowLocation();
}

void TapGestureRecognizer::touchesMoved(const Touches& t) {
    GestureRecognizer::touchesMoved(t);
    if (state() == GestureState::Possible && !t.empty() &&
        QLineF(start_, t.front()->windowLocation()).length() > allowableMovement)
        setState(GestureState::Failed);
}

void TapGestureRecognizer::touchesEnded(const Touches& t) {
    GestureRecognizer::touchesEnded(t);
    if (state() != GestureState::Possible || t.empty()) return;
    // Checked again because the lift can report a position farther away than the last move did.
    if (QLineF(start_, t.front()->windowLocation()).length() > allowableMovement) {
        setState(GestureState::Failed);
        return;
    }
    // With two taps required, a lift whose tapCount is 1 leaves the state Possible rather than
    // failing it.
    if (t.front()->tapCount() >= numberOfTapsRequired) setState(GestureState::Recognized);
}

void TapGestureRecognizer::reset() {
    GestureRecognizer::reset();
    taps_ = 0;
}

// ---- Long press ----

LongPressGestureRecognizer::~LongPressGestureRecognizer() {
    *alive_ = false;
    cancelTimer();
}

void LongPressGestureRecognizer::cancelTimer() {
    // Zero means that no timer is pending.
    if (timer_) foundation::MainQueue::main().cancel(timer_);
    timer_ = 0;
}

void LongPressGestureRecognizer::touchesBegan(const Touches& t) {
    GestureRecognizer::touchesBegan(t);
    if (t.empty() || state() != GestureState::Possible) return;
    start_ = t.front()->windowLocation();
    // A further touch while still Possible restarts the wait and measures movement from its own
    // position.
    cancelTimer();
    // The callback holds its own reference to the flag, so it can read it after the recognizer is
    // destroyed; the destructor sets it to false.
    auto alive = alive_;
    timer_ = foundation::dispatchAfter(minimumPressDuration, [this, alive] {
        if (!*alive) return;
        // The timer has fired, so its id is dropped before the actions run and a later cancelTimer
        // has nothing to cancel.
        timer_ = 0;
        if (state() == GestureState::Possible && numberOfTouches() > 0) setState(GestureState::Began);
    });
}

void LongPressGestureRecognizer::touchesMoved(const Touches& t) {
    GestureRecognizer::touchesMoved(t);
    if (t.empty()) return;
    if (state() == GestureState::Possible) {
        // Movement counts only before the press begins. Afterwards any move, however long, is
        // reported as Changed.
        if (QLineF(start_, t.front()->windowLocation()).length() > allowableMovement) {
            cancelTimer();
            setState(GestureState::Failed);
        }
    } else if (state() == GestureState::Began || state() == GestureState::Changed) {
        setState(GestureState::Changed);
    }
}

void LongPressGestureRecognizer::touchesEnded(const Touches& t) {
    GestureRecognizer::touchesEnded(t);
    // Cancelled before the state is settled, so a lift earlier than minimumPressDuration fails the
    // press and the callback cannot begin it later.
    cancelTimer();
    if (state() == GestureState::Began || state() == GestureState::Changed)
        setState(GestureState::Ended);
    else if (state() == GestureState::Possible)
        setState(GestureState::Failed);
}

void LongPressGestureRecognizer::touchesCancelled(const Touches& t) {
    cancelTimer();
    GestureRecognizer::touchesCancelled(t);
}

void LongPressGestureRecognizer::reset() {
    cancelTimer();
    GestureRecognizer::reset();
}

// ---- Pan ----

QPointF PanGestureRecognizer::translationInView(const View* view) const {
    const QPointF now = locationInView(nullptr);
    if (!view) return now - start_;
    // Both points are converted before subtracting, so the result is in the view's own units and
    // the view's offset cancels out.
    return view->convertPointFromView(now, nullptr) - view->convertPointFromView(start_, nullptr);
}

void PanGestureRecognizer::setTranslation(const QPointF& translation, const View* view) {
    const QPointF now = locationInView(nullptr);
    if (!view) {
        // Moves the start so that translationInView returns the given value now. Setting zero at x
        // = 120 makes the start 120, and a move to 125 then reads 5.
        start_ = now - translation;
        return;
    }
    const QPointF nowInView = view->convertPointFromView(now, nullptr);
    start_ = view->convertPointToView(nowInView - translation, nullptr);
}

QPointF PanGestureRecognizer::velocityInView(const View* view) const {
    if (!view) return velocity_;
    // Velocity is a vector, not a position: converting the origin and the tip and subtracting
    // keeps the view's scale but drops its offset.
    const QPointF a = view->convertPointFromView(QPointF(0, 0), nullptr);
    const QPointF b = view->convertPointFromView(velocity_, nullptr);
    return b - a;
}

void PanGestureRecognizer::touchesBegan(const Touches& t) {
    GestureRecognizer::touchesBegan(t);
    // The count already includes this touch, so a finger added during a pan leaves the start and
    // velocity alone.
    if (t.empty() || numberOfTouches() > 1) return;
    start_ = lastPoint_ = t.front()->windowLocation();
    lastTime_ = t.front()->timestamp();
    velocity_ = QPointF();
}

void PanGestureRecognizer::touchesMoved(const Touches& t) {
    GestureRecognizer::touchesMoved(t);
    if (t.empty()) return;
    const QPointF p = t.front()->windowLocation();
    const double now = t.front()->timestamp();
    // Skips samples with no time between them, which would divide by zero.
    if (now > lastTime_) {
        const QPointF v = (p - lastPoint_) / (now - lastTime_);
        // Smooths jitter while favouring the newest sample: from 100, a sample of 200 gives 30 +
        // 140 = 170. A zero velocity takes the sample unmixed, so the first move is not damped.
        velocity_ = velocity_.isNull() ? v : velocity_ * 0.3 + v * 0.7;
        lastTime_ = now;
        lastPoint_ = p;
    }
    if (state() == GestureState::Possible) {
        // The start stays where the finger went down, so the translation at Began already includes
        // the threshold distance.
        if (QLineF(start_, p).length() >= threshold) setState(GestureState::Began);
    } else if (state() == GestureState::Began || state() == GestureState::Changed) {
        setState(GestureState::Changed);
    }
}

void PanGestureRecognizer::touchesEnded(const Touches& t) {
    GestureRecognizer::touchesEnded(t);
    // lastTime_ is that of the last move with a later timestamp, so a pause of more than 0.1
    // seconds ends the pan with no velocity.
    if (!t.empty() && t.front()->timestamp() - lastTime_ > 0.1) velocity_ = QPointF(); // held still before lifting
    if (state() == GestureState::Began || state() == GestureState::Changed)
        setState(GestureState::Ended);
    else if (state() == GestureState::Possible)
        setState(GestureState::Failed);
}

void PanGestureRecognizer::touchesCancelled(const Touches& t) { GestureRecognizer::touchesCancelled(t); }

void PanGestureRecognizer::reset() {
    GestureRecognizer::reset();
    velocity_ = QPointF();
}

// ---- Swipe ----

void SwipeGestureRecognizer::touchesBegan(const Touches& t) {
    GestureRecognizer::touchesBegan(t);
    if (t.empty()) return;
    start_ = t.front()->windowLocation();
    startTime_ = t.front()->timestamp();
}

void SwipeGestureRecognizer::touchesMoved(const Touches& t) {
    GestureRecognizer::touchesMoved(t);
    if (t.empty() || state() != GestureState::Possible) return;
    const QPointF d = t.front()->windowLocation() - start_;
    // Time is tested before distance, so a move that covers enough ground too late still fails.
    if (t.front()->timestamp() - startTime_ > maximumDuration) {
        setState(GestureState::Failed);
        return;
    }
    // The longer axis decides and a tie counts as horizontal. A move of (-60, 20) has along = 60
    // and gives SwipeLeft.
    const bool horizontal = std::abs(d.x()) >= std::abs(d.y());
    const double along = horizontal ? std::abs(d.x()) : std::abs(d.y());
    if (along < minimumDistance) return;
    int dir = horizontal ? (d.x() > 0 ? SwipeRight : SwipeLeft) : (d.y() > 0 ? SwipeDown : SwipeUp);
    // direction may combine several bits: right and left together are 3, and 3 & 2 accepts a left
    // swipe. A long enough move in another direction fails at once.
    setState((direction & dir) ? GestureState::Recognized : GestureState::Failed);
}

void SwipeGestureRecognizer::touchesEnded(const Touches& t) {
    GestureRecognizer::touchesEnded(t);
    // Lifting before the minimum distance fails the swipe, and no action runs.
    if (state() == GestureState::Possible) setState(GestureState::Failed);
}

} // namespace ui
