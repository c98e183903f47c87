#include <ui/scrollview.h>

#include <foundation/clock.h>
#include <foundation/mainqueue.h>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
constexpr double kStep = 1.0 / 60.0;
constexpr double kSettle = 0.3;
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
    if (timer_) foundation::MainQueue::main().cancel(timer_);
}

void ScrollView::setScrollEnabled(bool e) {
    scrollEnabled_ = e;
    pan_->setEnabled(e);
}

QPointF ScrollView::maximumContentOffset() const {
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
    to_ = offset;
    moveStart_ = foundation::clock().now();
    moveDuration_ = kSettle;
    animating_ = true;
    startStepping();
}

void ScrollView::stopMotion() {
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
        dragStartOffset_ = contentOffset();
        if (auto d = delegate()) d->scrollViewWillBeginDragging(*this);
        [[fallthrough]];
    }
    case GestureState::Changed: {
        QPointF target = dragStartOffset_ - t;
        if (contentSize_.width() <= bounds().width()) target.setX(dragStartOffset_.x());
        if (contentSize_.height() <= bounds().height()) target.setY(dragStartOffset_.y());
        if (!bounces_) target = clamped(target);
        setContentOffset(target);
        break;
    }
    case GestureState::Ended:
    case GestureState::Cancelled: {
        dragging_ = false;
        velocity_ = -pan_->velocityInView(nullptr);
        if (contentSize_.width() <= bounds().width()) velocity_.setX(0);
        if (contentSize_.height() <= bounds().height()) velocity_.setY(0);
        from_ = contentOffset();
        if (paging_) {
            const QSizeF page = bounds().size();
            auto settle = [](double at, double start, double v, double size) {
                if (size <= 0) return at;
                double index = std::round(at / size);
                // A flick moves one page from where the drag started.
                if (std::abs(v) > 200) index = std::round(start / size) + (v > 0 ? 1 : -1);
                return index * size;
            };
            to_ = clamped(QPointF(settle(from_.x(), dragStartOffset_.x(), velocity_.x(), page.width()),
                                  settle(from_.y(), dragStartOffset_.y(), velocity_.y(), page.height())));
        } else {
            // Where a speed falling by decelerationRate per second comes to rest.
            const double k = -std::log(decelerationRate);
            to_ = clamped(from_ + velocity_ / k);
        }
        const bool moves = to_ != from_;
        if (auto d = delegate()) d->scrollViewDidEndDragging(*this, moves);
        if (moves) {
            moveStart_ = foundation::clock().now();
            moveDuration_ = paging_ ? kSettle : std::clamp(std::hypot(to_.x() - from_.x(), to_.y() - from_.y()) /
                                                               std::max(1.0, std::hypot(velocity_.x(), velocity_.y())) * 3,
                                                           kSettle, 2.5);
            decelerating_ = true;
            startStepping();
        }
        break;
    }
    default: break;
    }
}

void ScrollView::startStepping() {
    if (timer_) foundation::MainQueue::main().cancel(timer_);
    auto alive = alive_;
    timer_ = foundation::dispatchAfter(kStep, [this, alive] {
        if (!*alive) return;
        timer_ = 0;
        step();
    });
}

void ScrollView::step() {
    const double t = moveDuration_ > 0 ? (foundation::clock().now() - moveStart_) / moveDuration_ : 1;
    const double f = easeOut(std::clamp(t, 0.0, 1.0));
    setContentOffset(from_ + (to_ - from_) * f);
    if (t < 1) {
        startStepping();
        return;
    }
    const bool wasDecelerating = decelerating_;
    decelerating_ = animating_ = false;
    if (auto d = delegate()) {
        if (wasDecelerating) d->scrollViewDidEndDecelerating(*this);
        else d->scrollViewDidEndScrollingAnimation(*this);
    }
}

} // namespace ui
