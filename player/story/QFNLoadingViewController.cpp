/*
 * Holds a loading page for its holding time, then runs the stored completion once. A serial number
 * ties each timer to the completion it was started for, and the timer holds the page weakly.
 */
#include <platform/foundation/mainqueue.h>
#include <player/story/QFNLoadingViewController.h>

QFNLoadingViewController::QFNLoadingViewController() = default;

void QFNLoadingViewController::initWithParameters(const QVariantMap& parameters) {
    QFNViewController::initWithParameters(parameters);
    setTrackedName(QStringLiteral("QFNTrackingUntrackedName"));
    holdingTime_ = 0;
    setVisibility(0);
}

void QFNLoadingViewController::setCompletion(TransitionCompletion completion) {
    completion_ = std::move(completion);
    // Storing a completion directly also outdates a timer already running.
    ++holdSerial_;
}

void QFNLoadingViewController::beginTransitionWithCompletion(TransitionCompletion completion) {
    FOUNDATION_ASSERT_MAIN_THREAD();
    setCompletion(std::move(completion));
    const quint64 serial = holdSerial_;
    const std::weak_ptr<QFNLoadingViewController> weak = refAs<QFNLoadingViewController>();
    foundation::dispatchAfter(holdingTime_, [weak, serial] {
        const auto screen = weak.lock();
        // A later transition's completion waits for that transition's own timer.
        if (screen && screen->holdSerial_ == serial) screen->finishTransition();
    });
}

void QFNLoadingViewController::finishTransition() {
    if (!completion_) return;
    // Taken out and cleared before the call, so a completion that begins another transition can
    // store its own without losing it.
    TransitionCompletion completion = std::move(completion_);
    completion_ = nullptr;
    // The root has moved on when the screen is no longer shown.
    if (view() && view()->isInWindow()) completion();
}
