/*
 * Abstract callbacks that hand the editor the animations concerned with each keyframe press,
 * playback change or scrub; a reload press carries none.
 */
#pragma once

// What the editor does with the timeline's playback, scrubbing and keyframe presses.

#include <library/model/QFNAnimation.h>

#include <QList>

class QVEAnimationPreviewDelegate {
public:
    // Virtual, so deleting an implementer through this interface runs its own destructor.
    virtual ~QVEAnimationPreviewDelegate() = default;
    virtual void animationPreviewDidPressReload() = 0;
    virtual void animationPreviewDidPressAddKeyframeForAnimations(const QList<QFNAnimationRef>& animations) = 0;
    virtual void animationPreviewDidUpdateAnimationPlaying(bool playing, const QList<QFNAnimationRef>& animations,
                                                           double beginTime) = 0;
    virtual void animationPreviewDidScrubToTime(double time, const QList<QFNAnimationRef>& animations) = 0;
};
