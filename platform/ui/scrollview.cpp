/*
 * Moves the bounds origin in answer to pans, paging, deceleration and animated jumps. Each change
 * of offset goes through setBounds and comes back in boundsDidChange, which asks for layout and
 * tells the delegate. A released pan or an animated call sets a start, a target and a duration;
 * step then eases between them, one delayed main-queue block at a time, until the target is
 * reached. Starting a new drag or setting an offset through the two-argument call stops the motion
 * under way first.
 */
#include <platform/foundation/clock.h>
#include <platform/foundation/mainqueue.h>
#include <platform/ui/scrollview.h>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
constexpr double kStep = 1.0 / 60.0;
constexpr double kSettle = 0.3;
// Fast at first, slow at the end: half the time covers 0.875 of the way. Its starting slope is 3,
// which the deceleration time relies on.
double easeOut(double t) { return 1 - (1 - t) * (1 - t) * (1 - t); }
} // namespace

ScrollView::ScrollView() : ScrollView(QRectF()) {}

ScrollView::ScrollView(const QRectF& frame) : View(frame) {
    pan_ = std::make_shared<PanGestureRecognizer>();
    pan_->addTarget([this](GestureRecognizer&) { panned(); });
    addGestureRecognizer(pan_);
}

ScrollView::~ScrollView() {
    *alive_ = false;
    // The flag covers a block that still runs after this; cancelling drops the one that waits.
    if (timer_) foundation::MainQueue::main().cancel(timer_);
}

void ScrollView::setScrollEnabled(bool e) {
    scrollEnabled_ = e;
    pan_->setEnabled(e);
}

QPointF ScrollView::maximumContentOffset() const {
    // 300 points of content in a 100-point view can scroll 200; content smaller than the view
    // gives 0, which keeps the range given to clamp valid.
    return QPointF(std::max(0.0, contentSize_.width() - bounds().width()),
                   std::max(0.0, contentSize_.height() - bounds().height()));
}

QPointF ScrollView::clamped(const QPointF& p) const {
    const QPointF m = maximumContentOffset();
    return QPointF(std::clamp(p.x(), 0.0, m.x()), std::clamp(p.y(), 0.0, m.y()));
}

void ScrollView::setContentOffset(const QPointF& offset) {
    QRectF b = bounds();
    b.moveTopLeft(offset);
    setBounds(b);
}

void ScrollView::boundsDidChange(const QRectF& oldBounds) {
    // A change of size alone is no scroll, so the delegate hears nothing.
    if (oldBounds.topLeft() == bounds().topLeft()) return;
    setNeedsLayout();
    if (auto d = delegate()) d->scrollViewDidScroll(*this);
}

void ScrollView::setContentOffset(const QPointF& offset, bool animated) {
    stopMotion();
    if (!animated) {
        setContentOffset(offset);
        return;
    }
    from_ = contentOffset();
    // The target is taken as given, not clamped to the content.
    to_ = offset;
    moveStart_ = foundation::clock().now();
    moveDuration_ = kSettle;
    animating_ = true;
    startStepping();
}

void ScrollView::stopMotion() {
    // The delegate gets no end call for a motion stopped here.
    if (timer_) foundation::MainQueue::main().cancel(timer_);
    timer_ = 0;
    decelerating_ = animating_ = false;
}

void ScrollView::panned() {
    const QPointF t = pan_->translationInView(nullptr);
    switch (pan_->state()) {
    case GestureState::Began: {
        stopMotion();
        dragging_ = true;
        lastTranslation_ = QPointF();
        if (auto d = delegate()) d->scrollViewWillBeginDragging(*this);
        [[fallthrough]];
    }
    case GestureState::Changed: {
        // By the step since the last move, so an offset moved meanwhile (recentred) is kept.
        QPointF step = lastTranslation_ - t;
        lastTranslation_ = t;
        // An axis whose content fits the view does not move, even with bouncing on.
        if (contentSize_.width() <= bounds().width()) step.setX(0);
        if (contentSize_.height() <= bounds().height()) step.setY(0);
        QPointF target = contentOffset() + step;
        if (!bounces_) target = clamped(target);
        setContentOffset(target);
        break;
    }
    case GestureState::Ended:
    case GestureState::Cancelled: {
        dragging_ = false;
        // Negated because the content follows the finger: a finger moving left raises the offset.
        velocity_ = -pan_->velocityInView(nullptr);
        if (contentSize_.width() <= bounds().width()) velocity_.setX(0);
        if (contentSize_.height() <= bounds().height()) velocity_.setY(0);
        from_ = contentOffset();
        if (paging_) {
            const QSizeF page = bounds().size();
            // At 130 with pages of 100, a speed of 300 gives 200, -300 gives 100, and a slow
            // release rounds to 100. Clamping then keeps the first and last page in reach.
            auto settle = [](double at, double v, double size) {
                if (size <= 0) return at;
                // A flick goes on to the next page in its direction.
                if (std::abs(v) > 200) return (v > 0 ? std::floor(at / size) + 1 : std::ceil(at / size) - 1) * size;
                return std::round(at / size) * size;
            };
            to_ = clamped(QPointF(settle(from_.x(), velocity_.x(), page.width()),
                                  settle(from_.y(), velocity_.y(), page.height())));
        } else {
            // Where a speed falling by decelerationRate per second comes to rest.
            const double k = -std::log(decelerationRate);
            // With a rate of 0.15, k is about 1.9, so 1000 points per second carry about 527
            // points. The rate must lie strictly between 0 and 1, or k is not a positive finite
            // number.
            to_ = clamped(from_ + velocity_ / k);
        }
        const bool moves = to_ != from_;
        if (auto d = delegate()) d->scrollViewDidEndDragging(*this, moves);
        if (moves) {
            moveStart_ = foundation::clock().now();
            // Three times distance over speed makes the easing curve start at the release speed,
            // since its slope there is 3. The limits of 0.3 and 2.5 seconds take precedence over
            // that match.
            moveDuration_ = paging_ ? kSettle
                                    : std::clamp(std::hypot(to_.x() - from_.x(), to_.y() - from_.y()) /
                                                     std::max(1.0, std::hypot(velocity_.x(), velocity_.y())) * 3,
                                                 kSettle, 2.5);
            decelerating_ = true;
            startStepping();
        }
        break;
    }
    default:
        break;
    }
}

void ScrollView::startStepping() {
    if (timer_) foundation::MainQueue::main().cancel(timer_);
    auto alive = alive_;
    timer_ = foundation::dispatchAfter(kStep, [this, alive] {
        if (!*alive) return;
        // This timer has fired; forgetting its id first keeps step from cancelling a spent one.
        timer_ = 0;
        step();
    });
}

void ScrollView::step() {
    // Progress comes from the clock, not from counting steps, so late steps skip ahead instead of
    // stretching the motion.
    const double t = moveDuration_ > 0 ? (foundation::clock().now() - moveStart_) / moveDuration_ : 1;
    // The last step lands exactly on the target, so page multiples come out exact.
    setContentOffset(t >= 1 ? to_ : from_ + (to_ - from_) * easeOut(std::max(0.0, t)));
    if (t < 1) {
        startStepping();
        return;
    }
    const bool wasDecelerating = decelerating_;
    // Cleared before the delegate is told, so it sees the view at rest and may start another move.
    decelerating_ = animating_ = false;
    if (auto d = delegate()) {
        if (wasDecelerating)
            d->scrollViewDidEndDecelerating(*this);
        else
            d->scrollViewDidEndScrollingAnimation(*this);
    }
}

} // namespace ui
