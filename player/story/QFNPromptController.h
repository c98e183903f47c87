#pragma once

// The prompt controller keeps a page's prompts in a keyed queue, shows and animates
// an indicator for the prompt at its head over the scene, and hands out that
// prompt's dialogue one sequence at a time. The story page drives it. Main thread
// only.

#include <platform/foundation/object.h>
#include <platform/animation/animation.h>
#include <platform/ui/imageview.h>
#include <library/runtime/QFNDiscourseTree.h>
#include <player/overlay/QFNResizingView.h>
#include <player/story/QFNPrompt.h>

#include <QHash>
#include <QImage>
#include <QPainterPath>
#include <QStringList>

#include <memory>

class QFNPromptController;
using QFNPromptControllerRef = std::shared_ptr<QFNPromptController>;

class QFNPromptController : public foundation::Object {
    Q_OBJECT
public:
    // The key of the indicator's running hint animation.
    static const QString PromptAnimationKey; // "prompt animation"

    QFNPromptController();
    static QFNPromptControllerRef controller() { return std::make_shared<QFNPromptController>(); }

    // ---- The queue ----
    // A key already queued keeps its first prompt.
    void addPrompt(const QFNPromptRef& prompt, const QString& key);
    QFNPromptRef promptForKey(const QString& key) const { return prompts_.value(key); }
    QFNPromptRef promptAtIndex(qsizetype index) const;
    QFNPromptRef currentPrompt() const;
    // Removing the head stops the indicator and restarts the next prompt's dialogue.
    void removePromptForKey(const QString& key);
    // Drops the head without stopping the indicator.
    void popPrompt();
    void _resetDiscourse() { latestSequence_.reset(); }
    // The next sequence of the current prompt's dialogue as lines; none for an empty queue.
    QList<QFNDiscourseLineRef> discourseLinesForCurrentPrompt();

    // ---- The indicator ----
    // Shows and animates the indicator for the current prompt; only inside a scene view.
    void startPrompting();
    void stopPrompting();
    bool isPrompting() const;

    // A set animation, or a new built-in one.
    animation::AnimationRef touchAnimation() const;
    animation::AnimationRef pressAnimation() const;
    animation::AnimationRef swipeAnimation() const;
    animation::AnimationRef dragAnimation() const;
    void setTouchAnimation(animation::AnimationRef a) { touchAnimation_ = std::move(a); }
    void setPressAnimation(animation::AnimationRef a) { pressAnimation_ = std::move(a); }
    void setSwipeAnimation(animation::AnimationRef a) { swipeAnimation_ = std::move(a); }
    void setDragAnimation(animation::AnimationRef a) { dragAnimation_ = std::move(a); }

    // Where the indicator starts, in the scene view's points.
    QPointF _startLocationForPrompt(const QFNPromptRef& prompt) const;
    // A swipe's displacement in view points.
    QPointF _swipeLocationForPrompt(const QFNPromptRef& prompt) const;
    // A drag's curve, from (0, 0).
    QPainterPath _pathForPrompt(const QFNPromptRef& prompt) const;
    // The displacement used when a prompt's start and end locations are equal.
    static QPointF defaultSwipeVector();
    static QPointF defaultDragVector();

    // Empties the queue and takes the container and the indicator off the screen.
    void unload() override;

    const std::shared_ptr<QFNResizingView>& view() const { return view_; }
    const QHash<QString, QFNPromptRef>& prompts() const { return prompts_; }
    const QStringList& promptKeys() const { return promptKeys_; }
    QFNDiscourseSequenceRef latestSequence() const { return latestSequence_.lock(); }
    const QImage& indicatorImage() const { return indicatorImage_; }
    void setIndicatorImage(const QImage& image) { indicatorImage_ = image; }
    const std::shared_ptr<ui::ImageView>& indicator() const { return indicator_; }

private:
    QPointF vectorFor(const QFNPromptRef& prompt, const QPointF& fallback) const;
    std::shared_ptr<QFNResizingView> view_;
    QHash<QString, QFNPromptRef> prompts_;
    QStringList promptKeys_;
    std::weak_ptr<QFNDiscourseSequence> latestSequence_;
    QImage indicatorImage_;
    std::shared_ptr<ui::ImageView> indicator_;
    animation::AnimationRef touchAnimation_, pressAnimation_, swipeAnimation_, dragAnimation_;
};
