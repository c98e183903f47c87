/*
 * Pairs the timeline view with the interface it reports through. Playback state and reload
 * requests come in through virtual methods that do nothing until a subclass overrides them, while
 * user actions are meant to go out through the delegate. Nothing in the base calls the delegate,
 * so a plain instance stays silent, and a subclass that reports has to allow for delegate() being
 * null.
 */
#pragma once

// The animation timeline of the details area, as the details area holds it until the
// timeline's own screen exists (its calls do nothing), and what it reports.

#include <library/model/QFNAnimation.h>
#include <library/model/QFNAnimationKeyframe.h>
#include <editor/hub/details/QVEDetailsChildView.h>

#include <QList>

class QVEAnimationTimelineView;

class QFNAnimationTimelineViewDelegate {
public:
    virtual ~QFNAnimationTimelineViewDelegate() = default;
    virtual void animationTimelineDidSelectKeyframes(QVEAnimationTimelineView* timeline,
                                                     const QList<QFNAnimationKeyframe::Ref>& keyframes) = 0;
    // The new time travels beside the keyframe, so it is up to the receiver to apply it.
    virtual void animationTimelineUpdatedKeyframe(QVEAnimationTimelineView* timeline,
                                                  const QFNAnimationKeyframe::Ref& keyframe, double keyTime) = 0;
    virtual void animationTimelineDidPressReload(QVEAnimationTimelineView* timeline) = 0;
    virtual void animationTimelineDidPressAddKeyframeForAnimations(QVEAnimationTimelineView* timeline,
                                                                   const QList<QFNAnimationRef>& animations) = 0;
    virtual void animationTimelineDidUpdateAnimationPlaying(QVEAnimationTimelineView* timeline, bool playing,
                                                            const QList<QFNAnimationRef>& animations,
                                                            double beginTime) = 0;
    virtual void animationTimelineScrubbedToTime(QVEAnimationTimelineView* timeline, double time,
                                                 const QList<QFNAnimationRef>& animations) = 0;
};

class QVEAnimationTimelineView : public QVEDetailsChildView {
    Q_OBJECT
public:
    using QVEDetailsChildView::QVEDetailsChildView;
    QFNAnimationTimelineViewDelegate* delegate() const { return delegate_; }
    // The pointer is kept but not owned; pass null if the delegate goes away before the view does.
    void setDelegate(QFNAnimationTimelineViewDelegate* delegate) { delegate_ = delegate; }
    virtual void setPlaying(bool playing, double beginTime) {
        (void)playing;
        (void)beginTime;
    }
    virtual void reloadData() {}
    virtual void updateScrubbedAnimations() {}
    // The base has no animations and answers with an empty list, which callers must accept.
    virtual QList<QFNAnimationRef> currentAnimations() const { return {}; }

private:
    QFNAnimationTimelineViewDelegate* delegate_ = nullptr;
};
