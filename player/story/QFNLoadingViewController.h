#pragma once

// Loading screens: pages the root controller shows between two pages. Each holds
// for its holding time after beginTransitionWithCompletion and then calls the
// root's continuation, while the next page loads behind it.
//
//   QFNGenericLoadingViewController      the theme's loading image and a glinting
//                                        "LOADING" label; one shared instance
//   QFNFadingArtLoadingViewController    an artwork revealed through a growing,
//                                        turned mask, with an optional narration
//   QFNMovieLoadingViewController        a movie, holding for its length
//
// Main thread only.

#include <player/navigation/QFNTransitionLoading.h>
#include <player/page/QFNViewController.h>

#include <functional>
#include <memory>

class QFNLoadingViewController : public QFNViewController, public QFNTransitionLoading {
    Q_OBJECT
public:
    using TransitionCompletion = std::function<void()>;

    Q_INVOKABLE QFNLoadingViewController();

    // The page's set-up, then untracked, holding time 0 and no interface part.
    void initWithParameters(const QVariantMap& parameters) override;

    bool doesAllowTransitionMusic() const override { return true; }
    // Keeps the completion and calls it holdingTime seconds later (read now) on the
    // main queue, when the view is still in a window. Each call holds for its own
    // time: an earlier call's timer never runs a later call's completion.
    void beginTransitionWithCompletion(TransitionCompletion completion) override;
    // Calls the stored completion when the view is in a window, drops it otherwise.
    void finishTransition();

    double holdingTime() const { return holdingTime_; }
    void setHoldingTime(double seconds) { holdingTime_ = seconds; }
    const TransitionCompletion& completion() const { return completion_; }
    void setCompletion(TransitionCompletion completion);

private:
    TransitionCompletion completion_;
    // Which call of beginTransitionWithCompletion the stored completion came from.
    quint64 holdSerial_ = 0;
    double holdingTime_ = 0;
};

FOUNDATION_DECLARE_OBJECT_TYPE(QFNLoadingViewController)
